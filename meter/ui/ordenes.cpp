#include "ui/ordenes.h"

#include "base/textos.h"
#include "ui/idsordenes.h"

#include <QAction>

namespace {

struct Declaracion {
    const char *id;
    const char *texto;
    bool conmutable = false;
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
};

} // namespace

ConjuntoOrdenes::ConjuntoOrdenes(QObject *duenio)
    : QObject(duenio)
    , m_duenio(duenio)
{
    setObjectName(QStringLiteral("ordenes"));
    for (const Declaracion &d : Declaraciones)
        Declara(QLatin1String(d.id), d.texto ? QString::fromUtf8(d.texto) : TextoRecurso(1008), d.conmutable);
}

QAction *ConjuntoOrdenes::Declara(const QString &id, const QString &texto, bool conmutable)
{
    auto *a = new QAction(texto, m_duenio);
    a->setObjectName(id);
    a->setCheckable(conmutable);
    m_acciones.insert(id, a);
    return a;
}

QAction *ConjuntoOrdenes::Accion(const QString &id)
{
    if (QAction *a = m_acciones.value(id))
        return a;
    // Answered all the same, so a surface still works while a test names it.
    m_sinDeclarar << id;
    return Declara(id, id, false);
}

QAction *ConjuntoOrdenes::AlElegir(const QString &id, std::function<void()> accion)
{
    QAction *a = Accion(id);
    connect(a, &QAction::triggered, this, [accion = std::move(accion)] { accion(); });
    return a;
}

QAction *ConjuntoOrdenes::Variante(
    const QString &id, const QString &idVariante, const QString &texto, const QIcon &icono)
{
    QAction *orden = Accion(id);
    auto *v = new QAction(icono, texto, m_duenio);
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
