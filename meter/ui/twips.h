#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

/**
 * \brief Window measures given in twips (1440 to the inch) turned into
 * pixels with the screen's logical resolution, so a dialog laid out in
 * twips keeps its proportions at any DPI.
 */

inline int TwipsX(const QWidget *w, int twips)
{
    return qRound(twips * w->logicalDpiX() / 1440.0);
}

inline int TwipsY(const QWidget *w, int twips)
{
    return qRound(twips * w->logicalDpiY() / 1440.0);
}

/// Pixels of height as twips (the inverse of TwipsY()).
inline int PixelesATwipsY(const QWidget *w, int pixeles)
{
    return qRound(pixeles * 1440.0 / w->logicalDpiY());
}

inline QSize TwipsTamano(const QWidget *w, int ancho, int alto)
{
    return QSize(TwipsX(w, ancho), TwipsY(w, alto));
}

inline QRect TwipsRect(const QWidget *w, int izquierda, int arriba, int ancho, int alto)
{
    return QRect(QPoint(TwipsX(w, izquierda), TwipsY(w, arriba)), TwipsTamano(w, ancho, alto));
}
