#include "shell/frmsplash.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    imgSplash = new QLabel(this);
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    // The picture is drawn at its own size in device-independent pixels,
    // sharp on a high-density screen.
    const QIcon dibujo(QStringLiteral(":/splash.svg"));
    const QSize tamano(400, 220);
    imgSplash->setPixmap(dibujo.pixmap(tamano, devicePixelRatioF()));
    imgSplash->setFixedSize(tamano);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(imgSplash);
    setFixedSize(tamano);
}

void frmSplash::Muestra()
{
    if (QScreen *pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    show();
    // Let it be drawn before the start-up goes on.
    QApplication::processEvents();
}
