/*
 * Keeps an icon in the notification area in step with the meter and turns clicks on it into
 * requests. Sigue ties the engine's signals to the methods that set picture, tooltip and mode
 * menu; these keep the latest light, metering state and caption even with no icon, and touch
 * CTaskBar only while m_activo is true. Mouse requests and the connect entry first pass Ocupado,
 * so that they do nothing during a running connect command or under a modal window.
 */
#include "display/iconobandeja.h"

#include "display/ctaskbar.h"
#include "metering/medidor.h"
#include "ui/idsordenes.h"
#include "ui/ordenes.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMenu>

namespace {

// The clamp keeps the index inside the three names: -1 gives semaforo0 and 5 gives semaforo2.
QIcon IconoSemaforo(int luz)
{
    static const char *const luces[] = { "semaforo0", "semaforo1", "semaforo2" };
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(luces[std::clamp(luz, 0, 2)])));
}

QIcon IconoProhibido()
{
    return QIcon(QStringLiteral(":/icons/prohibido.svg"));
}

} // namespace

IconoBandeja::IconoBandeja(
    ConjuntoOrdenes &ordenes, std::unique_ptr<CTaskBar> taskbar, QWidget *duenio)
    : QObject(duenio)
    , m_taskbar(std::move(taskbar))
{
    // Appends a shared command to the menu and hands it back, so that the constructor can keep
    // those it connects below.
    auto entrada = [&ordenes](QMenu *menu, const char *id) {
        QAction *a = ordenes.Accion(QLatin1String(id));
        menu->addAction(a);
        return a;
    };
    mnuMiniIcono = new QMenu(duenio);
    mnuMiniIcono->setObjectName(QStringLiteral("mnuMiniIcono"));
    mnuMiniIconoAbrir = entrada(mnuMiniIcono, IdsOrdenes::MnuMiniIconoAbrir);
    mnuMiniIcono->setDefaultAction(mnuMiniIconoAbrir);
    mnuMiniIcono->addSeparator();
    mnuMiniIconoConectar = entrada(mnuMiniIcono, IdsOrdenes::MnuMiniIconoConectar);
    mnuMiniIcono->addSeparator();
    mnuMiniIconoModo = mnuMiniIcono->addMenu(QStringLiteral("Modo"));
    mnuMiniIconoModo->setObjectName(QStringLiteral("mnuMiniIconoModo"));
    // The same commands as the main window's "&Modo", with the tray's captions.
    const struct {
        const char *de, *id, *texto;
    } modos[] = {
        { IdsOrdenes::MnuModoATR, IdsOrdenes::MnuMiniIconoModoATR, "Acceso telefonico a redes" },
        { IdsOrdenes::MnuModoBBS, IdsOrdenes::MnuMiniIconoModoBBS, "BBS" },
        { IdsOrdenes::MnuModoManual, IdsOrdenes::MnuMiniIconoModoManual, "Manual" },
    };
    for (const auto &m : modos)
        mnuMiniIconoModo->addAction(
            ordenes.Variante(QLatin1String(m.de), QLatin1String(m.id), QString::fromUtf8(m.texto)));
    entrada(mnuMiniIcono, IdsOrdenes::MnuMiniIconoDeshabilitar);
    mnuMiniIconoCerrar = entrada(mnuMiniIcono, IdsOrdenes::MnuMiniIconoCerrar);
    mnuMiniIcono->addSeparator();
    mnuMiniIconoCerrarMenu = entrada(mnuMiniIcono, IdsOrdenes::MnuMiniIconoCerrarMenu);

    // Open and close pass straight on as signals, with no busy check; connect goes through a
    // method because it has to hold m_ocupado while the command runs.
    connect(mnuMiniIconoAbrir, &QAction::triggered, this, &IconoBandeja::abrirPedido);
    connect(mnuMiniIconoConectar, &QAction::triggered, this, &IconoBandeja::Conectar);
    connect(mnuMiniIconoCerrar, &QAction::triggered, this, &IconoBandeja::cerrarPedido);
    connect(m_taskbar.get(), &CTaskBar::dobleClick, this, &IconoBandeja::DobleClick);
    connect(m_taskbar.get(), &CTaskBar::menuPedido, this, &IconoBandeja::MenuPedido);
}

// Defined here, where CTaskBar is a complete type: the header only declares it, and unique_ptr
// needs the full class to delete it.
IconoBandeja::~IconoBandeja() = default;

void IconoBandeja::Sigue(Medidor &medidor)
{
    connect(&medidor, &Medidor::luzCambiada, this, &IconoBandeja::Semaforo);
    connect(&medidor, &Medidor::medicionCambiada, this, &IconoBandeja::MedicionHabilitada);
    connect(&medidor, &Medidor::tituloCambiado, this, &IconoBandeja::TituloEnMiniIcono);
    // Disabling the submenu's own action closes off all the modes at once.
    connect(&medidor, &Medidor::disponibilidadCambiada, this,
        [this](const Disponibilidad &d) { mnuMiniIconoModo->menuAction()->setEnabled(d.comandos); });
}

void IconoBandeja::ConMiniIcono(bool activo)
{
    if (activo == m_activo)
        return;
    if (activo) {
        // Leaving before m_activo is set keeps ConMiniIcono() false, so a later call can try
        // again.
        if (!m_taskbar->TieneTaskBar())
            return;
        m_taskbar->AddIcon(0, QStringLiteral("Telvora"), IconoSemaforo(0));
        m_luz = 0;
        // Metering may have been switched off while there was no icon; the new one must then show
        // the disabled sign over light 0.
        if (!m_habilitada)
            m_taskbar->ChangeIcon(0, IconoProhibido());
    } else {
        m_taskbar->DeleteIcon(0);
    }
    m_activo = activo;
}

void IconoBandeja::Semaforo(int luz)
{
    m_luz = std::clamp(luz, 0, 2);
    if (m_activo)
        m_taskbar->ChangeIcon(0, IconoSemaforo(m_luz));
}

void IconoBandeja::MedicionHabilitada(bool habilitada)
{
    m_habilitada = habilitada;
    // Switched on again, the engine shows light 0 itself.
    if (m_activo && !habilitada)
        m_taskbar->ChangeIcon(0, IconoProhibido());
}

void IconoBandeja::TituloEnMiniIcono(const QString &texto)
{
    // Kept even without an icon, because PresupuestoEnMiniIcono passes it in again to rebuild the
    // tooltip.
    m_titulo = texto;
    if (!m_activo)
        return;
    if (m_presupuesto.isEmpty()) {
        m_taskbar->ChangeMessage(0, texto);
        return;
    }
    const QString separador = QStringLiteral(" | ");
    // Room left for the caption. With a limit of 60, say, and a budget text of 20, it is 60 - 20 -
    // 3 = 37 characters; at zero or less the budget text stands alone.
    const qsizetype sitio = CTaskBar::LargoTooltip - m_presupuesto.size() - separador.size();
    m_taskbar->ChangeMessage(0,
        texto.isEmpty() || sitio <= 0 ? m_presupuesto : texto.left(sitio).trimmed() + separador + m_presupuesto);
}

void IconoBandeja::PresupuestoEnMiniIcono(const QString &texto)
{
    m_presupuesto = texto;
    TituloEnMiniIcono(m_titulo);
}

bool IconoBandeja::Avisa(const QString &titulo, const QString &texto)
{
    return m_activo && m_taskbar->MuestraMensaje(titulo, texto);
}

bool IconoBandeja::Ocupado() const
{
    return m_ocupado || QApplication::activeModalWidget() != nullptr;
}

void IconoBandeja::DobleClick()
{
    if (!Ocupado())
        Q_EMIT abrirPedido();
}

void IconoBandeja::MenuPedido()
{
    // popup returns at once, so the icon's signal is not held up while the menu is open.
    if (!Ocupado())
        mnuMiniIcono->popup(QCursor::pos());
}

void IconoBandeja::PreparaConectar(const QString &textoInicio, const QString &conexion, bool habilitado)
{
    // The button's caption and the connection's name, a blank between them;
    // an "&" of the name is shown as itself, not taken as a shortcut mark.
    QString nombre = conexion;
    nombre.replace(QLatin1Char('&'), QStringLiteral("&&"));
    const QString &texto = textoInicio;
    // A caption "&Iniciar" and a name "R&D" give " &Iniciar R&&D": the caption's own mark still
    // works as a shortcut. With either part empty the middle blank goes, but the leading one
    // stays.
    mnuMiniIconoConectar->setText(QLatin1Char(' ') + texto
        + (texto.isEmpty() || nombre.isEmpty() ? QString() : QStringLiteral(" ")) + nombre);
    mnuMiniIconoConectar->setEnabled(habilitado);
}

void IconoBandeja::Conectar()
{
    if (Ocupado())
        return;
    // The connect command lets events run while it dials: a second request
    // from the icon meanwhile is ignored.
    m_ocupado = true;
    // m_ocupado covers the command only because directly connected slots finish before the emit
    // returns; over a queued connection it would be cleared before the work began.
    Q_EMIT conectarPedido();
    m_ocupado = false;
}
