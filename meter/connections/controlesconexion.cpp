#include "connections/controlesconexion.h"

#include "connections/conexion.h"
#include "shell/textos.h"

#include <QIcon>
#include <QLabel>
#include <QScrollBar>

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
