/*
 * Keeps snapshots of the phonebook and of the active links, both read from a DialUpService, and
 * turns the service's return codes into errors that can be shown. Count() on either collection
 * asks the service again and replaces the snapshot; indices refer to the latest one. Codes go to
 * the shared RASError, while failed operations also leave a FalloRAS in the engine through
 * Falla(). That failure waits there until MuestraErrorRAS() reports it or a later one replaces it.
 * Dialing takes two steps: Marca() starts the call, and TrasMarcar() finds its connection once the
 * progress is over.
 */
#include "dialup/rasengine.h"

#include "base/textos.h"
#include "platform/prompter.h"

#include <QSet>

// --- RASError -----------------------------------------------------------------

QString RASError::fcnRASErrorString() const
{
    if (m_numero == 0)
        return {};
    // Codes from 600 up are worded by the service, so 676 is looked up there, while a lower code
    // gets one of the fixed texts below.
    if (m_numero >= 600) {
        const QString t = m_servicio.ErrorString(m_numero);
        return t.isEmpty() ? QStringLiteral("Call To RasGetErrorString Failed. Error Retrieving The Error String!!!") : t;
    }
    if (m_numero == DialUpService::NoSoportado)
        return QStringLiteral("Function Is Not Supported On This Version of Windows.");
    return QStringLiteral("Error No esperado (%1). Compurebe el estado de modem.").arg(m_numero);
}

void RASError::Clear()
{
    m_numero = 0;
    m_texto.clear();
}

void RASError::Fija(quint32 codigo)
{
    // The number has to be set first, since fcnRASErrorString() builds the text from m_numero.
    m_numero = codigo;
    m_texto = fcnRASErrorString();
}

// --- RASEngine -----------------------------------------------------------------

RASEngine::RASEngine(DialUpService &servicio)
    : m_servicio(servicio)
    , m_error(servicio)
    , m_entradas(*this)
    , m_conexiones(*this)
{
}

// Returns false so that callers can fail and report in one statement. Code 676 is stored as 676 in
// RASError and as 0x800402A4 in the failure.
bool RASEngine::Falla(quint32 codigo, const QString &origen)
{
    m_error.Fija(codigo);
    m_fallo = FalloRAS{BaseErrorRAS + codigo, origen, QStringLiteral("RAS Failure")};
    return false;
}

void RASEngine::Termina(bool marcadoPorElMedidor)
{
    if (!marcadoPorElMedidor)
        return;
    // Each hang-up is followed by a fresh list. A link whose hang-up was
    // accepted may stay listed until its pppd has ended, which only the
    // event loop sees: each link is hung up once, and the program end
    // never waits on it.
    QSet<DialUpService::Handle> colgadas;
    // The search restarts from the first link on each pass because every hang-up rereads the list
    // and may shift the indices. With links 7 and 8, the first pass hangs up 7; if 7 is still
    // listed afterwards it is skipped and 8 is taken; the third pass finds nothing new and ends.
    for (;;) {
        int siguiente = -1;
        const int n = m_conexiones.Count();
        for (int i = 0; i < n && siguiente < 0; ++i)
            if (!colgadas.contains(m_conexiones.Item(i).hRasConn))
                siguiente = i;
        if (siguiente < 0)
            break;
        // The handle is noted before the removal, which replaces the list this index refers to.
        colgadas.insert(m_conexiones.Item(siguiente).hRasConn);
        if (!m_conexiones.RemoveConnection(siguiente))
            break;
    }
    // A failure of the last hang-up is dropped here and not left for MuestraErrorRAS().
    m_fallo.reset();
}

// --- PhoneEntries -----------------------------------------------------------------

void PhoneEntry::lee()
{
    if (m_leido)
        return;
    // Set before the call, so a failed read counts as read too: later getters return the
    // placeholders without asking the service again.
    m_leido = true;
    const quint32 r = m_motor->Servicio().GetEntryDialParams(m_nombre, m_parametros);
    if (r == 0)
        return;
    const QString no = TextoRecurso(5013);
    m_parametros.usuario = m_parametros.contrasena = m_parametros.telefono = m_parametros.devolucion
        = m_parametros.dominio = no;
    m_parametros.contrasenaGuardada = false;
    // An unsupported query still fills in the placeholders but leaves the last error untouched.
    if (r != DialUpService::NoSoportado)
        m_motor->Error().Fija(r);
}

QString PhoneEntry::UserName()
{
    lee();
    return m_parametros.usuario;
}

QString PhoneEntry::Password()
{
    lee();
    // Text comes back only for a saved password or for the placeholder of a failed read; otherwise
    // the result is empty.
    return m_parametros.contrasenaGuardada || m_parametros.contrasena == TextoRecurso(5013) ? m_parametros.contrasena
                                                                                           : QString();
}

bool PhoneEntry::ContrasenaGuardada()
{
    lee();
    return m_parametros.contrasenaGuardada;
}

qint16 PhoneEntries::Count()
{
    QStringList nombres;
    const quint32 r = m_motor.Servicio().EnumEntries(nombres, Capacidad);
    // Too many entries is not treated as a failure: the old collection and its size stand.
    if (r == DialUpService::BufferPequeno)
        return qint16(m_items.size());
    if (r != 0) {
        m_motor.Falla(r, QStringLiteral("PhoneEntries Count Failed"));
        return -1;
    }
    // The new list is built aside because the old one is still searched for data already read.
    // Matching is by name, so an entry that moves from position 2 to 0 keeps its data and gets the
    // new index. References obtained from Item() do not survive the assignment below.
    QList<PhoneEntry> items;
    items.reserve(nombres.size());
    for (qsizetype i = 0; i < nombres.size(); ++i) {
        PhoneEntry e;
        e.m_motor = &m_motor;
        e.m_nombre = nombres[i];
        e.m_indice = qint16(i);
        // Keep what was read of an entry that is still there.
        for (const PhoneEntry &antes : std::as_const(m_items))
            if (antes.m_nombre == e.m_nombre && antes.m_leido) {
                e.m_leido = true;
                e.m_parametros = antes.m_parametros;
            }
        items.append(e);
    }
    m_items = items;
    return qint16(m_items.size());
}

qint16 PhoneEntries::BuscaEntrada(const QString &nombre)
{
    // When the refresh fails, n is -1, the loop does not run and the result is -1 as for an
    // unknown name; only the engine's failure tells them apart.
    const qint16 n = Count();
    for (qint16 i = 0; i < n; ++i)
        if (m_items[i].EntryName() == nombre)
            return i;
    return -1;
}

QStringList PhoneEntries::ListaEntradas()
{
    QStringList nombres;
    const qint16 n = Count();
    for (qint16 i = 0; i < n; ++i)
        nombres << m_items[i].EntryName();
    return nombres;
}

bool PhoneEntries::GuardaDatos(int indice, const QString &usuario, const QString &contrasena)
{
    // The index is checked against the last refresh; nothing is reread here.
    if (indice < 0 || indice >= m_items.size())
        return m_motor.Falla(DialUpService::EntradaNoEncontrada, QStringLiteral("Password Set Failed"));
    PhoneEntry &e = m_items[indice];
    DialUpService::ParametrosEntrada p;
    p.entrada = e.m_nombre;
    p.usuario = usuario;
    p.contrasena = contrasena;
    const quint32 r = m_motor.Servicio().SetEntryDialParams(p, false);
    if (r != 0)
        return m_motor.Falla(r, QStringLiteral("Password Set Failed"));
    // The cached entry takes the saved values, so UserName() and Password() return them without
    // another read. The flag is needed for Password() to hand the text out.
    e.m_leido = true;
    e.m_parametros = p;
    e.m_parametros.contrasenaGuardada = true;
    return true;
}

// --- Connections -----------------------------------------------------------------------

bool Connections::refresca(const QString &origen)
{
    DialUpService &s = m_motor.Servicio();
    const QList<DialUpService::Conexion> activas = s.EnumConnections();
    // Above the capacity the previous list stays in place and the call still succeeds.
    if (activas.size() > Capacidad)
        return true;
    const QString no = TextoRecurso(5013);
    QList<Connection> items;
    items.reserve(activas.size());
    for (qsizetype i = 0; i < activas.size(); ++i) {
        Connection c;
        c.hRasConn = activas[i].handle;
        c.EntryName = activas[i].nombre;
        c.Index = qint16(i);
        DialUpService::EstadoConexion e;
        if (const quint32 r = s.GetConnectStatus(c.hRasConn, e); r == 0) {
            c.State = e.estado;
            c.DeviceName = e.dispositivo;
            c.DeviceType = e.tipoDispositivo;
        } else {
            c.DeviceName = c.DeviceType = no;
            // A link whose status cannot be read stays listed, with State 0 and placeholder device
            // texts; the code goes to RASError without raising a failure.
            m_motor.Error().Fija(r);
        }
        DialUpService::Proyecciones p;
        const quint32 rp = s.GetProjectionInfo(c.hRasConn, p);
        // A failed call outranks the error of a single protocol. With rp 0, errorIpx 0 and errorIp
        // nonzero, the IPX address is kept, the IP address becomes the placeholder and errorIp is
        // stored as the last error.
        const auto parte = [&](quint32 error, const QString &valor) {
            const quint32 codigo = rp != 0 ? rp : error;
            if (codigo != 0)
                m_motor.Error().Fija(codigo);
            return codigo == 0 ? valor : no;
        };
        // LANA keeps its value only if the call, errorAmb and errorNbf are all 0; the check after
        // WorkstationName covers the last of these.
        c.LANA = rp == 0 && p.errorAmb == 0 ? p.lana : 0;
        c.WorkstationName = parte(p.errorNbf, p.estacion);
        if (rp != 0 || p.errorNbf != 0)
            c.LANA = 0;
        c.IPXAddress = parte(p.errorIpx, p.direccionIpx);
        c.IPAddress = parte(p.errorIp, p.direccionIp);
        c.Velocidad = s.Velocidad(c.hRasConn);
        items.append(c);
    }
    Q_UNUSED(origen);
    m_items = items;
    return true;
}

qint16 Connections::Count()
{
    refresca(QStringLiteral("Connections.Count Failure"));
    return qint16(m_items.size());
}

bool Connections::Marca(const DialUpService::Marcado &m, DialUpService::Handle &h)
{
    DialUpService &s = m_motor.Servicio();
    const quint32 r = s.Dial(m, h);
    if (r == 0)
        return true;
    // A refused dial may still have handed out a handle, which must be released. The result of
    // that hang-up is ignored so that the dial's own code is the one reported. Since h is read
    // here, pass it in as 0.
    if (h != 0)
        s.HangUp(h);
    return m_motor.Falla(r, QStringLiteral("Connections AddConnection Failed"));
}

std::optional<Connection> Connections::TrasMarcar(DialUpService::Handle h)
{
    refresca(QStringLiteral("Connections AddConnection Failed"));
    for (const Connection &c : std::as_const(m_items))
        if (c.hRasConn == h)
            return c;
    // The link may have gone by the time of the refresh; that gives an empty result and raises no
    // failure.
    return std::nullopt;
}

bool Connections::RemoveConnection(int indice)
{
    // An index out of range becomes handle 0, and the service's answer to it decides whether this
    // fails.
    const DialUpService::Handle h = indice >= 0 && indice < m_items.size() ? m_items[indice].hRasConn : 0;
    const quint32 r = m_motor.Servicio().HangUp(h);
    if (r != 0)
        return m_motor.Falla(r, QStringLiteral("Connections RemoveConnection Failed"));
    return refresca(QStringLiteral("Connections RemoveConnection Failed"));
}

// --- The error reporter ---------------------------------------------------------------

void MuestraErrorRAS(RASEngine &motor, Prompter &prompter)
{
    if (!motor.FalloActual())
        return;
    // Copied, because OlvidaFallo() below empties the engine's own.
    const FalloRAS f = *motor.FalloActual();
    RASError &error = motor.Error();
    Prompter::Mensaje m;
    m.icono = Prompter::IconoCritico;
    // Unsigned subtraction wraps for numbers below the base, which is why the tests on codigo also
    // require f.numero to reach it.
    const quint32 codigo = f.numero - BaseErrorRAS;
    const bool delServicio = f.numero >= BaseErrorRAS && ((codigo >= 600 && codigo <= 750) || codigo == 120);
    bool limpia = false;
    if (delServicio || (f.numero >= BaseErrorRAS && codigo == DialUpService::HandleInvalido)) {
        // Text and number come from RASError here, not from the failure, so this is the one branch
        // that clears RASError afterwards.
        m.texto = error.Description();
        if (codigo == DialUpService::HandleInvalido)
            m.texto += QStringLiteral("\r\nEste error se produce frecuentemente como consecuencia de una Conexion no "
                                      "valida\r\nActualice las Conexiones y pruebe de nuevo si es necesario");
        m.titulo = QStringLiteral("Error: %1").arg(error.ErrorNumber());
        limpia = true;
    } else if (f.numero == BaseErrorRAS + 1911) {
        m.texto = QStringLiteral("El Acceso telefonico a redes no esta configurado adecuadamente");
        m.titulo = QStringLiteral("Error: 1911");
    } else if (f.numero == BaseErrorRAS + 1912) {
        m.texto = QStringLiteral("No se puede determinar la version de Windows");
        m.titulo = QStringLiteral("Error: 1912");
    } else if (f.numero == BaseErrorRAS + 1913) {
        m.texto = QStringLiteral("El Acceso telefonico a redes no se ha desinicializado adecuadamente");
        m.titulo = QStringLiteral("Error: 1913");
    } else {
        // Failures raised through FallaPropio() and service codes not matched above show their own
        // description and the whole number, base included.
        m.texto = f.descripcion;
        m.titulo = QStringLiteral("Error: %1").arg(f.numero);
    }
    // Both are cleared before the message goes up, so a failure raised while Pregunta() runs is
    // kept for the next report.
    motor.OlvidaFallo();
    if (limpia)
        error.Clear();
    prompter.Pregunta(m);
}
