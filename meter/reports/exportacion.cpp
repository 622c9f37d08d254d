/*
 * Turns a report into rows of text cells and writes those rows as CSV, HTML or an aligned text
 * table. Encabezados gives the headings and Filas the calls plus a closing totals row; both test
 * the re-pricing and the traffic in the same way, so headings and cells stay in step. Money
 * reaches Filas through a function pointer, which lets the CSV have plain digits and the other two
 * the text meant for people. The table per connection builds its own cells and shares the layout
 * in Tabla. Nothing is kept from one call to the next.
 */
#include "reports/exportacion.h"

#include "base/conexion.h"
#include "base/formato.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace {

QString Hms(qint64 segundos)
{
    return FormatoTiempo(segundos);
}

/// Some call of the report has its traffic: the bytes get their columns.
bool ConTrafico(const Informe &in)
{
    // A negative count means no traffic noted, so a call with 0 bytes still brings the columns in.
    // An empty report has none.
    return std::any_of(in.Llamadas.cbegin(), in.Llamadas.cend(), [](const LlamadaLog &c) { return c.Enviados >= 0; });
}

/// Bytes: plain digits where a program reads them, grouped for people.
QString Bytes(qint64 bytes, bool paraProgramas)
{
    // An unknown count leaves the field empty for a program, which could not tell a -1 from a real
    // figure.
    return paraProgramas ? (bytes < 0 ? QString() : QString::number(bytes)) : TextoBytes(bytes);
}

/// One row of cells of every form: the columns of a call.
QStringList Encabezados(const Informe &in)
{
    // The order is relied on by number elsewhere: ExportaHtml right-aligns from index 5 (Duración)
    // and TablaTexto left-aligns the first two.
    QStringList c { QStringLiteral("Conexión"), QStringLiteral("Tarifa"), QStringLiteral("Fecha"),
        QStringLiteral("Inicio"), QStringLiteral("Final"), QStringLiteral("Duración"),
        QStringLiteral("Pasos"), QStringLiteral("Importe") };
    // The optional pairs go in this order, re-pricing before traffic, because Filas appends its
    // cells that way.
    if (!in.Nuevos.isEmpty())
        c << QStringLiteral("Con %1").arg(in.TarifaNueva) << QStringLiteral("Diferencia");
    if (ConTrafico(in))
        c << QStringLiteral("Enviados") << QStringLiteral("Recibidos");
    return c;
}

using Dinero = QString (*)(qint64, bool);

// The sign is written apart from the digits, since -5 / 100 is 0 and would lose it: -5 gives
// "-0.05" and 123456 gives "1234.56".
QString DineroPunto(qint64 centimos, bool local)
{
    const QString t = QStringLiteral("%1%2.%3")
                          .arg(centimos < 0 ? QStringLiteral("-") : QString())
                          .arg(qAbs(centimos) / 100)
                          .arg(qAbs(centimos) % 100, 2, 10, QLatin1Char('0'));
    if (!local)
        return t;
    QString l = t;
    // The text holds a single point, as the digits are not grouped. A decimal comma put here makes
    // CampoCsv quote the field.
    l.replace(u'.', QLocale().decimalPoint());
    return l;
}

// The second parameter is there to fit the type Dinero; the choice of separator does not apply to
// this form.
QString DineroTexto(qint64 centimos, bool)
{
    return TextoCentimos(centimos);
}

// The rows come in the order of the calls, with the totals last, so even an empty report gives one
// row. Besides the dates, fechaIso also chooses plain digits for the bytes.
QList<QStringList> Filas(const Informe &in, Dinero dinero, bool local, bool fechaIso)
{
    QList<QStringList> filas;
    Totales t;
    qint64 nuevos = 0;
    qint64 comparados = 0;
    const bool trafico = ConTrafico(in);
    for (qsizetype i = 0; i < in.Llamadas.size(); ++i) {
        const LlamadaLog &c = in.Llamadas.at(i);
        t.Suma(c);
        QStringList f { c.Conexion, c.Tarifa, fechaIso ? c.Fecha.toString(Qt::ISODate) : TextoFecha(c.Fecha),
            TextoHora(c.Inicio), TextoHora(c.Fin), Hms(c.Duracion), QString::number(c.Pasos),
            dinero(c.Centimos, local) };
        // The new amounts are matched to the calls by position; a list that is too short counts as
        // -1 for the rest.
        if (!in.Nuevos.isEmpty()) {
            // A call the other tariff has no band for is left out of the comparison.
            const qint64 n = in.Nuevos.value(i, -1);
            // The difference needs the old amounts of the same calls. With calls of 100 and 50
            // cents re-priced at 80 and -1, nuevos is 80 and comparados 100, so the total
            // difference is -20, while the Importe total stays 150.
            if (n >= 0) {
                nuevos += n;
                comparados += c.Centimos;
                f << dinero(n, local) << dinero(n - c.Centimos, local);
            } else {
                // Two empty cells hold the place, or the traffic would slide under the re-pricing
                // headings.
                f << QString() << QString();
            }
        }
        if (trafico)
            f << Bytes(c.Enviados, fechaIso) << Bytes(c.Recibidos, fechaIso);
        filas << f;
    }
    // The four empty cells put the duration at index 5, under its heading.
    QStringList total { QStringLiteral("Total"), QString(), QString(), QString(), QString(), Hms(t.Segundos),
        QString::number(t.Pasos), dinero(t.Centimos, local) };
    if (!in.Nuevos.isEmpty())
        total << dinero(nuevos, local) << dinero(nuevos - comparados, local);
    if (trafico)
        total << Bytes(t.Enviados, fechaIso) << Bytes(t.Recibidos, fechaIso);
    filas << total;
    return filas;
}

QString CampoCsv(const QString &c)
{
    if (!c.contains(u',') && !c.contains(u'"') && !c.contains(u'\r') && !c.contains(u'\n'))
        return c;
    QString q = c;
    // The inner quotes are doubled before the outer pair goes on, which must stay single.
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// The last row is taken to be the totals and gets a rule above it, so callers must end their rows
// with one.
QString Tabla(const QStringList &cabecera, const QList<QStringList> &filas, int columnasTexto)
{
    QList<qsizetype> anchos;
    for (const QString &c : cabecera)
        anchos << c.size();
    // Cells beyond the last heading have no width and are not printed.
    for (const QStringList &f : filas)
        for (qsizetype i = 0; i < f.size() && i < anchos.size(); ++i)
            anchos[i] = qMax(anchos[i], f.at(i).size());
    const auto linea = [&](const QStringList &f) {
        QStringList celdas;
        for (qsizetype i = 0; i < anchos.size(); ++i) {
            // A row shorter than the headings reads as empty cells here instead of going out of
            // range.
            const QString v = f.value(i);
            celdas << (i < columnasTexto ? v.leftJustified(anchos[i]) : v.rightJustified(anchos[i]));
        }
        return celdas.join(QStringLiteral("  ")).trimmed() + u'\n';
    };
    QString t = linea(cabecera);
    qsizetype total = 0;
    for (qsizetype a : anchos)
        total += a;
    // Two blanks separate the columns: widths 8, 6 and 10 give a rule of 24 + 4 = 28 characters.
    const QString raya = QString(total + 2 * (anchos.size() - 1), u'-') + u'\n';
    t += raya;
    for (qsizetype i = 0; i < filas.size(); ++i) {
        if (i == filas.size() - 1)
            t += raya;
        t += linea(filas.at(i));
    }
    return t;
}

} // namespace

QByteArray ExportaCsv(const Informe &informe, bool decimalLocal)
{
    QString texto;
    QList<QStringList> todo { Encabezados(informe) };
    todo += Filas(informe, DineroPunto, decimalLocal, true);
    for (const QStringList &f : std::as_const(todo)) {
        QStringList campos;
        for (const QString &c : f)
            campos << CampoCsv(c);
        texto += campos.join(u',') + QStringLiteral("\r\n");
    }
    // The mark is joined as bytes after the conversion to UTF-8, ahead of the headings.
    return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
}

QByteArray ExportaHtml(const Informe &informe, const QString &antesDeLaTabla)
{
    const QList<QStringList> filas = Filas(informe, DineroTexto, false, false);
    QString h
        = QStringLiteral("<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n<title>")
        + informe.Titulo.toHtmlEscaped()
        + QStringLiteral("</title>\n<style>\nbody{font-family:sans-serif}\ntable{border-collapse:collapse}\n"
                         "th,td{border:1px solid #999;padding:2px 6px}\ntd.n{text-align:right}\n"
                         "tr.total td{font-weight:bold}\n</style>\n</head>\n<body>\n<h1>")
        + informe.Titulo.toHtmlEscaped() + QStringLiteral("</h1>\n") + antesDeLaTabla
        + QStringLiteral("<table>\n<tr>");
    for (const QString &c : Encabezados(informe))
        h += QStringLiteral("<th>") + c.toHtmlEscaped() + QStringLiteral("</th>");
    h += QStringLiteral("</tr>\n");
    for (qsizetype i = 0; i < filas.size(); ++i) {
        // Filas puts the totals last, so the position alone picks the bold row.
        h += i == filas.size() - 1 ? QStringLiteral("<tr class=\"total\">") : QStringLiteral("<tr>");
        const QStringList &f = filas.at(i);
        for (qsizetype j = 0; j < f.size(); ++j)
            h += (j >= 5 ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>"))
                + f.at(j).toHtmlEscaped() + QStringLiteral("</td>");
        h += QStringLiteral("</tr>\n");
    }
    h += QStringLiteral("</table>\n</body>\n</html>\n");
    return h.toUtf8();
}

QString TablaTexto(const Informe &informe)
{
    return Tabla(Encabezados(informe), Filas(informe, DineroTexto, false, false), 2);
}

QString TablaConexiones(const QList<SumaConexion> &filas)
{
    QList<QStringList> f;
    Totales t;
    for (const SumaConexion &r : filas)
        t.Suma(r.Total);
    // One connection with traffic is enough to give the whole table the two columns.
    const bool trafico = t.ConTrafico > 0;
    const auto fila = [trafico](const QString &nombre, const Totales &x) {
        QStringList c { nombre, QString::number(x.Llamadas), FormatoTiempo(x.Segundos), QString::number(x.Pasos),
            TextoCentimos(x.Centimos) };
        // For a connection with no traffic noted the sums say nothing, so -1 goes in their place
        // and is not mistaken for 0 bytes.
        if (trafico)
            c << TextoBytes(x.ConTrafico ? x.Enviados : -1) << TextoBytes(x.ConTrafico ? x.Recibidos : -1);
        return c;
    };
    for (const SumaConexion &r : filas)
        f << fila(r.Conexion, r.Total);
    f << fila(QStringLiteral("Total"), t);
    QStringList cabecera { QStringLiteral("Conexión"), QStringLiteral("Llamadas"), QStringLiteral("Tiempo"),
        QStringLiteral("Pasos"), QStringLiteral("Importe") };
    if (trafico)
        cabecera << QStringLiteral("Enviados") << QStringLiteral("Recibidos");
    return Tabla(cabecera, f, 1);
}
