#include "connections/controlesconexion.h"

#include "base/conexion.h"
#include "base/textos.h"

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
    barra->setValue(-qBound(1, numero, 999));
}

bool FlechaNumeroPeriodos(QScrollBar *barra, int tecla)
{
    if (tecla != Qt::Key_Up && tecla != Qt::Key_Down)
        return false;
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
    for (int unidad = 0; unidad <= 4; ++unidad)
        c.cboPeriodoDuracion->addItem(TextoRecurso(DesplazamientoUnidadPeriodo + unidad));
    c.txtFicheroLog = new QLineEdit(padre);
    c.txtFicheroLog->setObjectName(QStringLiteral("txtFicheroLog"));
    c.cmdFicheroLog = new QPushButton(QStringLiteral("..."), padre);
    c.cmdFicheroLog->setObjectName(QStringLiteral("cmdFicheroLog"));
    c.cmdFicheroLog->setAutoDefault(false);
    c.cmdFicheroLog->setFixedWidth(qRound(375 * padre->logicalDpiX() / 1440.0));

    c.filaInicio = new QHBoxLayout;
    c.filaInicio->addWidget(c.txtPeriodoInicio, 1);
    c.filaInicio->addWidget(c.imgCalendario);
    c.filaNumero = new QHBoxLayout;
    c.filaNumero->setSpacing(0);
    c.filaNumero->addWidget(c.txtNumeroPeriodos, 1);
    c.filaNumero->addWidget(c.vsNumeroPeriodos);
    c.filaLog = new QHBoxLayout;
    c.filaLog->addWidget(c.txtFicheroLog, 1);
    c.filaLog->addWidget(c.cmdFicheroLog);
    return c;
}
