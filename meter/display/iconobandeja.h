#pragma once

#include <QObject>
#include <QString>

#include <memory>

class CTaskBar;
class ConjuntoOrdenes;
class Medidor;
class QAction;
class QMenu;
class QWidget;
struct Disponibilidad;

/**
 * \brief Tray mode: the meter as an icon in the notification area.
 *
 * The icon shows the metering state as a traffic light (or the disabled
 * sign while metering is off), its tooltip repeats the minimised caption,
 * a double click opens the program and the icon's menu (mnuMiniIcono)
 * connects, changes the mode, switches metering off and on, or ends the
 * program. The mode and metering entries are the shared commands; open,
 * connect and close are reported as requests (abrirPedido, conectarPedido,
 * cerrarPedido) for the shell to carry out.
 */
class IconoBandeja : public QObject
{
    Q_OBJECT
public:
    /// The menu's entries belong to \a duenio (the main window), with the
    /// shared commands of \a ordenes; \a taskbar is the icon itself.
    IconoBandeja(ConjuntoOrdenes &ordenes, std::unique_ptr<CTaskBar> taskbar, QWidget *duenio);
    ~IconoBandeja() override;

    /// Follows the metering engine: light, metering on and off, caption text.
    void Sigue(Medidor &medidor);

    /// Tray mode on or off; on only where the desktop has a notification
    /// area. Turning it on twice adds the icon once, off twice removes it once.
    void ConMiniIcono(bool activo);
    bool ConMiniIcono() const { return m_activo; }

    /// The icon's picture: traffic light \a luz (0 to 2).
    void Semaforo(int luz);
    /// Metering switched off shows the disabled sign; on again, light 0.
    void MedicionHabilitada(bool habilitada);
    /// The tooltip, from the minimised caption.
    void TituloEnMiniIcono(const QString &texto);
    /// What is left of the budgets, kept at the end of the tooltip (the
    /// caption's figures give way to it); empty: none.
    void PresupuestoEnMiniIcono(const QString &texto);
    /// A warning by the icon; false when the icon is not there to give it.
    bool Avisa(const QString &titulo, const QString &texto);


    /// The icon's menu, "Abrir Telvora" its default entry.
    QMenu *Menu() const { return mnuMiniIcono; }
    /// A connect command from the menu is running, or a modal window of the
    /// meter (the options, a message box) has the user: the icon ignores
    /// the user.
    bool Ocupado() const;
    /// The icon's mouse requests.
    void DobleClick();
    void MenuPedido();
    /// The menu's connect entry, as chosen.
    void Conectar();
    /// The connect entry shows the start button's caption \a textoInicio and
    /// the current connection \a conexion, enabled as \a habilitado.
    void PreparaConectar(const QString &textoInicio, const QString &conexion, bool habilitado);

Q_SIGNALS:
    /// The open command: the floating bar in floating-bar mode, else the
    /// main window restored with the current connection selected.
    void abrirPedido();
    /// The main window's connect command on the current connection.
    void conectarPedido();
    /// "Cerrar": the program ends.
    void cerrarPedido();

private:
    std::unique_ptr<CTaskBar> m_taskbar;
    QMenu *mnuMiniIcono;
    QMenu *mnuMiniIconoModo;
    QAction *mnuMiniIconoAbrir;
    QAction *mnuMiniIconoConectar;
    QAction *mnuMiniIconoCerrar;
    QAction *mnuMiniIconoCerrarMenu;
    QString m_titulo;
    QString m_presupuesto;
    bool m_activo = false;
    bool m_ocupado = false;
    bool m_habilitada = true;
    int m_luz = 0;
};
