#include "ui/ordenes.h"

#include "base/textos.h"
#include "ui/idsordenes.h"

#include <QAction>

namespace {

struct Declaracion {
    const char *id;
    const char *texto;
    bool conmutable = false;
    /// Offered on a menu or bar; false: only a window's button reaches it.
    bool enSuperficie = true;
};

/// Every command of the meter, with the caption it is made with; the
/// subsystem that keeps a command may change its caption later.
const Declaracion Declaraciones[] = {
    {IdsOrdenes::MnuSalir, "&Salir"},
    {IdsOrdenes::MnuBarraHerramientas, "Barra de &Herramientas", true},
    {IdsOrdenes::MnuConexiones, "&Conexiones", true},
    {IdsOrdenes::MnuBarraEstado, "Barra de &Estado", true},
    {IdsOrdenes::MnuSiempreVisible, "Siempre &Visible", true},
    {IdsOrdenes::MnuBarraFlotante, "Barra &Flotante al miminizar", true},
    {IdsOrdenes::MnuMinimizado, "&Minimizado", true},
    {IdsOrdenes::MnuMiniIcono, "Mini&Icono", true},
    {IdsOrdenes::MnuInformes, "&Informes..."},
    {IdsOrdenes::MnuConfiguracion, "&Configuración..."},
    {IdsOrdenes::MnuTarifas, "&Tarifas..."},
    {IdsOrdenes::MnuModoATR, "&Acceso telefónico a redes", true},
    {IdsOrdenes::MnuModoBBS, "&BBS", true},
    {IdsOrdenes::MnuModoManual, "&Manual", true},
    {IdsOrdenes::MnuDeshabilitar, nullptr}, // text 1008
    {IdsOrdenes::MnuGuardarConfiguracion, "&Guardar la configuracion al salir", true},
    {IdsOrdenes::MnuTemasAyuda, "&Temas de Ayuda"},
    {IdsOrdenes::MnuBuscarAyuda, "&Buscar Ayuda sobre..."},
    {IdsOrdenes::MnuUsoAyuda, "&Uso de la Ayuda"},
    {IdsOrdenes::MnuConsejo, "&Consejo..."},
    {IdsOrdenes::MnuAcercaDe, "&Acerca de Telvora..."},
    {IdsOrdenes::MnuConectar, "C&onectar"},
    {IdsOrdenes::MnuEliminar, "&Eliminar"},
    {IdsOrdenes::MnuPropiedades, "P&ropiedades"},
    {IdsOrdenes::TbrSiempreVisible, "Siempre visible", true},
    {IdsOrdenes::TbrPropiedades, "Propiedades"},
    {IdsOrdenes::TbrIconosGrandes, "Iconos Grandes", true},
    {IdsOrdenes::TbrDetalles, "Detalles", true},
    {IdsOrdenes::MnuMiniIconoAbrir, "Abrir Telvora"},
    {IdsOrdenes::MnuMiniIconoConectar, " "},
    {IdsOrdenes::MnuMiniIconoDeshabilitar, nullptr}, // text 1008
    {IdsOrdenes::MnuMiniIconoCerrar, "Cerrar"},
    {IdsOrdenes::MnuMiniIconoCerrarMenu, "Cerrar este Menú"},
    {IdsOrdenes::MnuBarraFlotanteRestaurar, "Restaurar"},
    {IdsOrdenes::MnuBarraFlotanteCerrar, "Cerrar Barra Flotante"},
    {IdsOrdenes::MnuBarraFlotanteSiempreVisible, "Siempre Visible", true},
    {IdsOrdenes::OrdNuevaConexion, "Nueva Conexión", false, false},
    {IdsOrdenes::OrdMarcaRAS, "C&onectar", false, false},
    {IdsOrdenes::OrdMarcador, "Marcador", false, false},
    {IdsOrdenes::OrdInformacionConexion, "Información de la conexión", false, false},
};

} // namespace

ConjuntoOrdenes::ConjuntoOrdenes(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("ordenes"));
    for (const Declaracion &d : Declaraciones) {
        Declara(QLatin1String(d.id), d.texto ? QString::fromUtf8(d.texto) : TextoRecurso(1008), d.conmutable);
        if (!d.enSuperficie)
            m_sinSuperficie.insert(QLatin1String(d.id));
    }
}

QAction *ConjuntoOrdenes::Declara(const QString &id, const QString &texto, bool conmutable)
{
    auto *a = new QAction(texto, this);
    a->setObjectName(id);
    a->setCheckable(conmutable);
    m_acciones.insert(id, a);
    // Chosen from any entry, an installed command runs as Ejecuta() runs it.
    connect(a, &QAction::triggered, this, [this, id] { Ejecuta(id); });
    return a;
}

void ConjuntoOrdenes::Instala(const QString &id, std::function<bool()> orden)
{
    Accion(id);
    if (orden)
        m_instaladas.insert(id, std::move(orden));
    else
        m_instaladas.remove(id);
    Q_EMIT instalacionCambiada(id);
}

bool ConjuntoOrdenes::Instalada(const QString &id) const
{
    return m_instaladas.contains(id);
}

bool ConjuntoOrdenes::Ejecuta(const QString &id)
{
    // A copy: the command may install another behaviour under its id while it runs.
    const std::function<bool()> orden = m_instaladas.value(id);
    if (!orden)
        return false;
    return m_envoltura ? m_envoltura(orden) : orden();
}

QAction *ConjuntoOrdenes::Accion(const QString &id)
{
    if (QAction *a = m_acciones.value(id))
        return a;
    // Answered all the same, so a surface still works while a test names it.
    m_sinDeclarar << id;
    return Declara(id, id, false);
}

QAction *ConjuntoOrdenes::AlElegir(const QString &id, std::function<void()> accion, const QObject *contexto)
{
    QAction *a = Accion(id);
    connect(a, &QAction::triggered, contexto ? contexto : this, [accion = std::move(accion)] { accion(); });
    return a;
}

QAction *ConjuntoOrdenes::Variante(
    const QString &id, const QString &idVariante, const QString &texto, const QIcon &icono)
{
    QAction *orden = Accion(id);
    auto *v = new QAction(icono, texto, this);
    v->setObjectName(idVariante);
    v->setToolTip(texto);
    const auto sigue = [orden, v] {
        v->setCheckable(orden->isCheckable());
        v->setChecked(orden->isChecked());
        v->setEnabled(orden->isEnabled());
        v->setVisible(orden->isVisible());
    };
    sigue();
    connect(orden, &QAction::changed, v, sigue);
    connect(orden, &QAction::toggled, v, sigue);
    // The variant's own check would flip before the command runs: the
    // command decides, and the variant shows what it decided.
    connect(v, &QAction::triggered, orden, [orden, sigue] {
        orden->trigger();
        sigue();
    });
    return v;
}
