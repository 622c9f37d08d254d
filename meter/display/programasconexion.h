#pragma once

#include <QTreeWidget>

class QMenu;
struct EntornoOpciones;

/**
 * \brief The options dialog's list of the programs started with a dial-up
 * connection ("livProgramas"): name, path, parameters, window mode and
 * whether it closes on hang-up, read from the store; its pop-up menu
 * "mnuPrograma" ("Propiedades", "Nuevo", "Eliminar") also on the menu key
 * and Shift+F10; Enter, Insert and Delete; and
 * a click on a column title sorting by it (again: the other way round).
 */
class ProgramasConexion : public QTreeWidget
{
    Q_OBJECT
public:
    ProgramasConexion(EntornoOpciones &entorno, QWidget *parent);

    /// Refills the list from the store.
    void Llena();
    /// The commands of the menu, on the selected row.
    void Nuevo();
    void Propiedades();
    void Eliminar();
    /// Prepares mnuPrograma for the selected row.
    QMenu *PreparaMenu();

Q_SIGNALS:
    /// The program dialog is about to open.
    void editando();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Ordena(int columna);
    /// The program dialog on \a nombre ("" for a new program).
    void Edita(const QString &nombre);

    EntornoOpciones &m_e;
    QMenu *mnuPrograma;
    QAction *mnuProgramaPropiedades, *mnuProgramaNuevo, *mnuProgramaEliminar;
    int m_columnaOrden = -1;
    bool m_ordenInverso = false;
};
