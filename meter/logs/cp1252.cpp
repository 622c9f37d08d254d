#include "logs/cp1252.h"

namespace {

// Characters of bytes 0x80 to 0x9F; the five undefined bytes stand for themselves.
constexpr char16_t Tabla80[32] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

char Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (Tabla80[i] == c)
            return char(0x80 + i);
    // The meter writes locale-formatted figures into fixed-width log
    // columns, and some locales group digits with a narrow or thin space:
    // the no-break space keeps both the meaning and the column's width.
    if (c == 0x202F || c == 0x2009 || c == 0x2007)
        return char(0xA0);
    return '?';
}

} // namespace

QByteArray ACp1252(QStringView texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // A surrogate pair is one character and becomes one byte.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            ++i;
            bytes += '?';
        } else if (c.isSurrogate()) {
            bytes += '?';
        } else {
            bytes += Byte(c.unicode());
        }
    }
    return bytes;
}

QString DeCp1252(const QByteArray &bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        texto += (u >= 0x80 && u < 0xA0) ? QChar(Tabla80[u - 0x80]) : QChar(u);
    }
    return texto;
}
