/*
 * Draws the port pictures with painter calls on a 32-unit canvas, and builds an icon by running
 * the same drawing once for each of five pixel sizes, so no size is a shrunken copy of another.
 */
#include "icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

void PaintMonitorPicture(QPainter &p, MonitorIcon which)
{
    // A DE-9 serial connector: a trapezoid shell with two rows of pins.
    const bool busy = which != MonitorIcon::Idle;
    QPainterPath shell;
    shell.moveTo(2, 8);
    shell.lineTo(30, 8);
    shell.lineTo(26, 24);
    shell.lineTo(6, 24);
    shell.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(busy ? QColor(40, 90, 170) : QColor(150, 150, 150));
    p.drawPath(shell);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(7 + i * 4.5, 13), 1.4, 1.4);
    // Starts half a step in (9.25 against 7), so the four lower pins sit between the five upper
    // ones.
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(9.25 + i * 4.5, 19), 1.4, 1.4);

    // The activity light in the top right corner.
    if (busy) {
        p.setPen(QPen(QColor(20, 20, 20), 1));
        p.setBrush(which == MonitorIcon::BusyA ? QColor(40, 220, 40) : QColor(20, 80, 20));
        p.drawEllipse(QPointF(26, 5), 4.5, 4.5);
    }
}

namespace {

QPixmap draw(MonitorIcon which, int size)
{
    QPixmap pm(size, size);
    // A new pixmap's content is undefined until it is filled.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 32-unit canvas to the pixmap: size 16 gives a factor of 0.5.
    p.scale(size / 32.0, size / 32.0);
    PaintMonitorPicture(p, which);
    return pm;
}

} // namespace

QIcon MonitorPicture(MonitorIcon which)
{
    QIcon icon;
    for (int size : { 16, 22, 32, 48, 64 })
        icon.addPixmap(draw(which, size));
    return icon;
}
