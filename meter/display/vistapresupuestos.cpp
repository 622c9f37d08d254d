#include "display/vistapresupuestos.h"

#include "display/avisoescritorio.h"
#include "display/frmbarraflotante.h"
#include "display/iconobandeja.h"
#include "metering/medidor.h"
#include "metering/presupuestos.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmCuentaAtras::frmCuentaAtras(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmCuentaAtras"));
    setWindowTitle(QStringLiteral("Colgar la línea"));
    lblCuentaAtras = new QLabel(this);
    lblCuentaAtras->setObjectName(QStringLiteral("lblCuentaAtras"));
    lblCuentaAtras->setWordWrap(true);
    cmdNoColgar = new QPushButton(QStringLiteral("&No colgar"), this);
    cmdNoColgar->setObjectName(QStringLiteral("cmdNoColgar"));
    cmdNoColgar->setDefault(true);
    auto *capa = new QVBoxLayout(this);
    capa->addWidget(lblCuentaAtras);
    auto *fila = new QHBoxLayout;
    fila->addStretch(1);
    fila->addWidget(cmdNoColgar);
    capa->addLayout(fila);
    // Kept: the countdown is over, and its window goes.
    connect(cmdNoColgar, &QPushButton::clicked, this, [this] {
        hide();
        Q_EMIT cancelada();
    });
}

void frmCuentaAtras::Muestra(int segundos, const QString &texto)
{
    lblCuentaAtras->setText(texto + u'\n' + QStringLiteral("Se colgará la línea dentro de %1 s.").arg(segundos));
    if (!isVisible()) {
        adjustSize();
        show();
        raise();
        // The keyboard comes here, so that Enter keeps the link: the one
        // key that changes nothing the user did not ask for.
        activateWindow();
        cmdNoColgar->setFocus();
    }
}

void frmCuentaAtras::closeEvent(QCloseEvent *evento)
{
    // Closing the window is keeping the link: nothing hangs up unseen.
    Q_EMIT cancelada();
    evento->accept();
}

AvisoEscritorio *EnlazaPresupuestos(Presupuestos &p, Medidor &medidor, const SuperficiesPresupuesto &s)
{
    auto *aviso = new AvisoEscritorio(s.bandeja, s.principal);
    QObject::connect(&p, &Presupuestos::aviso, aviso, &AvisoEscritorio::Muestra);

    auto *cuenta = new frmCuentaAtras(s.principal);
    QObject::connect(&p, &Presupuestos::cuentaAtras, cuenta, &frmCuentaAtras::Muestra);
    QObject::connect(&p, &Presupuestos::cuentaAtrasTerminada, cuenta, &QWidget::hide);
    QObject::connect(cuenta, &frmCuentaAtras::cancelada, &p, &Presupuestos::CancelaCuentaAtras);

    // The floating bar comes and goes: its cost panel takes the text when
    // it changes and whenever the bar shows its figures.
    const auto enBarra = [&p, barra = s.barra] {
        frmBarraFlotante *b = barra ? barra() : nullptr;
        QLabel *coste = b ? b->findChild<QLabel *>(QStringLiteral("Coste")) : nullptr;
        if (coste && coste->toolTip() != p.TextoRestante())
            coste->setToolTip(p.TextoRestante());
    };
    QObject::connect(&medidor, &Medidor::panelCambiado, &p, enBarra);
    QObject::connect(&p, &Presupuestos::restanteCambiado, &p,
        [enBarra, panel = QPointer<QLabel>(s.panelCoste), bandeja = s.bandeja](const QString &texto) {
            if (panel)
                panel->setToolTip(texto);
            if (bandeja)
                bandeja->PresupuestoEnMiniIcono(texto);
            enBarra();
        });
    return aviso;
}
