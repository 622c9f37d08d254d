#pragma once

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>

#include <algorithm>
#include <limits>

/**
 * \brief Window measures given in twips (1440 to the inch) turned into
 * pixels with the screen's logical resolution, and back, so a dialog laid
 * out in twips keeps its proportions at any DPI.
 *
 * Stored measures can hold any 32-bit number: the products are taken in 64
 * bits, and every result is kept within the extent of the desktop the
 * widget is on (a window measure beyond it means nothing), so no caller
 * ever gets a value that overflows when it adds two of them.
 */

namespace detalle_twips {

/// \a n / \a d rounded to the nearest whole number, halves up, for d > 0.
constexpr qint64 DivideRedondeando(qint64 n, qint64 d)
{
    const qint64 m = 2 * n + d;
    const qint64 q = m / (2 * d);
    return m % (2 * d) < 0 ? q - 1 : q;
}

/// The desktop's extent in pixels around \a w, across or down.
inline qint64 Extension(const QWidget *w, Qt::Orientation o)
{
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return std::numeric_limits<int>::max() / 2;
    const QSize tam = s->virtualGeometry().size();
    return o == Qt::Horizontal ? tam.width() : tam.height();
}

inline int AjustaA(qint64 valor, qint64 limite)
{
    return int(std::clamp(valor, -limite, limite));
}

inline int APixeles(const QWidget *w, qint64 twips, Qt::Orientation o)
{
    const int dpi = o == Qt::Horizontal ? w->logicalDpiX() : w->logicalDpiY();
    return AjustaA(DivideRedondeando(twips * dpi, 1440), Extension(w, o));
}

inline int ATwips(const QWidget *w, qint64 pixeles, Qt::Orientation o)
{
    const int dpi = std::max(1, o == Qt::Horizontal ? w->logicalDpiX() : w->logicalDpiY());
    return AjustaA(DivideRedondeando(pixeles * 1440, dpi), DivideRedondeando(Extension(w, o) * 1440, dpi));
}

} // namespace detalle_twips

inline int TwipsX(const QWidget *w, int twips)
{
    return detalle_twips::APixeles(w, twips, Qt::Horizontal);
}

inline int TwipsY(const QWidget *w, int twips)
{
    return detalle_twips::APixeles(w, twips, Qt::Vertical);
}

/// Pixels across as twips (the inverse of TwipsX()).
inline int PixelesATwipsX(const QWidget *w, int pixeles)
{
    return detalle_twips::ATwips(w, pixeles, Qt::Horizontal);
}

/// Pixels of height as twips (the inverse of TwipsY()).
inline int PixelesATwipsY(const QWidget *w, int pixeles)
{
    return detalle_twips::ATwips(w, pixeles, Qt::Vertical);
}

inline QSize TwipsTamano(const QWidget *w, int ancho, int alto)
{
    return QSize(TwipsX(w, ancho), TwipsY(w, alto));
}

/// The size of screen \a s in twips; with no screen, a 1024 x 768 one at 96 DPI.
inline QSize TamanoPantallaTwips(const QScreen *s)
{
    if (!s)
        return QSize(1024 * 15, 768 * 15);
    const QSize px = s->geometry().size();
    return QSize(qRound(px.width() * 1440.0 / s->logicalDotsPerInchX()),
        qRound(px.height() * 1440.0 / s->logicalDotsPerInchY()));
}

inline QRect TwipsRect(const QWidget *w, int izquierda, int arriba, int ancho, int alto)
{
    return QRect(QPoint(TwipsX(w, izquierda), TwipsY(w, arriba)), TwipsTamano(w, ancho, alto));
}
