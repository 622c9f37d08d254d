/*
 * Lays out, in its constructor, a dialog with a picture, two instructions and two buttons. It has
 * no call logic: the buttons end exec() through accept or reject, and the caller acts on the value
 * that comes back.
 */
#include "dialer/frmestadollamada.h"

#include "base/conexion.h"
#include "connections/controlesconexion.h"
#include "ui/ventanas.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmEstadoLlamada::frmEstadoLlamada(QWidget *parent)
    : QDialog(parent, BordeDialogo)
{
    setObjectName(QStringLiteral("frmEstadoLlamada"));
    setWindowTitle(QStringLiteral("Estado de la llamada"));

    imgTelefono = new QLabel(this);
    imgTelefono->setObjectName(QStringLiteral("imgTelefono"));
    imgTelefono->setPixmap(ImagenTipoConexion(TipoVoz));
    imgTelefono->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblHablar = new QLabel(QStringLiteral("Levante el receptor y haga clic en \"Hablar\"."), this);
    lblHablar->setObjectName(QStringLiteral("lblHablar"));
    lblColgar = new QLabel(
        QStringLiteral("Para desconectar, haga clic en \"Colgar\" y coloque el receptor en su sitio."), this);
    lblColgar->setObjectName(QStringLiteral("lblColgar"));
    // A wrapped label has no one natural width, so both get the same: 44 average characters of the
    // dialog's font. The layout can then work out their heights.
    for (QLabel *l : {lblHablar, lblColgar}) {
        l->setWordWrap(true);
        l->setFixedWidth(fontMetrics().averageCharWidth() * 44);
    }

    cmdHablar = new QPushButton(QStringLiteral("&Hablar"), this);
    cmdHablar->setObjectName(QStringLiteral("cmdHablar"));
    cmdHablar->setDefault(true);
    cmdColgar = new QPushButton(QStringLiteral("&Colgar"), this);
    cmdColgar->setObjectName(QStringLiteral("cmdColgar"));
    connect(cmdHablar, &QPushButton::clicked, this, &QDialog::accept);
    // Escape and the window's close button also end in reject(), so they count as "Colgar" without
    // code of their own.
    connect(cmdColgar, &QPushButton::clicked, this, &QDialog::reject);

    auto *capa = new QGridLayout(this);
    // Ties the window to its layout's size hint, so the user cannot resize it.
    capa->setSizeConstraint(QLayout::SetFixedSize);
    capa->setHorizontalSpacing(14);
    capa->setVerticalSpacing(10);
    capa->addWidget(imgTelefono, 0, 0, 2, 1);
    capa->addWidget(lblHablar, 0, 1);
    capa->addWidget(lblColgar, 1, 1);
    auto *botones = new QVBoxLayout;
    botones->addWidget(cmdHablar);
    botones->addWidget(cmdColgar);
    botones->addStretch(1);
    capa->addLayout(botones, 0, 2, 2, 1);
    capa->setRowStretch(1, 1);
    cmdHablar->setFocus();
}
