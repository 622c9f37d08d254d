/*
 * Turns times, amounts and dates into display text and reads times, dates and whole numbers back,
 * with a few text, sorting and folder helpers beside them. The time formatters take the sign off
 * first, split the remaining magnitude into padded fields, and keep their last result so that a
 * repeated argument costs no rebuilding. The parsers accept digits through one strict reader and
 * signal bad input with -1, an invalid date or false. Numbers and dates consult the default locale
 * at the moment of the call, so that locale has to be in place before SondeaLocale() takes its
 * snapshot of separators and date order.
 */
#include "base/formato.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

/// One remembered call of a formatter. The meter is single-threaded, so each
/// formatter keeps its own instance in static storage.
struct Memo {
    // Tells an unused record from one that holds the result for 0; without it a first call with
    // argument 0 would match and return an empty text.
    bool lleno = false;
    qint64 argumento = 0;
    QString resultado;
};

// Holds a single entry, so two arguments used in turn are rebuilt on every call. The formatter
// gets its argument by value and may change it, while the key stored is the original one.
template <typename Formatea> QString recuerda(Memo &memo, qint64 argumento, Formatea formatea)
{
    if (!memo.lleno || memo.argumento != argumento) {
        memo.resultado = formatea(argumento);
        memo.argumento = argumento;
        memo.lleno = true;
    }
    return memo.resultado;
}

/// At least two digits, more when the value needs them ("00", "####00").
QString dos(qint64 valor)
{
    return QStringLiteral("%1").arg(valor, 2, 10, QLatin1Char('0'));
}

/// The sign of a negative time, and its magnitude for the digits.
QString signo(qint64 &valor)
{
    // The argument is changed in place, so callers take the sign before they divide; from then on
    // quotients and remainders cannot be negative.
    if (valor >= 0)
        return {};
    // The lowest 64-bit value has no positive counterpart and negating it would overflow, so it
    // becomes the highest value, one unit short.
    valor = valor == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -valor;
    return QStringLiteral("-");
}

/// "hh:mm:ss" of a count of seconds, the sign and hours right-aligned in
/// \a anchoHoras; hours get more digits when they need them.
QString horasMinutosSegundos(const QString &menos, qint64 s, int anchoHoras = 2)
{
    // For 3725 seconds: 3725 / 3600 gives 1, 62 % 60 gives 2 and 3725 % 60 gives 5, hence
    // "01:02:05". The sign is joined before aligning, so it takes up one of the places of the
    // width.
    return AlineaDerecha(menos + dos(s / 3600), anchoHoras) + u':' + dos(s / 60 % 60) + u':' + dos(s % 60);
}

bool esDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

/// A field made of ASCII digits only (no sign, no blanks).
bool leeDigitos(QStringView texto, qint64 &valor)
{
    // Fifteen digits always fit 64 bits, and they still fit after LeeTiempo() multiplies the hours
    // by 3600.
    if (texto.isEmpty() || texto.size() > 15)
        return false;
    if (!std::all_of(texto.begin(), texto.end(), esDigito))
        return false;
    valor = texto.toLongLong();
    return true;
}

// Strips the listed characters from both ends and leaves those inside. A text made up of nothing
// else ends with both indexes equal and gives "".
QString sinBordes(const QString &texto, QStringView borrar)
{
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && borrar.contains(texto.at(inicio)))
        ++inicio;
    while (fin > inicio && borrar.contains(texto.at(fin - 1)))
        --fin;
    return texto.mid(inicio, fin - inicio);
}

QString sinBlancos(const QString &texto)
{
    return sinBordes(texto, u" ");
}

/// A month name as written in stored dates: lower case, without the dot some
/// locales put after an abbreviation.
QString normalizaMes(QString nombre)
{
    nombre = nombre.trimmed().toLower();
    while (nombre.endsWith(QLatin1Char('.')))
        nombre.chop(1);
    return nombre;
}

/// The month (1 to 12) named by \a nombre in the default locale, Spanish or
/// English, short or long; 0 when it names none.
int mesDeNombre(const QString &nombre)
{
    const QString buscado = normalizaMes(nombre);
    if (buscado.isEmpty())
        return 0;
    // The default locale comes first, so its meaning wins if a name stands for different months in
    // different languages.
    const QLocale locales[] = { QLocale(), QLocale(QLocale::Spanish, QLocale::Spain),
        QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::English, QLocale::UnitedKingdom) };
    for (const QLocale &locale : locales) {
        for (int mes = 1; mes <= 12; ++mes) {
            if (normalizaMes(locale.monthName(mes, QLocale::ShortFormat)) == buscado
                || normalizaMes(locale.monthName(mes, QLocale::LongFormat)) == buscado
                || normalizaMes(locale.standaloneMonthName(mes, QLocale::ShortFormat)) == buscado)
                return mes;
        }
    }
    // The abbreviation older systems wrote for September in both languages.
    if (buscado == QLatin1String("sep"))
        return 9;
    return 0;
}

} // namespace

// --- Time formatting -------------------------------------------------------

QString FormatoReloj(qint64 milisegundos)
{
    // The record is keyed by the argument alone, so it must not be shared between formatters:
    // another one would hand back its own layout for the same number.
    static Memo memo;
    return recuerda(memo, milisegundos, [](qint64 ms) {
        // This test also catches negative times, which is why the clock needs no sign handling.
        if (ms < 1000)
            return QStringLiteral("00:00:00");
        return horasMinutosSegundos({}, ms / 1000);
    });
}

QString FormatoSigPaso(qint64 milisegundos)
{
    static Memo memo;
    return recuerda(memo, milisegundos, [](qint64 ms) {
        const QString menos = signo(ms);
        const qint64 s = ms / 1000;
        // The minutes are taken modulo 60, so 3725 seconds show as "02:05".
        return menos + dos(s / 60 % 60) + u':' + dos(s % 60);
    });
}

QString FormatoMilisegundos(qint64 milisegundos)
{
    static Memo memo;
    return recuerda(memo, milisegundos, [](qint64 ms) {
        const QString menos = signo(ms);
        // The milliseconds are padded to three digits: 3725042 gives "01:02:05,042".
        return horasMinutosSegundos(menos, ms / 1000) + u','
            + QStringLiteral("%1").arg(ms % 1000, 3, 10, QLatin1Char('0'));
    });
}

QString FormatoTiempo(qint64 segundos)
{
    static Memo memo;
    return recuerda(memo, segundos, [](qint64 s) {
        const QString menos = signo(s);
        return horasMinutosSegundos(menos, s);
    });
}

QString FormatoHorasLog(qint64 segundos)
{
    static Memo memo;
    return recuerda(memo, segundos, [](qint64 s) {
        const QString menos = signo(s);
        // With a width of 5, -3725 seconds give "  -01:02:05": the sign uses one of the three
        // padding places and the colons stay in their columns.
        return horasMinutosSegundos(menos, s, 5);
    });
}

QString FormatoHoraMinuto(qint64 segundos)
{
    static Memo memo;
    return recuerda(memo, segundos, [](qint64 s) {
        const QString menos = signo(s);
        // Leftover seconds are dropped, not rounded: 86399 gives "23:59" and 86400 gives "24:00".
        return menos + dos(s / 3600) + u':' + dos(s / 60 % 60);
    });
}

// --- Time parsing ----------------------------------------------------------

qint64 LeeTiempo(const QString &texto)
{
    // The length alone picks the form, and the colons are then expected at fixed distances from
    // the end.
    const qsizetype largo = texto.size();
    if (texto.count(QLatin1Char(':')) > 2)
        return -1;
    const QStringView t(texto);
    qint64 horas = 0;
    qint64 minutos = 0;
    qint64 segundos = 0;

    if (largo == 1 || largo == 2) {
        // Plain seconds, 0 to 59: "90" is not a time.
        if (!leeDigitos(t, segundos))
            return -1;
    } else if (largo == 4 || largo == 5) {
        if (t.at(largo - 3) != QLatin1Char(':') || !leeDigitos(t.left(largo - 3), minutos)
            || !leeDigitos(t.right(2), segundos))
            return -1;
    } else if (largo >= 7) {
        // Counting from the end lets the hours have any width. In "   01:02:05", 11 characters
        // long, the colons are at 8 and 5, and the first five characters are trimmed to "01".
        if (t.at(largo - 3) != QLatin1Char(':') || t.at(largo - 6) != QLatin1Char(':'))
            return -1;
        // The hours may come right-aligned with blanks, as the log header writes them.
        if (!leeDigitos(t.left(largo - 6).trimmed(), horas) || !leeDigitos(t.mid(largo - 5, 2), minutos)
            || !leeDigitos(t.right(2), segundos))
            return -1;
    } else {
        // Lengths 0, 3 and 6 end here, as no accepted form has them.
        return -1;
    }
    if (minutos > 59 || segundos > 59)
        return -1;
    return horas * 3600 + minutos * 60 + segundos;
}

bool EsTiempoValido(const QString &texto)
{
    // The fields are read from bare digits and cannot be negative, so -1 is never confused with a
    // real time, and zero counts as valid.
    return LeeTiempo(texto) >= 0;
}

int HoraMinutoASegundos(const QString &texto)
{
    // Nothing is checked: a part that is not a number counts as 0. The hour needs its two digits,
    // since "8:30" would yield "8:" and lose the hours, while "08:30" gives 30600.
    return texto.left(2).toInt() * 3600 + texto.right(2).toInt() * 60;
}

// --- Numbers ---------------------------------------------------------------

QString FormatoNumero(double valor, const QString &patron)
{
    const QLocale locale;
    // Infinity and NaN have no digits to fit into a pattern and could not be converted to an
    // integer below.
    if (!std::isfinite(valor))
        return locale.toString(valor);

    // The pattern is only counted, not matched place by place: "###,###0.00" means at least one
    // integer digit, grouping, and exactly two decimals.
    const qsizetype punto = patron.indexOf(QLatin1Char('.'));
    const QStringView entera = punto < 0 ? QStringView(patron) : QStringView(patron).left(punto);
    const QStringView decimal = punto < 0 ? QStringView() : QStringView(patron).mid(punto + 1);
    const int minimoEnteros = int(entera.count(QLatin1Char('0')));
    const bool agrupa = entera.contains(QLatin1Char(','));
    const int decimalesFijos = int(decimal.count(QLatin1Char('0')));
    const int decimalesMaximos = decimalesFijos + int(decimal.count(QLatin1Char('#')));

    // Digits rounded half away from zero, in integers while they are exact.
    const double magnitud = std::fabs(valor);
    const double escala = std::pow(10.0, decimalesMaximos);
    QString parteEntera;
    QString parteDecimal;
    const double escalado = std::round(magnitud * escala);
    // Below this limit a double holds whole numbers exactly and they fit 64 bits. With two
    // decimals 1234.5 becomes 123450, which splits into 1234 and 50.
    if (escalado < 1e15) {
        const qint64 unidades = qint64(escalado);
        const qint64 divisor = qint64(escala);
        parteEntera = QString::number(unidades / divisor);
        if (decimalesMaximos > 0)
            parteDecimal
                = QStringLiteral("%1").arg(unidades % divisor, decimalesMaximos, 10, QLatin1Char('0'));
    } else {
        // Larger values are split from their decimal text, which uses "." whatever the locale.
        const QString digitos = QString::number(magnitud, 'f', decimalesMaximos);
        parteEntera = digitos.section(QLatin1Char('.'), 0, 0);
        parteDecimal = digitos.section(QLatin1Char('.'), 1);
    }
    // Decides on the rounded digits whether anything but zero is left, so that -0.001 with two
    // decimals does not show a minus sign.
    const bool hayCifras
        = std::any_of(parteEntera.cbegin(), parteEntera.cend(), [](QChar c) { return c != u'0'; })
        || std::any_of(parteDecimal.cbegin(), parteDecimal.cend(), [](QChar c) { return c != u'0'; });

    // Only the optional "#" decimals lose their trailing zeros; the fixed ones stay.
    while (parteDecimal.size() > decimalesFijos && parteDecimal.endsWith(QLatin1Char('0')))
        parteDecimal.chop(1);
    // A zero integer part is shown only as far as the pattern asks for digits.
    if (parteEntera == QLatin1String("0"))
        parteEntera.clear();
    while (parteEntera.size() < minimoEnteros)
        parteEntera.prepend(QLatin1Char('0'));
    if (agrupa) {
        const QString separador = locale.groupSeparator();
        // Working from right to left keeps the positions still to come valid: "1234567" gets a
        // separator at 4, then at 1.
        for (qsizetype i = parteEntera.size() - 3; i > 0; i -= 3)
            parteEntera.insert(i, separador);
    }

    QString texto = parteEntera;
    if (!parteDecimal.isEmpty())
        texto += locale.decimalPoint() + parteDecimal;
    if (valor < 0 && hayCifras)
        texto.prepend(locale.negativeSign());
    return texto;
}

QString AlineaDerecha(const QString &texto, int ancho)
{
    return texto.rightJustified(ancho, QLatin1Char(' '), false);
}

QString FormatoDosCifras(qint64 valor)
{
    // Keeping the last two characters makes 123 come out as "23", while 7 is padded to " 7".
    return AlineaDerecha(FormatoNumero(double(valor), QStringLiteral("#0")).right(2), 2);
}

// --- Stored dates ----------------------------------------------------------

QString FormatoFechaCorta(const QDate &fecha)
{
    if (!fecha.isValid())
        return {};
    QString mes = QLocale().monthName(fecha.month(), QLocale::ShortFormat);
    // The dot is dropped so the stored month has one plain form; mesDeNombre() ignores it as well
    // when reading.
    while (mes.endsWith(QLatin1Char('.')))
        mes.chop(1);
    // The century is lost here, and LeeFechaCorta() restores it only for the years 1930 to 2029.
    return dos(fecha.day()) + u'-' + mes + u'-' + dos(std::abs(fecha.year()) % 100);
}

QDate LeeFechaCorta(const QString &texto)
{
    const QStringList partes = texto.trimmed().split(QLatin1Char('-'));
    if (partes.size() != 3)
        return {};
    qint64 dia = 0;
    qint64 mes = 0;
    qint64 anio = 0;
    const QString &textoDia = partes.at(0);
    const QString &textoMes = partes.at(1);
    const QString &textoAnio = partes.at(2);
    if (textoDia.size() > 2 || !leeDigitos(textoDia, dia))
        return {};
    // A number is tried first, then a name. An unknown name gives month 0, which the validity test
    // at the end turns down, as it does 13.
    if (!(textoMes.size() <= 2 && leeDigitos(textoMes, mes)))
        mes = mesDeNombre(textoMes);
    if (!leeDigitos(textoAnio, anio))
        return {};
    // Two digits below 30 belong to 2000 and the rest to 1900: "29" is 2029 and "30" is 1930.
    if (textoAnio.size() == 2)
        anio += anio < 30 ? 2000 : 1900;
    else if (textoAnio.size() != 4)
        return {};
    const QDate fecha { int(anio), int(mes), int(dia) };
    return fecha.isValid() ? fecha : QDate();
}

// --- Locale probes ---------------------------------------------------------

InfoLocale SondeaLocale()
{
    InfoLocale info;
    // This pattern has no required digit, so the zero before the point is left out and the
    // separator is the first character of the result.
    const QString decimal = FormatoNumero(0.1, QStringLiteral(".##"));
    info.SeparadorDecimal = decimal.isEmpty() ? QLatin1Char('.') : decimal.at(0);

    // The separator is what the date text holds besides the digits of 2/1/1996.
    const QString fecha = QLocale().toString(QDate(1996, 1, 2), QLocale::ShortFormat);
    // Stays in force when the date text holds nothing but the digits searched for.
    info.SeparadorFecha = QLatin1Char('/');
    for (QChar c : fecha) {
        if (!QStringView(u"12960").contains(c)) {
            info.SeparadorFecha = c;
            break;
        }
    }

    QStringList piezas;
    const QStringList partes = fecha.split(info.SeparadorFecha);
    // Day 2, month 1 and year 1996 cannot be mistaken for one another, so each piece reveals its
    // place: "1/2/96" gives "mmm/dd/yyyy". Pieces that match none are skipped.
    for (const QString &bruta : partes) {
        const QString parte = bruta.trimmed();
        if (parte == QLatin1String("2") || parte == QLatin1String("02"))
            piezas << QStringLiteral("dd");
        else if (parte == QLatin1String("1") || parte == QLatin1String("01") || mesDeNombre(parte) == 1)
            piezas << QStringLiteral("mmm");
        else if (parte == QLatin1String("1996") || parte == QLatin1String("96"))
            piezas << QStringLiteral("yyyy");
    }
    // A locale whose date text does not show all three parts gets day, month, year.
    if (piezas.size() != 3 || piezas.removeDuplicates() != 0)
        piezas = { QStringLiteral("dd"), QStringLiteral("mmm"), QStringLiteral("yyyy") };
    info.PatronFecha = piezas.join(info.SeparadorFecha);
    return info;
}

// --- Text helpers ----------------------------------------------------------

QString HastaNulo(const QString &texto)
{
    const qsizetype nulo = texto.indexOf(QChar(0));
    return nulo < 0 ? texto : texto.left(nulo);
}

QString LimpiaBlancos(const QString &texto)
{
    return sinBordes(texto, u" \t\r\n");
}

QString CampoN(const QString &texto, int n, const QString &separador)
{
    // With an empty separator the whole text counts as field 1, rather than being split between
    // characters.
    const QStringList campos = separador.isEmpty() ? QStringList { texto } : texto.split(separador);
    if (n < 1 || n > campos.size())
        return {};
    return sinBlancos(campos.at(n - 1));
}

QString BarraFinal(const QString &ruta)
{
    QString limpia = ruta;
    while (limpia.endsWith(QLatin1Char(' ')))
        limpia.chop(1);
    // An empty folder stays empty rather than turning into the root folder.
    if (limpia.isEmpty() || limpia.endsWith(QLatin1Char('/')))
        return limpia;
    return limpia + u'/';
}

QString SiNo(qint64 valor)
{
    return valor == 0 ? QStringLiteral("No") : QStringLiteral("Sí");
}

QString Reemplaza(const QString &texto, const QString &buscado, const QString &nuevo)
{
    // An empty search text would match between characters and insert the new text there.
    if (buscado.isEmpty())
        return texto;
    QString resultado = texto;
    return resultado.replace(buscado, nuevo);
}

void OrdenaTextos(QStringList &lista, int desde, int hasta)
{
    desde = std::max(desde, 0);
    // For an empty list this gives -1, so the test below returns before any iterator is formed.
    hasta = std::min<qsizetype>(hasta, lista.size() - 1);
    if (desde >= hasta)
        return;
    // The end of the range is exclusive, hence the + 1. The order is by character code, not by the
    // locale's alphabet, so capitals come before small letters.
    std::sort(lista.begin() + desde, lista.begin() + hasta + 1);
}

QString CarpetaSistema()
{
    // The executable's folder can be asked for only once the application object exists.
    if (!QCoreApplication::instance())
        return {};
    return BarraFinal(QCoreApplication::applicationDirPath());
}

QString CarpetaWindows()
{
    return CarpetaSistema();
}

bool EsCifra(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool LeeEntero(const QString &texto, qint64 minimo, qint64 maximo, qint64 &valor)
{
    bool ok = false;
    // A number too large for 64 bits clears the flag just as a non-number does, so one test covers
    // both.
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok || n < minimo || n > maximo)
        return false;
    valor = n;
    return true;
}
