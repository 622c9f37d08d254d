#pragma once

#include "logs/visorlog.h"

#include <QDialog>

class Prompter;
class QListWidget;
class QPushButton;

/**
 * \brief The log viewer: one call log line by line in a fixed-pitch list.
 *
 * Delete removes the selected call lines (the nine header lines stay) and
 * F5 only recomputes; both total the call lines left into the header and
 * into the public totals, and mark the log modified. Closing a modified
 * log asks whether to save (text 1601): Yes writes the lines back into the
 * file, No drops the edits, Cancel keeps the window open.
 */
class frmLog : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString ArchivoLog READ archivoLog WRITE setArchivoLog)
public:
    explicit frmLog(Prompter &prompter, QWidget *parent = nullptr);

    QString archivoLog() const { return m_archivo; }
    /// Shows the log \a ruta: the path becomes the caption and the list is
    /// filled from the file. A file that cannot be read is reported with
    /// the system's description; the list keeps what was read.
    void setArchivoLog(const QString &ruta);

    /// True once a Delete or F5 has changed the lines, and after a close
    /// that saved them; false again when the user chose not to save.
    bool fModificado() const { return m_modificado; }
    /// The totals of the call lines at the last Delete or F5.
    qint32 lTiempoAcumuladoTotal() const { return m_tiempo; }
    qint16 iNumeroLlamadasTotal() const { return m_llamadas; }
    float sGastoTotal() const { return m_gasto; }

    QListWidget *lstLog() const { return m_lista; }

    /// Deletes the selected call lines and recomputes the header (Delete).
    void BorraSeleccion();
    /// Recomputes the header from the call lines, deleting nothing (F5).
    void Recalcula();

    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    void LlenaLista();
    void Actualiza(bool soloRecalcular);
    bool Guarda();
    int AltoFila() const;
    void AjustaAlto();

    Prompter &m_prompter;
    QListWidget *m_lista;
    QPushButton *m_salir;
    QString m_archivo;
    bool m_modificado = false;
    qint64 m_pasos = 0;
    qint32 m_tiempo = 0;
    qint16 m_llamadas = 0;
    float m_gasto = 0;
    bool m_ajustando = false;
};
