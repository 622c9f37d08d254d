#include "tariffs/seleccion.h"

#include "platform/clock.h"
#include "platform/prompter.h"
#include "tariffs/tarifas.h"

namespace {

/// The first band of \a tabla that covers \a segundo, or null.
const Tramo *TramoQueCubre(const TablaTramos &tabla, qint32 segundo)
{
    for (const Tramo &t : tabla)
        if (t.Cubre(segundo))
            return &t;
    return nullptr;
}

} // namespace

SeleccionTramo::SeleccionTramo(Tarifas &tarifas, Clock &clock, Prompter &prompter)
    : m_tarifas(tarifas)
    , m_clock(clock)
    , m_prompter(prompter)
{
}

qint32 SeleccionTramo::SegundoDelDia(const QDateTime &momento)
{
    const QTime hora = momento.time();
    return hora.hour() * 3600 + hora.minute() * 60 + hora.second();
}

bool SeleccionTramo::CargaTarifaConexion(const QString &tarifa)
{
    m_tarifa = tarifa;
    return RefrescaTramoActual();
}

bool SeleccionTramo::RefrescaTramoActual(bool forzar)
{
    return m_tarifas.LeeTramos(m_tarifa, m_tarifas.DiaTarifaHoy(), m_tramosTarifa, forzar) && SetTramoActual();
}

bool SeleccionTramo::SetTramoActual()
{
    const QDateTime ahora = m_clock.now();
    if (ahora.date() != m_fechaTramos) {
        // A new day may be another day type; the memo skips the load when not.
        m_tarifas.LeeTramos(m_tarifa, m_tarifas.DiaTarifaHoy(), m_tramosTarifa, false);
        m_fechaTramos = ahora.date();
    }

    if (const Tramo *t = TramoQueCubre(m_tramosTarifa, SegundoDelDia(ahora))) {
        m_tramoActual = *t;
        m_avisoHueco = false;
        return true;
    }

    // The colouring path calls this on every tick: one box per gap.
    if (!m_avisoHueco) {
        m_avisoHueco = true;
        Prompter::Mensaje m;
        m.texto = QStringLiteral("error en SetTramoActual");
        m.botones = Prompter::BotonesOk;
        m_prompter.Pregunta(m);
    }
    return false;
}

TarifaCalculo SeleccionTramo::TarifaParaCalculo() const
{
    return m_tarifas.TarifaParaCalculo(m_tarifa);
}
