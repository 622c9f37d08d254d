/*
 * Keeps a call log as fixed records that can be read and rewritten in place by number. The file
 * has to be opened before records are used; reading and writing then seek to (numero - 1) * 81, so
 * record 3 starts at byte 162. Text is one byte per character in the file, which keeps the records
 * aligned.
 */
#include "logs/archivolog.h"

#include "logs/cp1252.h"
#include "platform/carpetaprivada.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

ArchivoLog::ArchivoLog(const QString &ruta)
    : m_ruta(ruta)
    , m_file(ruta)
{
}

bool ArchivoLog::Falla()
{
    m_error = m_file.errorString();
    return false;
}

bool ArchivoLog::CreaCarpeta()
{
    const QString carpeta = QFileInfo(m_ruta).absolutePath();
    errno = 0;
    if (CreaCarpetaPrivada(carpeta))
        return true;
    // errno was cleared beforehand so that an old code is not reported; a failure that sets none
    // is told as ENOTDIR.
    const int codigo = errno != 0 ? errno : ENOTDIR;
    m_error = QString::fromLocal8Bit(std::strerror(codigo));
    return false;
}

bool ArchivoLog::Abre()
{
    if (m_file.isOpen())
        return true;
    // A new log is its owner's only; an existing one keeps its mode.
    return m_file.open(QIODevice::ReadWrite, QFileDevice::ReadOwner | QFileDevice::WriteOwner) || Falla();
}

void ArchivoLog::Cierra()
{
    m_file.close();
}

QByteArray ArchivoLog::Registro(const QString &texto)
{
    QByteArray bytes = ACp1252(texto);
    // Line breaks and other control characters would split the record
    // when the file is read as text.
    for (char &b : bytes)
        if (static_cast<unsigned char>(b) < 0x20)
            b = ' ';
    // A 10-byte text gains 69 blanks; one of 90 loses its last 11 and gains none.
    bytes.truncate(LargoTexto);
    bytes.append(LargoTexto - bytes.size(), ' ');
    return bytes + "\r\n";
}

bool ArchivoLog::LeeRegistro(int numero, QString &texto)
{
    if (!m_file.isOpen() || numero < 1 || !m_file.seek(qint64(numero - 1) * LargoRegistro))
        return Falla();
    const QByteArray bytes = m_file.read(LargoTexto);
    if (bytes.isNull() && m_file.error() != QFileDevice::NoError)
        return Falla();
    texto = DeCp1252(bytes).leftJustified(LargoTexto, u' ', true);
    return true;
}

bool ArchivoLog::GrabaRegistro(int numero, const QString &texto)
{
    if (!m_file.isOpen() || numero < 1 || !m_file.seek(qint64(numero - 1) * LargoRegistro))
        return Falla();
    const QByteArray registro = Registro(texto);
    // The flush hands the record to the system now, so a full disk can show up as a failure here.
    if (m_file.write(registro) != registro.size() || !m_file.flush())
        return Falla();
    return true;
}
