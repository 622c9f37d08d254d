#pragma once

#include <QIcon>

class QWidget;

/// The program's icon for the help window and the about box: the
/// application's own icon when it has one, else a stock computer icon.
QIcon ProgramIcon(const QWidget *widget);
