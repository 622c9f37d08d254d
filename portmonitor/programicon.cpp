/*
 * Accepts the application icon only when it offers at least one size; the fallback needs a
 * non-null widget.
 */
#include "programicon.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

QIcon ProgramIcon(const QWidget *widget)
{
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull() && !icon.availableSizes().isEmpty())
        return icon;
    return widget->style()->standardIcon(QStyle::SP_ComputerIcon);
}
