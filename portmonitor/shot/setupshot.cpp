// For the screenshots: OvrelMon as it starts in the working directory, with
// "&Set Up" pressed once its window is up.
#include "program.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Program program;
    program.window.show();
    QTimer::singleShot(700, &program.window, [&program] {
        if (auto *setUp = program.window.findChild<QPushButton *>(QStringLiteral("Button3")))
            setUp->click();
    });
    return app.exec();
}
