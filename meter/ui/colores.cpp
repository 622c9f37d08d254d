/*
 * Packs red 1, green 2, blue 3 as 0x00030201 and back, dropping alpha.
 */
#include "ui/colores.h"

quint32 ColorABGR(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

QColor BGRAColor(quint32 bgr)
{
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}
