#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

/**
 * \brief Windows-1252, the 8-bit code the call logs are written in.
 *
 * Every character becomes exactly one byte, so a fixed-width record keeps
 * its width whatever it holds: a character the code page lacks (a
 * surrogate pair included) becomes "?", and the thin and narrow no-break
 * spaces some locales group digits with become the no-break space 0xA0.
 * The five bytes the code page leaves undefined read as the C1 controls of
 * the same number and write back as those bytes.
 */
QByteArray ACp1252(QStringView texto);

/// The text of Windows-1252 bytes.
QString DeCp1252(const QByteArray &bytes);
