#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

/**
 * \brief One call log file, opened for reading and writing in fixed
 * records of 81 bytes: 79 characters of Windows-1252 text, padded with
 * blanks or cut, then CR LF. Record n (from 1) starts at byte (n - 1) * 81,
 * so the file reads as a text file of 79-character lines and any line can
 * be rewritten in place.
 */
class ArchivoLog
{
public:
    static constexpr int LargoTexto = 79;
    static constexpr int LargoRegistro = 81;

    explicit ArchivoLog(const QString &ruta);
    ArchivoLog(const ArchivoLog &) = delete;
    ArchivoLog &operator=(const ArchivoLog &) = delete;

    /// Creates the file's folder when it is missing. False, with Error(),
    /// when the folder cannot be created.
    bool CreaCarpeta();
    /// Opens the file for reading and writing, creating it when missing;
    /// an existing file is never truncated. False, with Error(), on failure.
    bool Abre();
    void Cierra();
    bool EstaAbierto() const { return m_file.isOpen(); }

    const QString &Ruta() const { return m_ruta; }
    /// The system's description of the last failure.
    QString Error() const { return m_error; }
    /// The file's length in bytes.
    qint64 Largo() const { return m_file.size(); }
    /// Whole records in the file (a partial last record not counted).
    int Registros() const { return int(Largo() / LargoRegistro); }

    /// The 79 characters of record \a numero; the part beyond the end of
    /// the file reads as blanks. False only on a read error.
    bool LeeRegistro(int numero, QString &texto);
    /// Writes record \a numero (from 1) from \a texto; false on failure.
    bool GrabaRegistro(int numero, const QString &texto);

    /// The 81 bytes of a record holding \a texto.
    static QByteArray Registro(const QString &texto);

private:
    bool Falla();

    QString m_ruta;
    QFile m_file;
    QString m_error;
};
