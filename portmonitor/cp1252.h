#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the 8-bit code page of OvrelMon's files. Qt 6.4 carries no
// codec for it, and the files must keep their byte widths (one byte a
// character) so the log's fixed columns stay where they are.
namespace Cp1252 {

// Characters outside the code page become "?", one byte each.
QByteArray encode(const QString &text);

// Every byte maps to one character; the five unassigned bytes map to the
// control characters of the same value, as the platform does.
QString decode(const QByteArray &bytes);

} // namespace Cp1252
