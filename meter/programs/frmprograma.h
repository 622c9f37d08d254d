#pragma once

#include "platform/keyvaluestore.h"
#include "programs/programas.h"

#include <QDialog>

#include <functional>

class Prompter;
class QCheckBox;
class QComboBox;
class QIcon;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

/**
 * \brief What the program dialog needs of the rest of the program.
 */
struct EntornoPrograma {
    KeyValueStore &store;
    /// The settings' root key, where `Programas` lies.
    const KeyValueStore::Key &raiz;
    Prompter &prompter;
    /// The file picker (owner, starting path, filter type): the path chosen
    /// or "" when cancelled. Empty: the meter's file picker.
    std::function<QString(QWidget *, const QString &, int)> EligeArchivo;
};

/// The icon of a program file: a desktop entry's own icon (a theme name or
/// a file), else the icon the desktop shows for the file.
QIcon IconoPrograma(const QString &ruta);

/**
 * \brief The program dialog: name, program file, parameters, start mode and
 * whether it is closed when the connection ends.
 *
 * Works on a copy of the program; "Aceptar" stores it (a new program is
 * created, a renamed one moves to its new name), "Cancelar" and Escape
 * store nothing. Enter anywhere is "Aceptar". An emptied path box keeps the
 * path it had; an emptied parameters box clears the parameters.
 */
class frmPrograma : public QDialog
{
    Q_OBJECT
public:
    /// The dialog on the stored program \a nombre, or on a new one when it is "".
    frmPrograma(EntornoPrograma &entorno, const QString &nombre, QWidget *parent = nullptr);

    /// The program as the boxes have made it.
    const ProgramaLanzado &Programa() const { return m_programa; }
    /// "Aceptar": stores the program and closes; nothing while the name is blank.
    void Aceptar();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void CambiaNombre(const QString &texto);
    void EligePrograma();
    void DibujaIcono();

    EntornoPrograma &m_e;
    ProgramaLanzado m_programa;
    QString m_anterior; ///< the stored name; "" for a new program

    QLabel *picIcono;
    QLineEdit *txtNombre, *txtPath, *txtParametros;
    QPushButton *cmdPrograma, *cmdAceptar, *cmdCancelar, *cmdAyuda;
    QComboBox *cboModoInicio;
    QCheckBox *chkCerrarAlDesconectar;
};

/// Opens the program dialog modally, centred over \a owner, for program
/// \a nombre ("" for a new one). True when it stored the program.
bool EditaPrograma(QWidget *owner, EntornoPrograma &entorno, const QString &nombre);
