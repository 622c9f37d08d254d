#pragma once

#include "connections/limitegasto.h"
#include "platform/dialupservice.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <array>

class Clock;
class Medidor;
class RegistroConexiones;
class SoundPlayer;
struct Conexion;
struct Configuracion;

/**
 * \brief Guards the call in progress: the budgets of its connection and of
 * "Periodo Actual", and the idle dial-up link that would run into a step it
 * will not use.
 *
 * It follows the metering engine (call started, each tick of the call,
 * call ended) and changes nothing of the metering: it reads the stored
 * totals as the engine keeps them and asks the tariff calculator what the
 * call would cost were it to go on SegundosAnticipo seconds. So a warning
 * comes before the step that crosses a share or a limit, not after it,
 * and a hang-up at a limit, once its countdown has run, lands before that
 * step too.
 *
 * - At the chosen share of a limit (money or time) and again at the limit
 *   the user is warned once each per call (aviso(), and the budget's sound).
 * - At a limit, when the budget says so and the call is on a dial-up
 *   connection, a countdown of SegundosCuentaAtras seconds starts
 *   (cuentaAtras() every second); CancelaCuentaAtras() stops it, else the
 *   link is hung up through the engine, which logs the call as any other.
 *   Voice, fax and BBS calls are only warned.
 * - With "Colgar antes del siguiente paso si la línea está inactiva" on a
 *   dial-up connection, when the link's interface has moved no byte for
 *   the chosen seconds, the link is hung up the chosen seconds before the
 *   next step falls due. The counters are read from
 *   CarpetaRed/<interface>/statistics/{rx,tx}_bytes.
 * - restanteCambiado() says what is left of the tightest budget, for the
 *   status bar, the floating bar and the tray.
 *
 * Warnings never wait for the user: the windows show them as a
 * notification.
 */
class Presupuestos : public QObject
{
    Q_OBJECT
public:
    struct Entorno {
        Medidor &medidor;
        RegistroConexiones &conexiones;
        KeyValueStore &store;
        const Configuracion &config;
        const Clock &clock;
        SoundPlayer &sonido;
        DialUpService &ras;
    };

    /// How long the user has to keep a link the budget would hang up.
    static constexpr int SegundosCuentaAtras = 30;
    /// How far ahead the budgets look: the countdown and a margin.
    static constexpr int SegundosAnticipo = SegundosCuentaAtras + 5;

    explicit Presupuestos(const Entorno &entorno, QObject *parent = nullptr);

    /// Where the network interfaces keep their counters.
    QString CarpetaRed = QStringLiteral("/sys/class/net");

    /// The user keeps the link: the countdown stops, the call goes on.
    void CancelaCuentaAtras();
    bool CuentaAtrasEnMarcha() const { return m_cuentaAtras; }
    /// What is left of the budgets, as last said; empty without a budget.
    const QString &TextoRestante() const { return m_restante; }
    /// The bytes the link's interface had moved (sent, received) at the
    /// last tick of the call; -1 while they could not be read.
    qint64 BytesEnviados() const { return m_enviados; }
    qint64 BytesRecibidos() const { return m_recibidos; }

Q_SIGNALS:
    /// A warning the user sees without being stopped.
    void aviso(const QString &titulo, const QString &texto);
    /// The hang-up countdown: \a segundos left, and what it is about.
    void cuentaAtras(int segundos, const QString &texto);
    /// The countdown is over: cancelled, run out, or the call ended.
    void cuentaAtrasTerminada();
    /// What is left of the budgets changed (empty: no budget).
    void restanteCambiado(const QString &texto);

private:
    struct Vigilado {
        QString rotulo;
        LimitesConexion p;
        const Conexion *registro = nullptr;
        bool avisoParte = false;
        bool avisoLimite = false;
    };

    void Inicia();
    void Revisa();
    void Termina();
    void RevisaPresupuestos();
    void RevisaCuentaAtras();
    void RevisaInactividad();
    bool EsLlamadaRAS() const;
    void Avisa(const Vigilado &v, const QString &texto);
    void Restante();
    /// The interface of the call's link; empty while none is known.
    QString Interfaz();

    Medidor &m_medidor;
    RegistroConexiones &m_conexiones;
    KeyValueStore &m_store;
    const Configuracion &m_config;
    const Clock &m_clock;
    SoundPlayer &m_sonido;
    DialUpService &m_ras;

    std::array<Vigilado, 2> m_vigilados;
    bool m_enLlamada = false;
    bool m_cuentaAtras = false;
    quint32 m_tickFinCuenta = 0;
    int m_segundosMostrados = -1;
    QString m_textoCuenta;
    QString m_restante;

    // The idle watch of the call's link.
    LimitesConexion m_propio;
    QString m_interfaz;
    qint64 m_enviados = -1;
    qint64 m_recibidos = -1;
    quint32 m_tickMovido = 0;
    bool m_colgada = false;
};
