#pragma once

#include <QFont>
#include <QList>
#include <QStringList>

class QPrinter;

/// The log's fixed-pitch font: Courier New, or the system's fixed font
/// where Courier New (or a metric twin of it) is not installed.
QFont LogFont(qreal pointSize);

/**
 * Prints \a pages as one print job: each page on a sheet of its own, one
 * text line per line pitch of 1/6 inch in the log font at 12 points, scaled
 * down as a whole only when a page would not fit the printable area.
 * Returns false when the printer could not be started.
 */
bool PrintPagesJob(QPrinter &printer, const QList<QStringList> &pages);

/**
 * Prints \a pages once for each copy that \a printer asks for (none when
 * its copy count is 0 or less), each copy as a print job of its own that
 * starts again at page 1. The job title is \a title. Returns the number of
 * jobs printed; it stops at the first job that cannot be started.
 */
int PrintLog(QPrinter &printer, const QList<QStringList> &pages, const QString &title);
