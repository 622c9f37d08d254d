/*
 * Keeps a call's elapsed time as a start tick and a millisecond count, and writes it to a surface
 * when its text changes. Inicializar() moves the start tick back by the time already elapsed;
 * Refresh() derives the count from it while the clock runs, then draws. Switching the clock on
 * leaves the start tick alone, so without a new Inicializar() the time spent stopped counts too.
 */
#include "metering/reloj.h"

#include "platform/clock.h"
#include "base/formato.h"

#include <QStringList>

#include <limits>

cReloj::cReloj(const Clock &clock)
    : m_clock(clock)
{
}

void cReloj::bSegundosTranscurridos(quint8 segundos)
{
    if (segundos >= 60)
        segundos = 59;
    Inicializar(FormatoMilisegundos(qint64(segundos) * 1000));
}

void cReloj::Inicializar(const QString &texto)
{
    // With the counter at 1000 and 5000 ms elapsed, the start wraps to 4294963296; at tick 2000
    // the 32-bit difference is 6000.
    m_transcurridoMs = TextoAMilisegundos(texto);
    // Sums on the tick counter wrap like the counter itself.
    m_tickInicio = m_clock.tickCount() - static_cast<quint32>(m_transcurridoMs);
}

qint32 cReloj::TextoAMilisegundos(const QString &texto)
{
    // "hh:mm:ss,mmm", the hours with two digits or more.
    const QStringList partes = texto.split(QLatin1Char(':'));
    if (partes.size() != 3)
        return 0;
    const QStringList segundos = partes.at(2).split(QLatin1Char(','));
    if (segundos.size() != 2)
        return 0;
    bool ok[4] = {};
    const qint64 h = partes.at(0).toLongLong(&ok[0]);
    const qint64 m = partes.at(1).toLongLong(&ok[1]);
    const qint64 s = segundos.at(0).toLongLong(&ok[2]);
    const qint64 ms = segundos.at(1).toLongLong(&ok[3]);
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || h < 0 || m < 0 || m > 59 || s < 0 || s > 59 || ms < 0
        || ms > 999)
        return 0;
    // "01:02:03,004" gives 3723004. A total above 2147483647 ms, about 596 hours, gives 0 instead
    // of a wrapped value.
    const qint64 total = ((h * 60 + m) * 60 + s) * 1000 + ms;
    return total > std::numeric_limits<qint32>::max() ? 0 : static_cast<qint32>(total);
}

void cReloj::Refresh()
{
    if (m_enMarcha)
        m_transcurridoMs = TicksEntre(m_tickInicio, m_clock.tickCount());
    Dibuja();
}

void cReloj::Dibuja()
{
    const QString texto = FormatoReloj(m_transcurridoMs);
    if (texto == m_textoMostrado)
        return;
    m_textoMostrado = texto;
    if (m_canvas)
        m_canvas->EscribeTexto(texto);
}

void cReloj::Canvas(SuperficieReloj *superficie)
{
    m_canvas = superficie;
    // Without this, Dibuja() could find the text unchanged and write nothing to the new surface.
    m_textoMostrado.clear();
    Dibuja();
}

QString cReloj::HoraActual() const
{
    return FormatoMilisegundos(m_transcurridoMs);
}

quint32 cReloj::BackColor() const
{
    return m_canvas ? m_canvas->ColorFondo() : 0;
}

void cReloj::BackColor(quint32 color)
{
    if (m_canvas && m_canvas->ColorFondo() != color)
        m_canvas->FijaColorFondo(color);
}

quint32 cReloj::ForeColor() const
{
    return m_canvas ? m_canvas->ColorDigitos() : 0;
}

void cReloj::ForeColor(quint32 color)
{
    if (m_canvas && m_canvas->ColorDigitos() != color)
        m_canvas->FijaColorDigitos(color);
}
