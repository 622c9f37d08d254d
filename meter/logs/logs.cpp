#include "logs/logs.h"

#include "base/periodos.h"
#include "logs/cp1252.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "tariffs/calculo.h"
#include "base/configuracion.h"
#include "base/formato.h"
#include "base/textos.h"

#include <algorithm>
#include <limits>

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int LineasCabecera = 9;
constexpr int Ancho = ArchivoLog::LargoTexto;

/// The program's version as the title line shows it.
const QString VersionPrograma = QStringLiteral("2.0");

/// \a texto left-aligned in exactly \a ancho characters of the log's code
/// page (a character outside it, a surrogate pair included, takes one).
QString Campo(const QString &texto, int ancho)
{
    return DeCp1252(ACp1252(texto)).leftJustified(ancho, u' ', true);
}

/// \a texto right-aligned in exactly \a ancho characters; a longer text
/// keeps its first characters, so the record keeps its width.
QString CampoDerecha(const QString &texto, int ancho)
{
    return AlineaDerecha(texto, ancho).left(ancho);
}

/// \a linea with columns \a columna (from 1) onward, \a ancho of them,
/// replaced by \a valor; the rest of the line is kept.
QString Sobrescribe(const QString &linea, int columna, int ancho, const QString &valor)
{
    QString resultado = Campo(linea, Ancho);
    resultado.replace(columna - 1, ancho, CampoDerecha(valor, ancho));
    return resultado;
}

QString FechaLog(const QDate &fecha)
{
    // The locale's date separator; a locale that writes its dates with
    // month names and blanks gets the usual "/".
    QChar separador = SondeaLocale().SeparadorFecha;
    if (separador.isNull() || separador.isSpace())
        separador = u'/';
    return fecha.toString(QStringLiteral("dd%1MM%1yyyy").arg(separador));
}

/// A header number: digits with the grouping marks of any locale.
bool LeeNumeroCabecera(const QString &campo, qint64 &valor)
{
    QString t = campo.trimmed();
    for (const char16_t marca : { u'.', u',', u'\'', u' ', u'\u00A0' })
        t.remove(marca);
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || t.isEmpty() || t.startsWith(u'+'))
        return false;
    valor = n;
    return true;
}

/// The message of a log that cannot be written.
QString TextoErrorGrabacion(const ArchivoLog &a)
{
    return QStringLiteral("Se ha producido un Error al intentar grabar en el Archivo Log \r\n(") + a.Error()
        + u')';
}

} // namespace

// --- Lines ------------------------------------------------------------------

QString LineaLlamada(const Conexion &actual, const DatosLlamada &llamada, double importe)
{
    const QString nombre = actual.TipoConexion == TipoVoz ? actual.NumeroTelefono : actual.Nombre;
    const QString hora = QStringLiteral("HH:mm:ss");
    return Campo(nombre, 12) + Campo(actual.Tarifa, 14) + Campo(FechaLog(llamada.InicioLlamada.date()), 11)
        + Campo(llamada.InicioLlamada.time().toString(hora), 9)
        + Campo(llamada.FinLlamada.time().toString(hora), 9) + Campo(FormatoReloj(llamada.DuracionLlamada), 8)
        + CampoDerecha(FormatoNumero(llamada.PasosLlamada, QStringLiteral("##,##0")), 6)
        + CampoDerecha(FormatoNumero(importe, QStringLiteral("###,##0.00")), 10);
}

QString ActualizaLineaPasos(const QString &linea, qint64 pasos, const Conexion &registro)
{
    qint64 total = 0;
    if (LeeNumeroCabecera(Campo(linea, Ancho).mid(23, 11), total))
        total += pasos;
    else
        total = pasos;
    QDate fin = FinPeriodo(registro);
    if (!fin.isValid())
        fin = registro.PeriodoInicio.date();
    QString resultado
        = Sobrescribe(linea, 24, 11, FormatoNumero(double(total), QStringLiteral("###,###,##0")));
    resultado = Sobrescribe(resultado, 57, 10, FechaLog(registro.PeriodoInicio.date()));
    return Sobrescribe(resultado, 70, 10, FechaLog(fin.addDays(-1)));
}

QString ActualizaLineaLlamadas(const QString &linea, const Conexion &registro)
{
    return Sobrescribe(linea, 26, 9, FormatoNumero(registro.NumeroLlamadas, QStringLiteral("#,###,##0")));
}

QString ActualizaLineaTiempo(const QString &linea, const Conexion &registro)
{
    return Sobrescribe(linea, 24, 11, FormatoHorasLog(registro.TiempoAcumulado));
}

QString ActualizaLineaGasto(const QString &linea, const Conexion &registro)
{
    return Sobrescribe(linea, 23, 12, FormatoNumero(registro.Gasto, QStringLiteral("#,###,##0.00")));
}

QStringList CabeceraNueva(const Conexion &registro, const QString &usuario)
{
    // A new log starts from nothing: its totals are zero, its period that of the record.
    Conexion vacio = registro;
    vacio.NumeroLlamadas = 0;
    vacio.TiempoAcumulado = 0;
    vacio.Gasto = 0;
    const QString raya(Ancho, u'-');
    return {
        TextoRecurso(801, { QStringLiteral("|1"), VersionPrograma }),
        TextoRecurso(802, { QStringLiteral("|1"), usuario }),
        ActualizaLineaPasos(TextoRecurso(803), 0, vacio),
        ActualizaLineaLlamadas(TextoRecurso(804), vacio),
        ActualizaLineaTiempo(TextoRecurso(805), vacio),
        ActualizaLineaGasto(TextoRecurso(806), vacio),
        raya,
        TextoRecurso(807),
        raya,
    };
}

QString NombreUsuarioSistema()
{
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("LOGNAME", qEnvironmentVariable("USER"));
}

// --- The writer ---------------------------------------------------------------

Logs::Logs(const Conexion &totalPeriodo, const Conexion &conexionActual, const Configuracion &config,
    Prompter &prompter, const Clock &clock)
    : NombreUsuario(NombreUsuarioSistema())
    , m_periodo(totalPeriodo)
    , m_actual(conexionActual)
    , m_config(config)
    , m_prompter(prompter)
    , m_clock(clock)
{
}

Logs::~Logs()
{
    CierraLogs();
}

bool Logs::Reintenta(const QString &texto)
{
    Prompter::Mensaje m;
    m.texto = texto;
    m.botones = Prompter::BotonesAbortRetryIgnore;
    m.icono = Prompter::IconoCritico;
    m.botonPorDefecto = 2;
    return m_prompter.Pregunta(m) == Prompter::Retry;
}

bool Logs::ConReintento(const std::function<bool()> &paso, const std::function<QString()> &mensaje)
{
    while (!paso())
        if (!Reintenta(mensaje()))
            return false;
    return true;
}

std::unique_ptr<ArchivoLog> Logs::AbreLog(const QString &ruta, const Conexion &registro)
{
    if (ruta.isEmpty())
        return nullptr;
    auto archivo = std::make_unique<ArchivoLog>(ruta);
    const auto mensaje = [&archivo] {
        return QStringLiteral("Se ha producido un Error al intentar abrir en el Archivo Log ")
            + archivo->Ruta() + QStringLiteral("\r\n(") + archivo->Error() + u')';
    };
    // Without its folder or its file there is nothing to write into.
    if (!ConReintento([&] { return archivo->CreaCarpeta(); }, mensaje)
        || !ConReintento([&] { return archivo->Abre(); }, mensaje))
        return nullptr;

    // A new or empty file gets the header; a file cut short inside the
    // header gets the lines it lacks, so a call line never lands in it.
    const int completos = archivo->Registros();
    if (completos < LineasCabecera) {
        const QStringList cabecera = CabeceraNueva(registro, NombreUsuario);
        for (int n = completos + 1; n <= LineasCabecera; ++n)
            ConReintento([&] { return archivo->GrabaRegistro(n, cabecera.at(n - 1)); }, mensaje);
    }
    return archivo;
}

void Logs::Abre(Abierto &log, const Conexion &registro)
{
    log = {};
    log.archivo = AbreLog(registro.FicheroLog, registro);
    if (log.archivo)
        log.linea = log.archivo->Registros() + 1;
}

bool Logs::AbreLogs()
{
    CierraLogs();
    Abre(m_logPeriodo, m_periodo);
    Abre(m_logConexion, m_actual);
    return m_logPeriodo.archivo && m_logConexion.archivo;
}

void Logs::EscribeLineaLog(bool final)
{
    EscribeLineaLog(final, Llamada ? Llamada() : DatosLlamada {});
}

void Logs::EscribeLineaLog(bool final, const DatosLlamada &llamada)
{
    DatosLlamada datos = llamada;
    if (!final) {
        // The call so far: a line left by a call that never ended shows how
        // long it had run.
        datos.FinLlamada = m_clock.now();
        const qint64 ms = datos.InicioLlamada.isValid() ? datos.InicioLlamada.msecsTo(datos.FinLlamada) : 0;
        datos.DuracionLlamada = qint32(std::clamp<qint64>(ms, 0, std::numeric_limits<qint32>::max()));
    }
    const float importe = ImportePasos(datos.PasosLlamada, m_config.PrecioPaso, m_config.FactorIVA);
    const QString linea = LineaLlamada(m_actual, datos, importe);
    Escribe(m_logPeriodo, m_periodo, final, linea, datos.PasosLlamada);
    Escribe(m_logConexion, m_actual, final, linea, datos.PasosLlamada);
}

void Logs::Escribe(Abierto &log, const Conexion &registro, bool final, const QString &linea, qint64 pasos)
{
    if (!log.archivo)
        return;
    ArchivoLog &a = *log.archivo;
    const auto mensaje = [&a] { return TextoErrorGrabacion(a); };
    const auto actualiza = [&](int numero, const std::function<QString(const QString &)> &nueva) {
        ConReintento(
            [&] {
                QString texto;
                return a.LeeRegistro(numero, texto) && a.GrabaRegistro(numero, nueva(texto));
            },
            mensaje);
    };

    if (final) {
        ConReintento(
            [&] {
                return a.GrabaRegistro(2, TextoRecurso(802, { QStringLiteral("|1"), NombreUsuario }));
            },
            mensaje);
        actualiza(3, [&](const QString &t) { return ActualizaLineaPasos(t, pasos, registro); });
        actualiza(4, [&](const QString &t) { return ActualizaLineaLlamadas(t, registro); });
        actualiza(5, [&](const QString &t) { return ActualizaLineaTiempo(t, registro); });
        actualiza(6, [&](const QString &t) { return ActualizaLineaGasto(t, registro); });
    }
    ConReintento([&] { return a.GrabaRegistro(log.linea, linea); }, mensaje);
}

void Logs::CierraLogs()
{
    for (Abierto *log : { &m_logPeriodo, &m_logConexion }) {
        if (log->archivo)
            log->archivo->Cierra();
        *log = {};
    }
}

PosicionLog Logs::Posicion(Abierto &log)
{
    PosicionLog p;
    if (!log.archivo)
        return p;
    p.Linea = log.linea;
    log.archivo->LeeRegistro(3, p.CabeceraPasos);
    return p;
}

PosicionLog Logs::PosicionPeriodo()
{
    return Posicion(m_logPeriodo);
}

PosicionLog Logs::PosicionConexion()
{
    return Posicion(m_logConexion);
}

void Logs::Reabre(Abierto &log, const Conexion &registro, const PosicionLog &posicion, const QString &linea)
{
    Abre(log, registro);
    if (!log.archivo || posicion.Linea <= LineasCabecera || posicion.Linea > log.linea)
        return;
    ArchivoLog &a = *log.archivo;
    if (posicion.Linea < log.linea) {
        // The same call: the same name, start date and start time; the
        // tariff, the end and the figures may differ.
        QString texto;
        if (!a.LeeRegistro(posicion.Linea, texto) || texto.left(12) != linea.left(12)
            || texto.mid(26, 20) != linea.mid(26, 20))
            return;
    }
    log.linea = posicion.Linea;
    if (posicion.CabeceraPasos.isEmpty())
        return;
    ConReintento(
        [&] { return a.GrabaRegistro(3, posicion.CabeceraPasos); }, [&a] { return TextoErrorGrabacion(a); });
}

bool Logs::ReabreLogs(const PosicionLog &periodo, const PosicionLog &conexion, const DatosLlamada &llamada)
{
    CierraLogs();
    const QString linea = LineaLlamada(m_actual, llamada, 0);
    Reabre(m_logPeriodo, m_periodo, periodo, linea);
    Reabre(m_logConexion, m_actual, conexion, linea);
    return m_logPeriodo.archivo && m_logConexion.archivo;
}

int Logs::LineaPeriodo() const
{
    return m_logPeriodo.archivo ? m_logPeriodo.linea : 0;
}

int Logs::LineaConexion() const
{
    return m_logConexion.archivo ? m_logConexion.linea : 0;
}
