/*
 * Builds a fixed-size dialog with a logo, the product line and four addresses, and hands an
 * address to the desktop when it is double-clicked. The constructor makes the addresses read-only
 * line edits and installs the dialog as their event filter. A double click then travels through
 * eventFilter() to Destino(), which turns the control into a target, and from there to
 * AbreDocumento(). The button and a plain Escape both end in accept().
 */
#include "help/frmacercade.h"

#include "base/textos.h"
#include "help/abredocumento.h"
#include "help/textosayuda.h"
#include "ui/ventanas.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmAcercaDe::frmAcercaDe(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAcercaDe"));
    setWindowTitle(TextoRecurso(200));

    auto *picLogo = new QLabel(this);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    picLogo->setPixmap(QIcon(QStringLiteral(":/icons/telvora.svg")).pixmap(64, 64));
    picLogo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lblProductName = new QLabel(TextoProducto(), this);
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    QFont grande = lblProductName->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.25);
    lblProductName->setFont(grande);

    auto *linea = new QFrame(this);
    linea->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    lblMasInformacion = new QLabel(TextoRecurso(204), this);
    lblMasInformacion->setObjectName(QStringLiteral("lblMasInformacion"));

    // A read-only line edit, unlike a plain label, lets the user select and copy the address with
    // mouse or keyboard. The object name must be Latin-1, as it is wrapped in a QLatin1String.
    auto direccion = [this](const QString &texto, const char *nombre) {
        auto *t = new QLineEdit(texto, this);
        t->setObjectName(QLatin1String(nombre));
        t->setReadOnly(true);
        t->setFrame(false);
        t->setCursor(Qt::PointingHandCursor);
        t->setToolTip(QStringLiteral("Doble clic para abrir"));
        QPalette p = t->palette();
        p.setColor(QPalette::Text, QColor(0, 0, 0xff));
        // Painting the box in the window's own colour, with no frame, makes it look like text on
        // the dialog rather than a field to fill in.
        p.setColor(QPalette::Base, p.color(QPalette::Window));
        t->setPalette(p);
        // A line edit does not grow with its text, so the width is measured; the 16 extra pixels
        // leave room for the inner margins, and a 200 pixel address gets at least 216.
        t->setMinimumWidth(t->fontMetrics().horizontalAdvance(texto) + 16);
        t->installEventFilter(this);
        return t;
    };
    txtWWW1 = direccion(DireccionWeb(), "txtWWW1");
    txtWWW2 = direccion(DireccionWebDescargas(), "txtWWW2");
    txtDirEmail1 = direccion(DireccionCorreo(), "txtDirEmail1");
    txtDirEmail2 = direccion(DireccionCorreoSoporte(), "txtDirEmail2");
    txtWWW1->setAccessibleName(QStringLiteral("Página web"));
    txtWWW2->setAccessibleName(QStringLiteral("Página de descargas"));
    txtDirEmail1->setAccessibleName(QStringLiteral("Correo de información"));
    txtDirEmail2->setAccessibleName(QStringLiteral("Correo de soporte"));

    cmdAceptar = new QPushButton(TextoRecurso(230), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);

    auto *texto = new QVBoxLayout;
    texto->addWidget(lblProductName);
    texto->addWidget(linea);
    texto->addSpacing(6);
    texto->addWidget(lblMasInformacion);
    for (QLineEdit *t : {txtWWW1, txtWWW2, txtDirEmail1, txtDirEmail2})
        texto->addWidget(t);
    texto->addSpacing(8);
    texto->addLayout(FilaBotones({cmdAceptar}));

    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(16, 16, 16, 12);
    l->setSpacing(16);
    l->addWidget(picLogo);
    l->addLayout(texto, 1);
    // The layout fixes the dialog at its size hint, so longer texts or a larger font enlarge the
    // window and the user cannot resize it.
    l->setSizeConstraint(QLayout::SetFixedSize);
    cmdAceptar->setFocus();
}

// Compares pointers, not contents. Web addresses are returned as displayed, while the mail ones
// get the scheme that makes the desktop start a new message.
QString frmAcercaDe::Destino(const QLineEdit *control) const
{
    if (control == txtWWW1 || control == txtWWW2)
        return control->text();
    if (control == txtDirEmail1 || control == txtDirEmail2)
        return QStringLiteral("mailto:") + control->text();
    return {};
}

bool frmAcercaDe::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonDblClick) {
        // The cast gives null for an object that is not a line edit; Destino() answers that with
        // an empty string and the event takes the normal path.
        if (const QString d = Destino(qobject_cast<QLineEdit *>(objeto)); !d.isEmpty()) {
            AbreDocumento(d);
            // Consuming the event keeps the line edit from also selecting the word under the
            // pointer.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmAcercaDe::keyPressEvent(QKeyEvent *e)
{
    // QDialog would reject on Escape; here the result is Accepted, the same as with the button.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
