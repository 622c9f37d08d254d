#include "shell/aplicacion.h"

#include "base/arranquesesion.h"
#include "base/avisosinmarcado.h"
#include "base/textos.h"
#include "connections/conexiones.h"
#include "connections/entornoconexiones.h"
#include "connections/frmasistente.h"
#include "connections/frmconexion.h"
#include "dialer/frmmarcadortelefono.h"
#include "dialup/ordenesras.h"
#include "dialup/rasengine.h"
#include "display/frmopciones.h"
#include "display/avisoescritorio.h"
#include "display/vistapresupuestos.h"
#include "help/frmacercade.h"
#include "help/frmtip.h"
#include "help/textosayuda.h"
#include "logs/logs.h"
#include "metering/medidor.h"
#include "metering/presupuestos.h"
#include "metering/registrotrafico.h"
#include "platform/clock.h"
#include "platform/helpengine.h"
#include "platform/prompter.h"
#include "platform/serialmodemport.h"
#include "programs/programas.h"
#include "reports/ordenesinformes.h"
#include "reports/promedio.h"
#include "shell/frmprincipal.h"
#include "shell/frmsplash.h"
#include "tariffs/frmtarifas.h"
#include "tariffs/seleccion.h"
#include "tariffs/tarifas.h"
#include "ui/idsordenes.h"
#include "ui/ordenes.h"
#include "ui/twips.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <new>
#include <system_error>

using namespace IdsOrdenes;

namespace {

/// A start-up failure of our own, with its number and description.
struct FalloArranque {
    int numero;
    QString descripcion;
};

/// The hourglass pointer for as long as it lives, but over a message box or
/// dialog that asks the user something meanwhile.
class PunteroEspera : public QObject
{
public:
    PunteroEspera()
    {
        Pon(true);
        qApp->installEventFilter(this);
    }
    ~PunteroEspera() override { Pon(false); }
    PunteroEspera(const PunteroEspera &) = delete;
    PunteroEspera &operator=(const PunteroEspera &) = delete;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && qobject_cast<QDialog *>(o)) {
            // Back to the hourglass once no other dialog is left open.
            const QWidget *modal = QApplication::activeModalWidget();
            Pon(e->type() == QEvent::Hide && (!modal || modal == o));
        }
        return false;
    }

private:
    void Pon(bool espera)
    {
        if (espera == m_puesto)
            return;
        m_puesto = espera;
        if (espera)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    }
    bool m_puesto = false;
};

} // namespace

Aplicacion::Aplicacion(const PlataformaAplicacion &p, QObject *parent)
    : QObject(parent)
    , m_store(p.store)
    , m_clock(p.clock)
    , m_prompter(p.prompter)
    , m_sonido(p.sonido)
    , m_portadora(p.portadora)
    , m_ayuda(p.ayuda)
    , m_ras(p.ras)
    , m_modemPropio(p.modem ? nullptr : std::make_unique<SerialModemPort>())
    , m_modem(p.modem ? *p.modem : *m_modemPropio)
    , m_escritorio(p.escritorio)
    , m_sondeo(p.sondeo ? p.sondeo : SondeaSistema)
    , m_conSplash(p.conSplash)
    , m_ordenes(new ConjuntoOrdenes(this))
{
    // The tick holds back while another window of the meter has the user.
    m_ordenes->FijaEnvoltura([this](const std::function<bool()> &orden) {
        const DialogoModal abierto(m_prompter);
        return orden();
    });
    m_motorRAS = std::make_unique<RASEngine>(m_ras);
    m_tarifas = std::make_unique<Tarifas>(
        m_store, m_config, [this](const auto &cambio) { CambiaConfiguracion(cambio); }, m_clock, m_prompter);
    m_tramos = std::make_unique<SeleccionTramo>(*m_tarifas, m_clock, m_prompter);
    m_conexiones = std::make_unique<RegistroConexiones>(
        m_store, m_config, *m_tarifas, *m_tramos, m_prompter, m_clock, *this);
    // Refusing the sample tariff when there is none ends the program.
    connect(m_conexiones.get(), &RegistroConexiones::salidaPedida, this, &Aplicacion::SalidaPrograma);
    m_logs = std::make_unique<Logs>(m_conexiones->TotalPeriodo, m_conexiones->ConexionActual, m_config, m_prompter, m_clock);
    InstalaVentanas();
}

Aplicacion::~Aplicacion()
{
    // The window goes before the engine it shows, the engine before the records.
    if (m_principal)
        m_principal->TemporizadorTick().stop();
    m_principal.reset();
    m_trafico.reset();
    m_presupuestos.reset();
    m_medidor.reset();
}

// --- Start-up ---------------------------------------------------------------------------

bool Aplicacion::Inicio()
{
    try {
        Arranque();
    } catch (const FalloArranque &f) {
        ErrorArranque(f.numero, f.descripcion);
    } catch (const std::system_error &e) {
        ErrorArranque(e.code().value(), QString::fromLocal8Bit(e.what()));
    } catch (const std::bad_alloc &) {
        ErrorArranque(ENOMEM, QStringLiteral("Memoria insuficiente"));
    } catch (const std::exception &e) {
        ErrorArranque(EFAULT, QString::fromLocal8Bit(e.what()));
    }
    m_splash.reset();
    return m_arrancado && !m_terminado;
}

void Aplicacion::ErrorArranque(int numero, const QString &descripcion)
{
    m_errorArranque = true;
    m_splash.reset();
    if (m_principal)
        m_principal->TemporizadorTick().stop();
    Prompter::Mensaje m;
    m.texto = TextoRecurso(5011, {QStringLiteral("|1"), numero, QStringLiteral("|2"), descripcion});
    m.icono = Prompter::IconoCritico;
    m_prompter.Pregunta(m);
}

void Aplicacion::Arranque()
{
    const PunteroEspera espera;
    if (m_conSplash) {
        m_splash = std::make_unique<frmSplash>();
        // Window lists and pagers name the start-up picture as the program.
        m_splash->setWindowTitle(Titulo());
        m_splash->Muestra();
    }

    m_sistema = m_sondeo();
    if (!m_sistema.RASDisponible && !AvisoSinMarcadoSilenciado(m_store)) {
        bool silenciaAviso = false;
        Prompter::Mensaje m;
        // The service says why on Linux (pppd missing, or not the user's to run).
        m.texto = m_ras.Aviso().isEmpty() ? TextoRecurso(5017) : m_ras.Aviso();
        m.icono = Prompter::IconoExclamacion;
        m.casilla = QStringLiteral("No volver a mostrar");
        m.casillaMarcada = &silenciaAviso;
        m_prompter.Pregunta(m);
        if (silenciaAviso && !SilenciaAvisoSinMarcado(m_store)) {
            m.texto = QStringLiteral("No se ha podido guardar «No volver a mostrar»: %1").arg(m_store.UltimoError());
            m.casilla.clear();
            m.casillaMarcada = nullptr;
            m_prompter.Pregunta(m);
        }
    }
    m_sistema.LecturaPuertoDisponible = m_sistema.Plataforma != PlataformaSinPuerto;

    // The settings, the tariffs with the band in force and the totals, a
    // connection of the user's own (the wizard when there is none), and the
    // help file; a refusal on the way ends the start.
    if (!CargaAjustes(m_config, m_store, m_prompter, TamanoPantallaTwips(QGuiApplication::primaryScreen())))
        return;
    m_tarifas->CargaTarifas();
    m_conexiones->CargaInicio();
    if (m_terminado || !ConexionDeUsuario())
        return;
    CompruebaFicheroAyuda(m_config, m_ayuda, m_prompter);
    if (m_terminado)
        return;
    // Start with the desktop session, or no longer, as the store asks.
    AplicaArranqueConSesion(m_store, m_config.ClaveRaiz, QCoreApplication::applicationFilePath());

    // The main window and the engine it shows.
    m_principal = std::make_unique<frmPrincipal>(*this);
    m_medidor = std::make_unique<Medidor>(Medidor::Entorno{m_config, *m_tramos, *m_conexiones, *m_logs, m_clock,
        m_prompter, m_sonido, m_portadora, m_ras, m_sistema, *m_principal});
    m_medidor->FijaPuerto(m_config.PuertoCOM);
    // The engine and its clock follow the settings; the mode it is switched
    // to is a setting too.
    connect(this, &Aplicacion::configuracionCambiada, m_medidor.get(), &Medidor::SigueConfiguracion);
    connect(m_medidor.get(), &Medidor::modoCambiado, this, [this](quint8 modo) {
        if (modo != m_config.Modo)
            CambiaConfiguracion([modo](Configuracion &c) { c.Modo = modo; });
    });
    m_logs->Llamada = [this] { return m_medidor->Llamada(); };
    connect(m_medidor.get(), &Medidor::asistentePedido, this, &Aplicacion::AbreAsistente);
    m_principal->AsignaMedidor(m_medidor.get());
    // The budgets and the idle link follow the engine; their warnings show without stopping it.
    m_presupuestos = std::make_unique<Presupuestos>(
        Presupuestos::Entorno{*m_medidor, *m_conexiones, m_store, m_config, m_clock, m_sonido, m_ras});
    AvisoEscritorio *aviso = EnlazaPresupuestos(*m_presupuestos, *m_medidor, {&m_principal->Bandeja(),
        m_principal.get(), m_principal->findChild<QLabel *>(QStringLiteral("pnlStatus3")),
        [this] { return m_principal->Barra(); }});
    // What each dial-up call moved is noted beside its logs.
    m_trafico = std::make_unique<RegistroTrafico>(*m_medidor, *m_conexiones, m_ras, m_presupuestos.get());
    connect(m_trafico.get(), &RegistroTrafico::aviso, aviso, &AvisoEscritorio::Muestra);
    // A store that refuses the totals is said the same way.
    connect(m_medidor.get(), &Medidor::avisoPedido, aviso,
        [this, aviso](const QString &texto) { aviso->Muestra(Titulo(), texto); });
    // The programs of the list start once a dial-up call is up and close
    // when the call ends.
    if (m_escritorio) {
        m_lanzador = std::make_unique<Lanzador>(m_store, m_config.ClaveRaiz, *m_escritorio, m_prompter);
        connect(m_medidor.get(), &Medidor::conexionEstablecida, this, [this] { m_lanzador->LanzaProgramas(); });
        connect(m_medidor.get(), &Medidor::llamadaTerminada, this, [this] { m_lanzador->CierraProgramas(); });
    }
    m_entornoConexiones->Principal = m_principal.get();
    InstalaOrdenesInformes(m_principal->Ordenes(), {m_store, m_config, m_clock, m_prompter, m_principal.get()});

    m_principal->AplicaVista();
    m_medidor->HabilitarControlLlamadas(true);
    m_medidor->Modo(m_config.Modo);
    if (!m_sistema.LecturaPuertoDisponible)
        m_principal->DeshabilitaModoBBS();
    // The dial-up networking layer reads its entries and connections once;
    // a failure here is reported by whoever uses the layer later.
    if (m_sistema.RASDisponible) {
        m_motorRAS->Entradas().Count();
        m_motorRAS->Conexiones().Count();
        m_motorRAS->OlvidaFallo();
    }

    m_principal->ActualizaListaConexiones();
    if (m_terminado)
        return;
    // A call a killed meter left in the store is logged, or goes on while
    // its dial-up link is still up, before the first tick meters anything.
    m_medidor->RecuperaLlamada();
    EstadoVentanaInicial();
    m_medidor->Semaforo(0);
    m_principal->VistaLista(m_config.ListView == 0 ? 0 : 3);
    m_splash.reset();
    m_arrancado = true;

    if (m_config.MostraTip)
        m_ordenes->Ejecuta(QLatin1String(MnuConsejo));
}

bool Aplicacion::ConexionDeUsuario()
{
    // The two totals records alone: the user has no connection of their own.
    if (m_conexiones->CuentaConexiones() >= 3)
        return true;
    if (!m_ordenes->Instalada(QLatin1String(OrdNuevaConexion))) {
        std::fprintf(stderr, "telvora32: no hay ninguna conexión en el almacén y el asistente de conexiones no "
                             "está disponible; puede añadir una con «telvora-reg import».\n");
        return false;
    }
    if (m_splash)
        m_splash->hide();
    m_asistenteAlArrancar = true;
    AbreAsistente();
    if (m_conexiones->CuentaConexiones() >= 3)
        return true;
    if (!m_terminado) {
        Prompter::Mensaje m;
        m.texto = TextoSinConexionAlArrancar();
        m.icono = Prompter::IconoInformacion;
        m_prompter.Pregunta(m);
    }
    return false;
}

QString Aplicacion::TextoConfiguracionSinGuardar(const QString &error)
{
    return QStringLiteral("No se ha podido guardar la configuración al salir: %1").arg(error);
}

QString Aplicacion::TextoSinConexionAlArrancar()
{
    return QStringLiteral("No hay ninguna conexión, así que Telvora se cierra; la próxima vez que lo abra "
                          "volverá a ofrecerle el asistente.");
}

void Aplicacion::EstadoVentanaInicial()
{
    frmPrincipal &w = *m_principal;
    if (m_asistenteAlArrancar) {
        w.show();
    } else if (m_config.WinEstadoInicial == 3) {
        // In the tray once the tray icon can be shown; without it the window
        // opens and its actual state is what the next start uses.
        // The last connection is current whatever the window's state: the
        // tray's menu offers to start it.
        w.ConMiniIcono(true);
        if (w.ConMiniIcono()) {
            w.SeleccionaUltimaConexion();
            return;
        }
        w.show();
        const quint8 estado = w.isMinimized() ? 1 : 0;
        CambiaConfiguracion([estado](Configuracion &c) { c.WinEstadoInicial = estado; });
    } else if (m_config.WinEstadoInicial == 1) {
        w.showMinimized();
    } else {
        w.show();
    }
    w.SeleccionaUltimaConexion();
    w.FocoInicial();
}

// --- Settings -----------------------------------------------------------------------------------

void Aplicacion::AplicaConfiguracion(const Configuracion &nueva)
{
    m_config = nueva;
    CalculaFactorIVA(m_config);
    m_ayuda.FijaFichero(FicheroAyuda(m_config));
    // The band in force, whose colours the clock may take.
    if (m_medidor)
        m_tramos->RefrescaTramoActual();
    Q_EMIT configuracionCambiada();
}

void Aplicacion::CambiaConfiguracion(const std::function<void(Configuracion &)> &cambio)
{
    Configuracion c = m_config;
    cambio(c);
    AplicaConfiguracion(c);
}

// --- Commands of other windows ----------------------------------------------------------------

void Aplicacion::InstalaVentanas()
{
    InstalaOrdenesConexiones();
    InstalaOrdenesOpciones();
    InstalaOrdenesTarifas();
    InstalaOrdenesAyuda();
    InstalaOrdenesMarcador();
    InstalaOrdenesRAS();
}

void Aplicacion::InstalaOrdenesConexiones()
{
    m_entornoConexiones.reset(new EntornoConexiones{.conexiones = *m_conexiones,
        .tarifas = *m_tarifas,
        .config = m_config,
        .prompter = m_prompter,
        .clock = m_clock,
        .sistema = m_sistema,
        .ListaEntradas = [this] { return EntradasTelefonicas(); },
        .NuevaEntrada = [this](QWidget *w) { NuevaEntradaRAS(w, *m_motorRAS, m_prompter, m_config.PuertoCOM); },
        .EditaEntrada =
            [this](QWidget *w, const QString &nombre) {
                if (!EditaEntradaRAS(w, *m_motorRAS, m_prompter, nombre, m_config.PuertoCOM))
                    MuestraErrorRAS(*m_motorRAS, m_prompter);
            },
        .Principal = nullptr,
        .RehaceLista =
            [this] {
                if (m_principal && !m_terminado)
                    m_principal->ActualizaListaConexiones();
            },
        .RefrescaElemento =
            [this] {
                if (m_principal)
                    m_principal->RefrescaFilaSeleccionada();
            },
        .Promedio = [this](const Conexion &r) { return PromedioConexion(r, m_clock.now().date()); }});

    // The new-connection wizard; it has the list rebuilt itself.
    m_ordenes->Instala(QLatin1String(OrdNuevaConexion),
        [this] { return ::AbreAsistente(m_principal.get(), *m_entornoConexiones); });

    // The connection dialog on the selected row: a stored connection, or
    // one of the two totals records; not while a call is metered. The list
    // shows what was changed.
    m_ordenes->Instala(QLatin1String(MnuPropiedades), [this] {
        if (!m_principal || (m_medidor && m_medidor->RelojEnMarcha()))
            return false;
        const QString clave = m_principal->ClaveFilaSeleccionada();
        if (clave.isEmpty() || clave == QLatin1String("NC"))
            return false;
        Conexion &registro = clave == NombreTotalPeriodo() ? m_conexiones->TotalPeriodo
            : clave == NombreTotalHoy()                    ? m_conexiones->TotalHoy
                                                           : m_conexiones->ConexionActual;
        PropiedadesConexion(m_principal.get(), registro, *m_entornoConexiones);
        if (!m_terminado)
            m_principal->ActualizaListaConexiones();
        return true;
    });
}

void Aplicacion::InstalaOrdenesOpciones()
{
    m_ordenes->Instala(QLatin1String(MnuConfiguracion), [this] {
        EntornoOpciones entorno{.config = m_config,
            .store = m_store,
            .prompter = m_prompter,
            .sonido = m_sonido,
            .AplicaConfiguracion = [this](const Configuracion &c) { AplicaConfiguracion(c); },
            .Ayuda = [this](int contexto) { m_ayuda.Tema(m_principal.get(), contexto); },
            .Principal = m_principal.get()};
        return AbreOpciones(m_principal.get(), entorno);
    });
}

void Aplicacion::InstalaOrdenesTarifas()
{
    m_ordenes->Instala(QLatin1String(MnuTarifas), [this] {
        EntornoTarifas entorno{.tarifas = *m_tarifas,
            .tramos = *m_tramos,
            .config = m_config,
            .prompter = m_prompter,
            .clock = m_clock,
            .Principal = m_principal.get(),
            .Ayuda = [this](int contexto) { m_ayuda.Tema(m_principal.get(), contexto); },
            .CambiaConfiguracion = [this](const auto &cambio) { CambiaConfiguracion(cambio); }};
        return AbreTarifas(m_principal.get(), entorno);
    });
}

void Aplicacion::InstalaOrdenesAyuda()
{
    m_ordenes->Instala(QLatin1String(MnuTemasAyuda), [this] { return m_ayuda.Contenido(m_principal.get()); });
    m_ordenes->Instala(QLatin1String(MnuBuscarAyuda), [this] { return m_ayuda.BuscaPalabra(m_principal.get(), QString()); });
    m_ordenes->Instala(QLatin1String(MnuUsoAyuda), [this] { return m_ayuda.UsoAyuda(m_principal.get()); });
    // The tip open now, brought to the front when asked for again.
    auto consejo = std::make_shared<QPointer<frmTip>>();
    m_ordenes->Instala(QLatin1String(MnuConsejo), [this, consejo] {
        const auto aplica = [this](const Configuracion &c) { AplicaConfiguracion(c); };
        return MuestraConsejo(*consejo, m_principal.get(), m_config, aplica, m_ayuda) != nullptr;
    });
    m_ordenes->Instala(QLatin1String(MnuAcercaDe), [this] {
        frmAcercaDe acerca(m_principal.get());
        acerca.exec();
        return true;
    });
}

void Aplicacion::InstalaOrdenesMarcador()
{
    m_ordenes->Instala(QLatin1String(OrdMarcador), [this] {
        EntornoMarcador entorno{.conexiones = *m_conexiones,
            .tarifas = *m_tarifas,
            .config = m_config,
            .CambiaConfiguracion = [this](const auto &cambio) { CambiaConfiguracion(cambio); },
            .prompter = m_prompter,
            .clock = m_clock,
            .modem = m_modem,
            .medidor = m_medidor.get(),
            .Principal = m_principal.get(),
            .RefrescaElemento =
                [this] {
                    if (m_principal)
                        m_principal->RefrescaFilaSeleccionada();
                }};
        return ::AbreMarcador(entorno);
    });
}

void Aplicacion::InstalaOrdenesRAS()
{
    m_entornoRAS = std::make_unique<EntornoRAS>(EntornoRAS{.motor = *m_motorRAS,
        .prompter = m_prompter,
        .conexiones = *m_conexiones,
        .Semaforo =
            [this](int luz) {
                if (m_medidor)
                    m_medidor->Semaforo(luz);
            },
        .FijaMarcado =
            [this](DialUpService::Handle h) {
                if (m_medidor)
                    m_medidor->FijaHandleMarcado(h);
            },
        .EditaConexion =
            [this](QWidget *w) { PropiedadesConexion(w, m_conexiones->ConexionActual, *m_entornoConexiones); },
        .principal = nullptr});
    m_ordenes->Instala(QLatin1String(OrdMarcaRAS), [this] {
        m_entornoRAS->principal = m_principal.get();
        return ConectaConexionRAS(*m_entornoRAS);
    });
    m_ordenes->Instala(QLatin1String(OrdInformacionConexion), [this] {
        m_entornoRAS->principal = m_principal.get();
        return MuestraInfoConexion(*m_entornoRAS);
    });
}

bool Aplicacion::AbreAsistente()
{
    return m_ordenes->Ejecuta(QLatin1String(OrdNuevaConexion));
}

QStringList Aplicacion::EntradasTelefonicas() const
{
    const QStringList entradas = m_motorRAS->Entradas().ListaEntradas();
    m_motorRAS->OlvidaFallo();
    return entradas;
}

void Aplicacion::MarcaConexionRAS()
{
    m_ordenes->Ejecuta(QLatin1String(OrdMarcaRAS));
}

void Aplicacion::IniciaControlLlamada()
{
    if (m_medidor)
        m_medidor->IniciaControlLlamada();
}

void Aplicacion::AbreMarcador()
{
    m_ordenes->Ejecuta(QLatin1String(OrdMarcador));
}

// --- Exit -----------------------------------------------------------------------------------------

bool Aplicacion::PeticionCierre(OrigenCierre origen)
{
    if (m_saliendo)
        return true;
    if (origen == OrigenCierre::CajaCierre && m_principal && m_principal->BandejaActiva()) {
        m_principal->hide();
        return false;
    }
    if (m_medidor && m_medidor->RelojEnMarcha()) {
        if (origen != OrigenCierre::Sesion) {
            Prompter::Mensaje m;
            m.texto = TextoRecurso(1009, {QStringLiteral("|1"), Titulo()});
            m.titulo = Titulo();
            m.botones = Prompter::BotonesYesNoCancel;
            m.icono = Prompter::IconoPregunta;
            m.botonPorDefecto = 1;
            if (m_prompter.Pregunta(m) != Prompter::Yes)
                return false;
        }
        // The start/stop button ends or hangs up the call; a dial-up call
        // is then ended here, as the tick is not going to see it go.
        m_medidor->ClickInicio();
        if (m_medidor->RelojEnMarcha())
            m_medidor->TerminaControlLlamada();
    }
    SalidaPrograma();
    return true;
}

void Aplicacion::FinSesion()
{
    if (m_saliendo || m_terminado)
        return;
    // Nothing may wait for the user from now on, or a box opened while the
    // call is ended (a log that cannot be written) would hold the exit.
    m_prompter.FinPreguntas();
    if (!m_principal) {
        // Still starting: nothing of the run to keep yet.
        m_terminado = true;
        Termina(0);
        return;
    }
    // A box or dialog waiting for the user is cancelled first (a message
    // box answers as closed, whatever its buttons); the exit then goes on
    // from the event loop, once the code that opened it has returned.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && m_intentosFinSesion < 50) {
        ++m_intentosFinSesion;
        if (auto *dialogo = qobject_cast<QDialog *>(modal))
            dialogo->reject();
        else
            modal->close();
        QTimer::singleShot(0, this, &Aplicacion::FinSesion);
        return;
    }
    PeticionCierre(OrigenCierre::Sesion);
}

void Aplicacion::CierraVentanas()
{
    const QWidgetList ventanas = QApplication::topLevelWidgets();
    for (auto i = ventanas.crbegin(); i != ventanas.crend(); ++i) {
        QWidget *w = *i;
        if (w == m_principal.get() || !w->isVisible() || w->windowType() == Qt::Popup)
            continue;
        w->close();
    }
    m_splash.reset();
    if (m_principal)
        m_principal->hide();
}

void Aplicacion::SalidaPrograma()
{
    if (m_terminado)
        return;
    m_saliendo = true;
    if (m_principal) {
        m_principal->TemporizadorTick().stop();
        m_principal->CierraSuperficies();
        if (m_arrancado)
            m_principal->GuardaGeometria(m_config);
    }
    m_ayuda.Cierra();
    CierraVentanas();
    // A call the meter dialed itself is not left up after the program.
    m_motorRAS->Termina(m_medidor && m_medidor->HandleMarcado() != 0);
    if (m_config.ClaveRaiz != 0) {
        bool guardada = true;
        if (m_config.GuardarConfiguracionAlSalir) {
            GanchosGrabacion ganchos;
            ganchos.DatosTarifas = [this](KeyValueStore::Key k) { return m_tarifas->GrabaDatosTarifas(k); };
            ganchos.ConexionUltima = [this](KeyValueStore::Key k) { return m_conexiones->GrabaConexionUltima(k); };
            guardada = GrabaConfiguracion(m_config, m_store, ganchos);
        } else {
            guardada = GrabaSoloNoGuardar(m_config, m_store);
        }
        // Said on the error output too: at the end of the desktop session
        // no box is shown.
        if (!guardada) {
            const QString texto = TextoConfiguracionSinGuardar(m_store.UltimoError());
            std::fprintf(stderr, "telvora32: %s\n", qPrintable(texto));
            Prompter::Mensaje m;
            m.texto = texto;
            m.icono = Prompter::IconoExclamacion;
            m_prompter.Pregunta(m);
        }
    }
    m_terminado = true;
    Termina(0);
}

void Aplicacion::Termina(int codigo)
{
    if (AlTerminar)
        AlTerminar(codigo);
    else
        QCoreApplication::exit(codigo);
}
