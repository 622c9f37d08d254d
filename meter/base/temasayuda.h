#pragma once

#include <QString>

#include <span>

/**
 * \brief The context numbers of the help and the page each one opens.
 *
 * A window asks for its topic by number (its "Ayuda" button, F1); the help
 * engine finds the page here. Pages are named relative to the help
 * collection's documentation folder, optionally with an anchor.
 */
enum ContextoAyuda : int {
    AyudaPrincipal = 10000,      ///< the main window
    AyudaBarraFlotante = 12000,  ///< the floating bar (shown as a popup)
    AyudaBandeja = 13000,        ///< the tray icon
    AyudaOpciones = 23000,       ///< the options dialog
    AyudaProgramas = 23100,      ///< a launched program's dialog
    AyudaTarifas = 28005,        ///< the tariff editor, "Tarifas" tab
    AyudaFestivos = 28006,       ///< the tariff editor, "Dias Festivos" tab
    AyudaTramo = 30000,          ///< the band dialog
    AyudaMarcado = 40000,        ///< dialing progress of a dial-up connection
    AyudaInicioSesion = 40100,   ///< the dial-up logon dialog
    AyudaInfoConexion = 40200,   ///< information on the active dial-up connection
    AyudaConexion = 50000,       ///< the connection dialog
    AyudaAsistente = 51000,      ///< the new-connection wizard
    AyudaCalendario = 52000,     ///< the date picker
    AyudaLogs = 60000,           ///< the log viewer
    AyudaInformes = 65000,       ///< the call history
    AyudaConsejo = 70000,        ///< the tip of the day
    AyudaMarcador = 90000,       ///< the phone dialer
};

struct TemaAyuda {
    int contexto;
    const char *pagina; ///< "tarifas.html" or "tarifas.html#tramos"
};

/// Every context number with its page, in number order.
std::span<const TemaAyuda> TemasAyuda();

/// The page of \a contexto, "" when no topic has that number.
QString PaginaAyuda(int contexto);

/// The page of the help's own first page and of the page on using the help.
QString PaginaPortadaAyuda();
QString PaginaUsoAyuda();
