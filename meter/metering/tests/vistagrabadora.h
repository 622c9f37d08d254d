#pragma once

#include "connections/conexiones.h"
#include "metering/reloj.h"
#include "metering/vistamedidor.h"

#include <QHash>
#include <QMap>
#include <QStringList>

#include <functional>

/**
 * A main window for the engine's tests: remembers every state it was given
 * and logs every write, so a test can check both what is shown and how
 * often it was written.
 */
class VistaGrabadora : public VistaMedidor, public SuperficieReloj
{
public:
    using Control = VistaMedidor::Control;

    // --- what the engine wrote -------------------------------------------
    bool temporizador = false;
    QMap<int, QString> paneles; ///< status panels 1 to 4
    int luz = -9; ///< status panel 5
    QMap<QString, QString> panelesBarra; ///< floating bar panels
    int luzBarra = -9;
    QString caption;
    QString tooltip;
    int imagenBandeja = -9;
    bool iconoHabilitado = false;
    QHash<Control, bool> habilitado;
    QHash<Control, bool> marcado;
    QHash<Control, QString> texto;
    QMap<QPair<QString, int>, QString> celdas;
    QString textoReloj;
    quint32 fondo = 0;
    quint32 digitos = 65280;

    QStringList registro; ///< one line per write, in order
    int eventosProcesados = 0;
    int listasReconstruidas = 0;
    int asistentesAbiertos = 0;
    int programasLanzados = 0;

    // --- what the window looks like ----------------------------------------
    bool barraVisible = false;
    bool ventanaVisible = true;
    bool minimizada = false;
    bool bandeja = false;
    QString filaSeleccionada;
    QMap<QString, QString> tarifaFila; ///< rows of the list: name -> "Tarifa"

    std::function<void()> alProcesarEventos; ///< runs inside ProcesaEventos()
    RegistroConexiones *conexiones = nullptr; ///< where ConectaConexion() goes

    int escrituras(const QString &prefijo) const
    {
        int n = 0;
        for (const QString &l : registro)
            n += l.startsWith(prefijo);
        return n;
    }

    // --- VistaMedidor --------------------------------------------------------
    void TemporizadorMedicion(bool enMarcha) override { temporizador = enMarcha; }
    void ProcesaEventos() override
    {
        ++eventosProcesados;
        if (alProcesarEventos)
            alProcesarEventos();
    }
    void PanelEstado(int panel, const QString &t) override
    {
        paneles[panel] = t;
        registro << QStringLiteral("panel%1=%2").arg(panel).arg(t);
    }
    void LuzEstado(int l) override
    {
        luz = l;
        registro << QStringLiteral("luz=%1").arg(l);
    }
    bool BarraFlotanteVisible() const override { return barraVisible; }
    void PanelBarraFlotante(const QString &clave, const QString &t) override
    {
        panelesBarra[clave] = t;
        registro << QStringLiteral("barra.%1=%2").arg(clave, t);
    }
    void LuzBarraFlotante(int l) override { luzBarra = l; }
    void CierraBarraFlotante() override
    {
        barraVisible = false;
        registro << "cierraBarra";
    }
    bool VentanaVisible() const override { return ventanaVisible; }
    bool VentanaMinimizada() const override { return minimizada; }
    void AbreVentana() override
    {
        ventanaVisible = true;
        minimizada = false;
        registro << "abreVentana";
    }
    void MinimizaVentana() override
    {
        minimizada = true;
        registro << "minimiza";
    }
    void CaptionVentana(const QString &t) override
    {
        caption = t;
        registro << "caption=" + t;
    }
    void IconoVentana(bool h) override { iconoHabilitado = h; }
    bool BandejaActiva() const override { return bandeja; }
    void TooltipBandeja(const QString &t) override
    {
        tooltip = t;
        registro << "tooltip=" + t;
    }
    void ImagenBandeja(int i) override { imagenBandeja = i; }
    void HabilitaControl(Control c, bool h) override { habilitado[c] = h; }
    void MarcaControl(Control c, bool m) override { marcado[c] = m; }
    void TextoControl(Control c, const QString &t) override { texto[c] = t; }
    void CeldaLista(const QString &clave, Columna col, const QString &t) override
    {
        celdas[{ clave, int(col) }] = t;
        registro << QStringLiteral("celda.%1.%2=%3").arg(clave).arg(int(col)).arg(t);
    }
    std::optional<QString> SeleccionaFila(const QString &nombre) override
    {
        if (!tarifaFila.contains(nombre))
            return std::nullopt;
        filaSeleccionada = nombre;
        return tarifaFila.value(nombre);
    }
    QString ClaveFilaSeleccionada() const override { return filaSeleccionada; }
    void ActualizaListaConexiones() override { ++listasReconstruidas; }
    void AbreAsistenteConexiones() override { ++asistentesAbiertos; }
    void ConectaConexion() override
    {
        if (conexiones)
            conexiones->ConectaConexion();
    }
    void LanzaProgramas() override
    {
        ++programasLanzados;
        registro << "lanzaProgramas";
    }

    // --- SuperficieReloj -----------------------------------------------------
    void EscribeTexto(const QString &t) override
    {
        textoReloj = t;
        registro << "reloj=" + t;
    }
    quint32 ColorFondo() const override { return fondo; }
    void FijaColorFondo(quint32 c) override
    {
        fondo = c;
        registro << QStringLiteral("fondo=%1").arg(c);
    }
    quint32 ColorDigitos() const override { return digitos; }
    void FijaColorDigitos(quint32 c) override
    {
        digitos = c;
        registro << QStringLiteral("digitos=%1").arg(c);
    }
};
