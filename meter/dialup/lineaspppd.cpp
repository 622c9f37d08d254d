/*
 * Turns the text that pppd and chat print into a dial state, and the way pppd ends into an error
 * code with its text. Lee takes the lines one at a time, in the order printed, and moves the state
 * through Pasa; what went wrong is only noted as a hint. When pppd has ended, CodigoSalidaPppd
 * combines its exit status with that hint and with whether the link was ever up, and
 * TextoErrorPppd words the result. One LecturaPppd serves one dial, since nothing here resets its
 * fields.
 */
#include "dialup/lineaspppd.h"

#include "platform/dialupservice.h"

#include <QRegularExpression>

using namespace CodigoPppd;

// Accepts a state only if it is higher than the current one, so a late or repeated line cannot
// take the dial back: at 5, Pasa(4) returns false and changes nothing. The second test matters for
// EstadoDesconectado, which gets past the first and would otherwise count as a change each time.
bool LecturaPppd::Pasa(quint32 estado)
{
    if (estado <= m_estado && estado != DialUpService::EstadoDesconectado)
        return false;
    if (estado == m_estado)
        return false;
    m_estado = estado;
    return true;
}

// Tries the patterns in order and stops at the first that fits. True means only that the state
// moved: a hint, an interface name or the byte counts are stored with false returned, so a caller
// must not skip the getters on false.
bool LecturaPppd::Lee(const QString &bruta)
{
    const QString linea = bruta.trimmed();
    if (linea.isEmpty())
        return false;

    // chat, run by pppd as the connect script with -v -s.
    static const QRegularExpression envio(QStringLiteral("^send \\((AT.*)\\)$"));
    if (const auto m = envio.match(linea); m.hasMatch()) {
        // Upper-cased so that ATdt5551234 counts as a dial just as ATDT5551234 does. Any other
        // command, such as ATZ, only leads to state 1.
        const QString orden = m.captured(1).toUpper();
        if (orden.startsWith(QLatin1String("ATD"))) {
            m_marcado = true;
            return Pasa(2);
        }
        return Pasa(1);
    }
    // CONNECT must start the line or follow a carriage return, which chat prints as ^M, so chat's
    // own "expect (CONNECT)" is not taken for the modem's answer. "CONNECT 57600" gives the speed
    // 57600, a bare CONNECT an empty one.
    static const QRegularExpression connect(QStringLiteral("^(?:.*\\^M)?CONNECT(?:\\s+(\\S+))?"));
    if (const auto m = connect.match(linea); m.hasMatch() && m_marcado) {
        m_respuesta = true;
        m_velocidad = m.captured(1);
        return Pasa(3);
    }
    static const struct {
        const char *texto;
        quint32 codigo;
    } fallos[] = {
        {"BUSY", LineaOcupada},
        {"NO DIALTONE", SinTono},
        {"NO DIAL TONE", SinTono},
        {"NO ANSWER", SinRespuesta},
        {"NO CARRIER", SinPortadora},
        {"ERROR", ErrorModem},
    };
    // Each text is matched in three forms: BUSY alone, a line ending in ^MBUSY, and Failed (BUSY).
    // The state stays put; the code waits in m_pista for CodigoSalidaPppd.
    for (const auto &f : fallos) {
        const QLatin1String t(f.texto);
        if (linea == t || linea.endsWith(QLatin1String("^M") + t) || linea == QStringLiteral("Failed (%1)").arg(t)) {
            m_pista = f.codigo;
            m_respuesta = true;
            return false;
        }
    }
    if (linea == QLatin1String("OK") || linea.endsWith(QLatin1String("^MOK")) || linea == QLatin1String("-- got it")) {
        m_respuesta = true;
        return false;
    }
    if (linea == QLatin1String("alarm") || linea.startsWith(QLatin1String("Failed (timeout"))) {
        // A modem that never answered, or a number that never connected.
        if (m_pista == 0)
            m_pista = m_marcado && m_respuesta ? SinRespuesta : ModemNoResponde;
        return false;
    }

    // pppd itself.
    if (linea == QLatin1String("Serial connection established."))
        return Pasa(4);
    static const QRegularExpression interfaz(QStringLiteral("^Using interface (\\S+)"));
    if (const auto m = interfaz.match(linea); m.hasMatch()) {
        m_interfaz = m.captured(1);
        return false;
    }
    static const QRegularExpression enlace(QStringLiteral("^Connect: (\\S+) <--> (\\S+)"));
    if (const auto m = enlace.match(linea); m.hasMatch()) {
        m_interfaz = m.captured(1);
        m_dispositivo = m.captured(2);
        const bool cambio = Pasa(4);
        // Pasa(5) stands on the left so that the short circuit cannot skip it. From state 3 this
        // one line takes the dial through 4 to 5.
        return Pasa(5) || cambio;
    }
    static const QRegularExpression autenticacion(QStringLiteral("^(?:PAP|CHAP|MS-CHAP\\S*|EAP) authentication (succeeded|failed)"));
    if (const auto m = autenticacion.match(linea); m.hasMatch()) {
        if (m.captured(1) == QLatin1String("succeeded"))
            return Pasa(14);
        m_pista = AutenticacionRechazada;
        return false;
    }
    static const QRegularExpression ip(QStringLiteral("^local\\s+IP address (\\S+)"));
    if (const auto m = ip.match(linea); m.hasMatch()) {
        m_ip = m.captured(1);
        // Never cleared, so that a later hangup can be told apart as a lost link rather than a
        // call cut before it was up.
        m_conectado = true;
        return Pasa(DialUpService::EstadoConectado);
    }
    if (linea.contains(QLatin1String(" is locked by pid "))) {
        m_pista = PuertoOcupado;
        return false;
    }
    if (linea.startsWith(QLatin1String("Failed to open "))) {
        m_pista = PuertoNoEncontrado;
        return false;
    }
    if (linea == QLatin1String("Modem hangup")) {
        m_pista = m_conectado ? ConexionPerdida : CorteRemoto;
        return false;
    }
    static const QRegularExpression trafico(QStringLiteral("^Sent (\\d+) bytes, received (\\d+) bytes\\.?$"));
    if (const auto m = trafico.match(linea); m.hasMatch()) {
        bool enviados = false, recibidos = false;
        const qint64 e = m.captured(1).toLongLong(&enviados);
        const qint64 r = m.captured(2).toLongLong(&recibidos);
        // toLongLong fails on a number that does not fit 64 bits. Then neither count changes, so
        // the two come from the same line.
        if (enviados && recibidos) {
            m_enviados = e;
            m_recibidos = r;
        }
        return false;
    }
    // A dial that never came up does not reach EstadoDesconectado here; its end shows in the exit
    // status.
    if (linea == QLatin1String("Connection terminated."))
        return m_conectado && Pasa(DialUpService::EstadoDesconectado);
    return false;
}

quint32 CodigoSalidaPppd(int salida, const LecturaPppd &l)
{
    // The hint counts only where the status alone is vague: 7 after a lock line gives 633 instead
    // of 615, and 8 after BUSY gives 676. The other listed statuses ignore it, so 19 gives 691
    // even if a "Modem hangup" line has since set the hint to 629.
    switch (salida) {
    case 0:
        return l.EstuvoConectado() ? 0 : ConexionCerrada;
    case 2:
        return EntradaIncorrecta;
    case 3:
        return SinPermiso;
    case 4:
        return SinPppNucleo;
    case 5:
        return CorteUsuario;
    case 6:
        return PuertoOcupado;
    case 7:
        return l.Pista() ? l.Pista() : PuertoNoEncontrado;
    case 8:
        // The connect script failed: what the modem said tells why.
        return l.Pista() ? l.Pista() : ModemNoResponde;
    case 10:
        return NegociacionFallida;
    case 19:
        return AutenticacionRechazada;
    case 16:
        return l.EstuvoConectado() ? ConexionPerdida : CorteRemoto;
    case 12:
    case 13:
    case 15:
        return ConexionPerdida;
    default:
        return l.Pista() ? l.Pista() : ConexionCerrada;
    }
}

QString TextoErrorPppd(quint32 codigo)
{
    // Codes of CodigoPppd and DialUpService share this switch, so their values must all differ for
    // it to compile.
    switch (codigo) {
    case DialUpService::Pendiente: return QStringLiteral("Hay una operación pendiente.");
    case DialUpService::BufferPequeno: return QStringLiteral("Hay demasiadas entradas o conexiones para la lista.");
    case PuertoNoEncontrado: return QStringLiteral("No se puede abrir el puerto del módem: el dispositivo no existe.");
    case DialUpService::EntradaNoEncontrada:
        return QStringLiteral("No se encuentra la entrada de la agenda telefónica (/etc/ppp/peers).");
    case SinDeposito:
        return QStringLiteral("No hay ningún depósito de contraseñas del escritorio que responda (Secret Service o "
                              "KWallet): la contraseña no se ha guardado.");
    case DepositoCancelado:
        return QStringLiteral("Ha cancelado la petición del depósito de contraseñas del escritorio, que sigue "
                              "bloqueado: la contraseña no se ha guardado. Para guardarla, vuelva a marcar con "
                              "«Guardar contraseña» y desbloquee el depósito cuando lo pida.");
    case EscrituraFallida: return QStringLiteral("No se ha podido escribir la entrada de la agenda telefónica.");
    case EntradaIncorrecta: return QStringLiteral("pppd no acepta las opciones de la entrada de la agenda telefónica.");
    case EntradaSinOpciones:
        return QStringLiteral("A la entrada le faltan las líneas «plugin passwordfd.so» y «linkname»: ábrala con "
                              "«Editar la Conexión» y guárdela de nuevo.");
    case ConexionCerrada: return QStringLiteral("La conexión se ha cerrado.");
    case CorteRemoto: return QStringLiteral("El equipo remoto ha cortado la conexión.");
    case ModemNoResponde: return QStringLiteral("El módem no responde.");
    case CorteUsuario: return QStringLiteral("La conexión se ha cortado a petición del usuario.");
    case ContrasenaLarga:
        return QStringLiteral("La contraseña es demasiado larga: pppd admite como mucho %1 bytes (cada letra "
                              "acentuada ocupa dos y el símbolo € tres). No se ha marcado.")
            .arg(LargoMaximoContrasena);
    case PuertoOcupado: return QStringLiteral("El puerto del módem está en uso por otro programa.");
    case SinPermiso:
        return QStringLiteral("No tiene permiso para usar pppd: su usuario debe pertenecer al grupo dip "
                              "(sudo adduser USUARIO dip, y volver a iniciar la sesión).");
    case ErrorModem: return QStringLiteral("El módem ha respondido con un error.");
    case ConexionPerdida: return QStringLiteral("Se ha perdido la conexión.");
    case LineaOcupada: return QStringLiteral("La línea está ocupada.");
    case SinRespuesta: return QStringLiteral("El número marcado no responde.");
    case SinPortadora: return QStringLiteral("No se detecta la portadora del módem remoto.");
    case SinTono: return QStringLiteral("No hay tono de marcar.");
    case AutenticacionRechazada:
        return QStringLiteral("Acceso denegado: el nombre de usuario o la contraseña no son válidos.");
    case SinPppNucleo: return QStringLiteral("El núcleo de este sistema no admite PPP.");
    case NegociacionFallida: return QStringLiteral("El equipo remoto no ha completado la negociación PPP.");
    case ProtocoloNoConfigurado: return QStringLiteral("El protocolo no está configurado en esta conexión.");
    default: return {};
    }
}
