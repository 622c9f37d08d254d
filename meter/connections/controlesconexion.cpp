/*
 * Builds the small controls two windows share for a connection's billing period and log file, and
 * converts between the number of periods and the position of its scroll bar. Widgets are children
 * of the parent passed in, while the three rows come back as layouts with no parent, so the caller
 * must place them in a layout of its own. The period count lives in the bar alone: writes go
 * through one clamping function and reads through one negation. Only the log box is wired up here;
 * copying the bar's number into its text box is left to the caller.
 */
#include "connections/controlesconexion.h"

#include "base/conexion.h"
#include "base/textos.h"
#include "ui/twips.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

QPixmap ImagenTipoConexion(int tipo, int lado)
{
    // The order must follow the kind numbers, which count from 1: kind 4 takes entry 3, "ras". A
    // new kind needs both an entry here and a wider upper bound in the check below.
    static const char *const iconos[] = { "nc", "periodo", "hoy", "ras", "bbs", "voz", "fax" };
    if (tipo < TipoNueva || tipo > TipoFax)
        return QPixmap();
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(iconos[tipo - 1]))).pixmap(lado, lado);
}

QLabel *Etiqueta(int texto, QWidget *control, QWidget *padre, const char *nombre)
{
    auto *etiqueta = new QLabel(TextoRecurso(texto), padre);
    etiqueta->setObjectName(QLatin1String(nombre));
    etiqueta->setBuddy(control);
    return etiqueta;
}

QScrollBar *CreaBarraPeriodos(QWidget *padre)
{
    auto *barra = new QScrollBar(Qt::Vertical, padre);
    barra->setObjectName(QStringLiteral("vsNumeroPeriodos"));
    // A vertical bar has its minimum at the top and its up arrow subtracts, hence the negative
    // range: from -5 the arrow goes to -6, read back as 6. Setting the range also moves the bar's
    // initial 0 to -1, so a new bar reads 1.
    barra->setRange(-999, -1);
    barra->setSingleStep(1);
    barra->setPageStep(1);
    return barra;
}

int NumeroPeriodosDeBarra(const QScrollBar *barra)
{
    return -barra->value();
}

void PonNumeroPeriodos(QScrollBar *barra, int numero)
{
    // Clamped before the sign changes: 0 becomes 1 and is stored as -1, 1500 is stored as -999.
    // Setting the value the bar already has emits no valueChanged, so a text box that follows that
    // signal is not refreshed.
    barra->setValue(-qBound(1, numero, 999));
}

bool FlechaNumeroPeriodos(QScrollBar *barra, int tecla)
{
    if (tecla != Qt::Key_Up && tecla != Qt::Key_Down)
        return false;
    // At 999 the Up key asks for 1000 and stays at 999; the key still counts as handled.
    PonNumeroPeriodos(barra, NumeroPeriodosDeBarra(barra) + (tecla == Qt::Key_Up ? 1 : -1));
    return true;
}

ControlesPeriodo CreaControlesPeriodo(QWidget *padre)
{
    ControlesPeriodo c;
    c.txtPeriodoInicio = new QLineEdit(padre);
    c.txtPeriodoInicio->setObjectName(QStringLiteral("txtPeriodoInicio"));
    c.txtPeriodoInicio->setReadOnly(true);
    c.txtPeriodoInicio->setAlignment(Qt::AlignCenter);
    c.imgCalendario = new QToolButton(padre);
    c.imgCalendario->setObjectName(QStringLiteral("imgCalendario"));
    c.imgCalendario->setIcon(QIcon(QStringLiteral(":/icons/calendario.svg")));
    c.imgCalendario->setAutoRaise(true);
    c.imgCalendario->setFocusPolicy(Qt::NoFocus);
    c.txtNumeroPeriodos = new QLineEdit(padre);
    c.txtNumeroPeriodos->setObjectName(QStringLiteral("txtNumeroPeriodos"));
    c.txtNumeroPeriodos->setReadOnly(true);
    c.txtNumeroPeriodos->setAlignment(Qt::AlignRight);
    c.vsNumeroPeriodos = CreaBarraPeriodos(padre);
    c.vsNumeroPeriodos->setFixedHeight(c.txtNumeroPeriodos->sizeHint().height());
    c.cboPeriodoDuracion = new QComboBox(padre);
    c.cboPeriodoDuracion->setObjectName(QStringLiteral("cboPeriodoDuracion"));
    // Items go in by unit number, so the box's current index is the unit itself.
    for (int unidad = 0; unidad <= 4; ++unidad)
        c.cboPeriodoDuracion->addItem(TextoRecurso(DesplazamientoUnidadPeriodo + unidad));
    c.txtFicheroLog = new QLineEdit(padre);
    c.txtFicheroLog->setObjectName(QStringLiteral("txtFicheroLog"));
    c.cmdFicheroLog = new QPushButton(QStringLiteral("..."), padre);
    c.cmdFicheroLog->setObjectName(QStringLiteral("cmdFicheroLog"));
    // Keeps Enter in a dialog from pressing this button.
    c.cmdFicheroLog->setAutoDefault(false);
    c.cmdFicheroLog->setFixedWidth(TwipsX(padre, 375));

    // The log box shows the path from its start, and the whole path as its
    // tooltip; while it is edited it scrolls as usual.
    QLineEdit *log = c.txtFicheroLog;
    QObject::connect(log, &QLineEdit::textChanged, log, [log](const QString &ruta) {
        log->setToolTip(ruta);
        if (!log->hasFocus())
            log->setCursorPosition(0);
    });
    QObject::connect(log, &QLineEdit::editingFinished, log, [log] { log->setCursorPosition(0); });

    // The start date and the number of periods are boxes of one width, each
    // with its button of one width beside it, so both rows end together;
    // the number, 1 to 999, needs no more room than the date.
    const int caja = c.txtPeriodoInicio->fontMetrics().horizontalAdvance(QStringLiteral("00-mmm-0000"))
        + c.txtPeriodoInicio->sizeHint().height();
    // The wider of the two hints, so neither button is cut.
    const int boton = qMax(c.imgCalendario->sizeHint().width(), c.vsNumeroPeriodos->sizeHint().width());
    for (QLineEdit *e : { c.txtPeriodoInicio, c.txtNumeroPeriodos })
        e->setFixedWidth(caja);
    c.imgCalendario->setFixedWidth(boton);
    c.vsNumeroPeriodos->setFixedWidth(boton);

    const auto fila = [](QWidget *campo, QWidget *junto) {
        auto *f = new QHBoxLayout;
        f->setSpacing(0);
        f->addWidget(campo);
        f->addWidget(junto);
        f->addStretch(1);
        return f;
    };
    c.filaInicio = fila(c.txtPeriodoInicio, c.imgCalendario);
    c.filaNumero = fila(c.txtNumeroPeriodos, c.vsNumeroPeriodos);
    c.filaLog = new QHBoxLayout;
    c.filaLog->addWidget(c.txtFicheroLog, 1);
    c.filaLog->addWidget(c.cmdFicheroLog);
    return c;
}

int AnchoFilaPeriodo(const ControlesPeriodo &c)
{
    // A fixed width is also the maximum width, so this is right even before the window is laid
    // out, when width() is not yet.
    return c.txtPeriodoInicio->maximumWidth() + c.imgCalendario->maximumWidth();
}
