#include "base/periodos.h"

#include "base/formato.h"

#include "platform/clock.h"

#include <algorithm>

namespace {

constexpr int AnchoContador = 3;

} // namespace

QDate FinPeriodo(const Conexion &registro)
{
    const QDate inicio = registro.PeriodoInicio.date();
    const int n = registro.NumeroPeriodos;
    // Fewer than one unit would roll the period over at every call, or back.
    if (!inicio.isValid() || n < 1)
        return {};
    switch (registro.PeriodoDuracion) {
    case PeriodoAnio:
        return inicio.addYears(n);
    case PeriodoTrimestre:
        return inicio.addMonths(3 * n);
    case PeriodoMes:
        return inicio.addMonths(n);
    case PeriodoSemana:
        return inicio.addDays(7 * qint64(n));
    case PeriodoDia:
        return inicio.addDays(n);
    default:
        return {};
    }
}

bool CambioPeriodo(Conexion &registro, QDate &hoy, const Clock &clock)
{
    hoy = clock.now().date();
    const QDate fin = FinPeriodo(registro);
    if (!fin.isValid() || !hoy.isValid() || hoy < fin)
        return false;
    const QDateTime nuevoInicio(fin, QTime(0, 0));
    if (!nuevoInicio.isValid())
        return false;
    registro.PeriodoInicio = nuevoInicio;
    if (!registro.FicheroLog.isEmpty())
        registro.FicheroLog = SiguienteFicheroLog(registro.FicheroLog);
    registro.TiempoAcumulado = 0;
    registro.NumeroLlamadas = 0;
    registro.Gasto = 0;
    return true;
}

PartesFicheroLog PartesDeFicheroLog(const QString &ruta)
{
    if (ruta.right(4).compare(QLatin1String(".LOG"), Qt::CaseInsensitive) == 0)
        return {ruta.chopped(4), ruta.right(4)};
    return {ruta, QString()};
}

QString SiguienteFicheroLog(const QString &ruta)
{
    const auto [nombre, extension] = PartesDeFicheroLog(ruta);

    const QString ultimos = nombre.right(AnchoContador);
    const bool contador
        = ultimos.size() == AnchoContador && std::all_of(ultimos.begin(), ultimos.end(), EsCifra);
    if (!contador)
        return nombre + QLatin1String("000") + extension;

    // The digits that count: the last three, or the whole run of digits
    // once those three are all nines, so that 999 goes on to 1000.
    qsizetype desde = nombre.size() - AnchoContador;
    if (ultimos == QLatin1String("999"))
        while (desde > 0 && EsCifra(nombre.at(desde - 1)))
            --desde;
    QString cifras = nombre.mid(desde);
    // Counted on as text, so a run of any length neither overflows nor loses its zeros.
    qsizetype i = cifras.size() - 1;
    while (i >= 0 && cifras.at(i) == u'9')
        cifras[i--] = u'0';
    if (i < 0)
        cifras.prepend(u'1');
    else
        cifras[i] = QChar(cifras.at(i).unicode() + 1);
    return nombre.left(desde) + cifras + extension;
}
