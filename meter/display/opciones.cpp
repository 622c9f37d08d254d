#include "display/opciones.h"

#include "base/configuracion.h"

#include <QDir>

// Folders are worked out on the text alone, and the stored numbers of the two lists are mapped in
// pairs of functions that must stay each other's inverse. PartesSonido undoes what ValorSonido
// builds. RestauraOpciones copies field by field, so a setting newly edited by the dialog needs a
// line there too, or cancelling would leave it changed.
QString CarpetaDeRuta(const QString &texto, const QString &actual)
{
    QString ruta = texto.trimmed();
    if (ruta.isEmpty())
        return QString();
    // For "~" alone mid(2) is empty, which leaves the home folder and a slash.
    if (ruta == QLatin1String("~") || ruta.startsWith(QLatin1String("~/")))
        ruta = QDir::homePath() + u'/' + ruta.mid(2);
    const int barra = ruta.lastIndexOf(u'/');
    ruta = barra < 0 ? actual : ruta.left(barra + 1);
    // "/" is cut down to nothing here and gets its slash back below; "/a//" becomes "/a/".
    while (ruta.endsWith(u'/'))
        ruta.chop(1);
    return ruta + u'/';
}

QString ValorSonido(bool activo, const QString &fichero)
{
    return QLatin1String(activo ? "1;" : "0;") + fichero;
}

void PartesSonido(const QString &valor, bool &activo, QString &fichero)
{
    // Only the first ";" separates: "1;/a;b.wav" gives the file "/a;b.wav".
    const int separador = valor.indexOf(u';');
    if (separador < 0) {
        activo = false;
        fichero.clear();
        return;
    }
    activo = valor.left(separador).trimmed().toInt() != 0;
    fichero = valor.mid(separador + 1);
}

quint8 EstadoInicialDeIndice(int indice)
{
    return indice == 2 ? 3 : indice == 1 ? 1 : 0;
}

int IndiceDeEstadoInicial(quint8 estado)
{
    return estado == 3 ? 2 : estado == 1 ? 1 : 0;
}

quint8 AlConectarDeIndice(int indice)
{
    // Item 0 falls through to 3, as does an index of -1 from a list with no selection.
    return indice == 1 ? 0 : indice == 2 ? 1 : 3;
}

int IndiceDeAlConectar(quint8 valor)
{
    return valor == 0 ? 1 : valor == 1 ? 2 : 0;
}

void RestauraOpciones(Configuracion &c, const Configuracion &s)
{
    c.PuertoCOM = s.PuertoCOM;
    c.TiempoNegociacion = s.TiempoNegociacion;
    c.TiempoDescartar = s.TiempoDescartar;
    c.SonidoInicio = s.SonidoInicio;
    c.SonidoFin = s.SonidoFin;
    c.AvisoActivo = s.AvisoActivo;
    c.AvisoMs = s.AvisoMs;
    c.AvisoSonido = s.AvisoSonido;
    c.Editor = s.Editor;
    c.HelpDir = s.HelpDir;
    c.LogsDir = s.LogsDir;
    c.ActLogsCadaPaso = s.ActLogsCadaPaso;
    c.WinEstadoInicial = s.WinEstadoInicial;
    c.MostraTip = s.MostraTip;
    c.BarraFlotanteAlMinimizar = s.BarraFlotanteAlMinimizar;
    c.BackColorReloj = s.BackColorReloj;
    c.ForeColorReloj = s.ForeColorReloj;
    c.ColoresRelojSegunTarifa = s.ColoresRelojSegunTarifa;
    c.AlConectar = s.AlConectar;
    c.OcultaConectado = s.OcultaConectado;
    c.MuestraConexion = s.MuestraConexion;
    c.MuestraTarifa = s.MuestraTarifa;
    c.MuestraSigPaso = s.MuestraSigPaso;
    c.MuestraPasos = s.MuestraPasos;
    c.MuestraCoste = s.MuestraCoste;
    c.MuestraTiempo = s.MuestraTiempo;
}
