/*
 * Shows one month in a frameless dialog and lets keys, a small scroll bar or the mouse move the
 * date. Two dates are kept apart: the grid's, which keys and bar change through Muestra, and
 * m_resultado, which setFecha and Acepta write. Cancelling therefore leaves the date last given as
 * the result. EligeFecha runs the whole sequence: set the date, settle the size, centre, execute,
 * read the result.
 */
#include "tariffs/frmcal.h"

#include "base/temasayuda.h"
#include "platform/helpengine.h"
#include "platform/prompter.h"
#include "base/textos.h"
#include "ui/ventanas.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

frmCal::frmCal(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_vista(new VistaMes(CalendarioMes::ModoSelector, this))
    , m_barra(new QScrollBar(Qt::Horizontal, m_vista))
    , m_resultado(QDate::currentDate())
{
    setObjectName(QStringLiteral("frmCal"));
    setProperty(PropiedadContextoAyuda, int(AyudaCalendario));
    m_vista->setObjectName(QStringLiteral("picCalendario"));
    m_vista->setAccessibleName(QStringLiteral("Calendario"));
    m_barra->setObjectName(QStringLiteral("hsbMes"));
    // The bar shows no position: it rests at 0, and one click takes it to -1 or 1, the number of
    // months to move.
    m_barra->setRange(-1, 1);
    m_barra->setSingleStep(1);
    m_barra->setPageStep(1);
    m_barra->setValue(0);
    // A bar that took the focus would also take the arrow and page keys meant for keyPressEvent.
    m_barra->setFocusPolicy(Qt::NoFocus);
    m_vista->setMinimumSize(m_vista->sizeHint());
    m_vista->installEventFilter(this);

    auto *botones = new QDialogButtonBox(this);
    QPushButton *aceptar = botones->addButton(TextoRecurso(230), QDialogButtonBox::AcceptRole);
    QPushButton *cancelar = botones->addButton(TextoRecurso(231), QDialogButtonBox::RejectRole);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    aceptar->setDefault(true);
    aceptar->setAutoDefault(false);
    cancelar->setAutoDefault(false);

    auto *capa = new QVBoxLayout(this);
    const int margen = AnchoBorde + 4;
    capa->setContentsMargins(margen, margen, margen, margen);
    capa->addWidget(m_vista, 1);
    capa->addWidget(botones);

    connect(aceptar, &QPushButton::clicked, this, &frmCal::Acepta);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_vista, &VistaMes::dobleClick, this, &frmCal::Acepta);
    connect(m_barra, &QScrollBar::valueChanged, this, [this](int v) {
        // Putting the bar back to 0 below emits valueChanged again; this test ends that second
        // call.
        if (v == 0)
            return;
        Muestra(MueveMeses(FechaMostrada(), v));
        m_barra->setValue(0);
    });
    m_vista->setFocus();
}

void frmCal::setFecha(const QDate &fecha)
{
    m_resultado = fecha;
    Muestra(fecha);
}

QDate frmCal::MueveMeses(const QDate &fecha, int meses)
{
    int mes = fecha.month() - 1 + meses;
    // Integer division truncates towards zero, hence the -11 for negative months: January back one
    // gives mes -1 and (-1 - 11) / 12 = -1 year, and the next line turns -1 into 12, December.
    int anio = fecha.year() + (mes >= 0 ? mes / 12 : (mes - 11) / 12);
    mes = ((mes % 12) + 12) % 12 + 1;
    // Adding days to the 1st avoids building a date such as 31 February, which QDate would hold as
    // invalid and Muestra would drop.
    return QDate(anio, mes, 1).addDays(fecha.day() - 1);
}

QDate frmCal::EligeFecha(QWidget *sobre, const QDate &fecha, Prompter &prompter)
{
    DialogoModal abierto(prompter);
    frmCal cal(sobre);
    cal.setFecha(fecha);
    cal.adjustSize();
    CentraVentana(&cal, sobre);
    cal.exec();
    return cal.Fecha();
}

void frmCal::keyPressEvent(QKeyEvent *e)
{
    QDate nueva;
    const QDate f = FechaMostrada();
    switch (e->key()) {
    case Qt::Key_PageUp: nueva = MueveMeses(f, -1); break;
    case Qt::Key_PageDown: nueva = MueveMeses(f, 1); break;
    case Qt::Key_Left: nueva = f.addDays(-1); break;
    case Qt::Key_Right: nueva = f.addDays(1); break;
    case Qt::Key_Up: nueva = f.addDays(-7); break;
    case Qt::Key_Down: nueva = f.addDays(7); break;
    // Other keys go to QDialog, which handles Esc and Enter.
    default: QDialog::keyPressEvent(e); return;
    }
    Muestra(nueva);
}

bool frmCal::eventFilter(QObject *o, QEvent *e)
{
    // Keep the scroll bar in the title area, at its right end.
    if (o == m_vista && e->type() == QEvent::Resize) {
        const GeometriaMes g = CalculaGeometria(m_vista->grid, m_vista->size());
        // At most a quarter of a narrow title: 100 pixels give 25, 200 give 34.
        const int ancho = qMin(34, g.titulo.width() / 4);
        m_barra->setGeometry(g.titulo.right() - ancho - 1, g.titulo.top() + 2, ancho, g.titulo.height() - 4);
    }
    return QDialog::eventFilter(o, e);
}

void frmCal::paintEvent(QPaintEvent *e)
{
    QDialog::paintEvent(e);
    // A fixed dialog border of its own: the window has no title bar, and
    // without a border a window manager draws nothing around it.
    QPainter p(this);
    const QPalette &c = palette();
    const struct {
        QColor arriba, abajo;
    } bordes[AnchoBorde] = {
        { c.color(QPalette::Midlight), c.color(QPalette::Shadow) },
        { c.color(QPalette::Light), c.color(QPalette::Dark) },
        { c.color(QPalette::Button), c.color(QPalette::Button) },
    };
    // Each turn draws a ring one pixel further in. The dark lines come second, so they own the
    // shared corners; bordes needs one row per ring.
    for (int i = 0; i < AnchoBorde; ++i) {
        const QRect r = rect().adjusted(i, i, -i, -i);
        p.setPen(bordes[i].arriba);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bordes[i].abajo);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
}

void frmCal::Acepta()
{
    m_resultado = FechaMostrada();
    accept();
}

void frmCal::Muestra(const QDate &fecha)
{
    // A step beyond the dates QDate can hold gives an invalid date, and the grid then stays where
    // it is.
    if (!fecha.isValid())
        return;
    m_vista->grid.fecha = fecha;
    // Grow, never shrink, so the title always fits and the window does not jump.
    m_vista->setMinimumWidth(qMax(m_vista->minimumWidth(), m_vista->sizeHint().width()));
    m_vista->update();
}
