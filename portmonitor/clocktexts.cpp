#include "clocktexts.h"

QString FormatDuration(qint32 seconds)
{
    const qint32 h = seconds / 3600;
    const qint32 m = (seconds % 3600) / 60;
    const qint32 s = seconds % 60;
    return QString::number(h).rightJustified(2, u'0').rightJustified(3, u' ') + u':'
        + QString::number(m).rightJustified(2, u'0') + u':' + QString::number(s).rightJustified(2, u'0');
}

qint32 DayNumberOf(const QDate &date)
{
    return static_cast<qint32>(QDate(1899, 12, 30).daysTo(date));
}

QString ClockGroups(const QString &platformText, QChar separator)
{
    QStringList groups;
    QString group;
    const QString text = platformText + u'/';
    for (const QChar c : text) {
        if (c.isDigit()) {
            // Digits of any script are written as ASCII, so the log stays in the code page.
            group.append(QChar(u'0' + c.digitValue()));
            continue;
        }
        if (groups.size() < 3)
            groups.append(group.size() < 2 ? u'0' + group : group); // an empty group gives "0"
        group.clear();
    }
    while (groups.size() < 3)
        groups.append(QStringLiteral("00"));
    return groups.join(separator);
}

namespace {

// The fields of a locale's date or time format in their order, without its
// literal text: {'h', 'm', 's'} or {'d', 'M', 'y'}. Names of days and time
// zones are left out.
QList<QChar> formatFields(const QString &format, const QString &wanted)
{
    QList<QChar> fields;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') { // quoted literal text
            const qsizetype end = format.indexOf(u'\'', i + 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        const QChar field = c == u'H' ? u'h' : c;
        const bool dayName = field == u'd' && run > 2;
        if (wanted.contains(field) && !dayName && !fields.contains(field))
            fields.append(field);
        i += run;
    }
    return fields;
}

} // namespace

QString TimeTextFormat(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    const QList<QChar> fields = formatFields(format, QStringLiteral("hms"));
    if (fields.size() != 3)
        return QStringLiteral("HH:mm:ss");
    // A 12-hour clock stays one: its marker is dropped from the text later.
    const bool twelve = format.contains(u'a', Qt::CaseInsensitive);
    QStringList parts;
    for (QChar f : fields)
        parts.append(f == u'h' ? (twelve ? QStringLiteral("h") : QStringLiteral("H")) : QString(2, f));
    return parts.join(u':') + (twelve ? QStringLiteral(" AP") : QString());
}

QString DateTextFormat(const QLocale &locale)
{
    const QList<QChar> fields = formatFields(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("dMy"));
    if (fields.size() != 3)
        return QStringLiteral("dd/MM/yy");
    QStringList parts;
    for (QChar f : fields)
        parts.append(QString(2, f));
    return parts.join(u'/');
}

ClockTexts FormatClockTexts(const QDateTime &when, const QLocale &locale)
{
    return {
        ClockGroups(locale.toString(when.time(), TimeTextFormat(locale)), u':') + u' ',
        ClockGroups(locale.toString(when.date(), DateTextFormat(locale)), u'/'),
    };
}
