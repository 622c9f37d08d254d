#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

// The texts of OvrelMon's clock: durations on the counters and in the log
// statistics, and the time and date parts of the log's lines.

// Hours right-aligned in at least 3 characters, then ":MM:SS":
// 0 -> " 00:00:00", 5:07:09 -> " 05:07:09", 1234 h -> "1234:00:00".
QString FormatDuration(qint32 seconds);

// Days since 30 December 1899 (1 January 1997 is 35431).
qint32 DayNumberOf(const QDate &date);

// The three digit groups of a platform time or date text, each at least two
// digits, joined by separator; later groups and every other character are
// dropped ("9:05:07 PM" -> "09:05:07", "1/2/1997" -> "01/02/1997").
QString ClockGroups(const QString &platformText, QChar separator);

// The locale's long time and short date forms reduced to their numeric
// fields, in the locale's order, two digits each (a 12-hour clock keeps its
// hours and marker): "HH:mm:ss", "h:mm:ss AP", "dd/MM/yy", "MM/dd/yy".
// Names of months, days and zones, and four-digit years, would move the
// log's fixed columns.
QString TimeTextFormat(const QLocale &locale);
QString DateTextFormat(const QLocale &locale);

// The time text (with one trailing blank) and the date text of a log line
// part: ClockGroups of the locale's time and date in those forms.
struct ClockTexts {
    QString Time; // "14:03:22 "
    QString Date; // "21/12/97"
};
ClockTexts FormatClockTexts(const QDateTime &when, const QLocale &locale = QLocale());
