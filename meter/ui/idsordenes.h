#pragma once

/**
 * \file
 * The ids of the meter's commands, one constant each: every surface that
 * shows a command (menus, toolbar, context menu, tray menu, floating bar)
 * names it by these, and code runs one by its id, so a misspelt id does not compile. An id is the command's given
 * name and its QAction's objectName; the commands themselves are declared
 * once, in ConjuntoOrdenes (ui/ordenes.cpp).
 */

namespace IdsOrdenes {

// "&Archivo"
inline constexpr char MnuSalir[] = "mnuSalir";

// "&Ver"
inline constexpr char MnuBarraHerramientas[] = "mnuBarraHerramientas";
inline constexpr char MnuConexiones[] = "mnuConexiones";
inline constexpr char MnuBarraEstado[] = "mnuBarraEstado";
inline constexpr char MnuSiempreVisible[] = "mnuSiempreVisible";
inline constexpr char MnuBarraFlotante[] = "mnuBarraFlotante";
inline constexpr char MnuMinimizado[] = "mnuMinimizado";
inline constexpr char MnuMiniIcono[] = "mnuMiniIcono";
inline constexpr char MnuInformes[] = "mnuInformes";

// "&Opciones"
inline constexpr char MnuConfiguracion[] = "mnuConfiguracion";
inline constexpr char MnuTarifas[] = "mnuTarifas";
inline constexpr char MnuModoATR[] = "mnuModoATR";
inline constexpr char MnuModoBBS[] = "mnuModoBBS";
inline constexpr char MnuModoManual[] = "mnuModoManual";
inline constexpr char MnuDeshabilitar[] = "mnuDeshabilitar";
inline constexpr char MnuGuardarConfiguracion[] = "mnuGuardarConfiguracion";

// "Ay&uda"
inline constexpr char MnuTemasAyuda[] = "mnuTemasAyuda";
inline constexpr char MnuBuscarAyuda[] = "mnuBuscarAyuda";
inline constexpr char MnuUsoAyuda[] = "mnuUsoAyuda";
inline constexpr char MnuConsejo[] = "mnuConsejo";
inline constexpr char MnuAcercaDe[] = "mnuAcercaDe";

// The connection list's context menu.
inline constexpr char MnuConectar[] = "mnuConectar";
inline constexpr char MnuEliminar[] = "mnuEliminar";
inline constexpr char MnuPropiedades[] = "mnuPropiedades";

// The toolbar's buttons of their own (the others are variants, below).
inline constexpr char TbrSiempreVisible[] = "tbrSiempreVisible";
inline constexpr char TbrIconosGrandes[] = "tbrIconosGrandes";
inline constexpr char TbrDetalles[] = "tbrDetalles";

// The tray menu's entries of its own.
inline constexpr char MnuMiniIconoAbrir[] = "mnuMiniIconoAbrir";
inline constexpr char MnuMiniIconoConectar[] = "mnuMiniIconoConectar";
inline constexpr char MnuMiniIconoDeshabilitar[] = "mnuMiniIconoDeshabilitar";
inline constexpr char MnuMiniIconoCerrar[] = "mnuMiniIconoCerrar";
inline constexpr char MnuMiniIconoCerrarMenu[] = "mnuMiniIconoCerrarMenu";

// The floating bar's menu.
inline constexpr char MnuBarraFlotanteRestaurar[] = "mnuBarraFlotanteRestaurar";
inline constexpr char MnuBarraFlotanteCerrar[] = "mnuBarraFlotanteCerrar";
inline constexpr char MnuBarraFlotanteSiempreVisible[] = "mnuBarraFlotanteSiempreVisible";

// The commands that open a window and are reached only by a window's
// button: the wizard (the list's "Nueva Conexión" row), dialing a dial-up
// connection and the phone dialer (the start button), the information on
// the dial-up link (the clock).
inline constexpr char OrdNuevaConexion[] = "ordNuevaConexion";
inline constexpr char OrdMarcaRAS[] = "ordMarcaRAS";
inline constexpr char OrdMarcador[] = "ordMarcador";
inline constexpr char OrdInformacionConexion[] = "ordInformacionConexion";

// Variants: another entry of a command above, with a caption or picture of
// its own (ConjuntoOrdenes::Variante).
inline constexpr char TbrOpciones[] = "tbrOpciones";
inline constexpr char TbrModoATR[] = "tbrModoATR";
inline constexpr char TbrModoBBS[] = "tbrModoBBS";
inline constexpr char TbrModoManual[] = "tbrModoManual";
inline constexpr char TbrPropiedades[] = "tbrPropiedades";
inline constexpr char TbrAyuda[] = "tbrAyuda";
inline constexpr char TbrInformes[] = "tbrInformes";
inline constexpr char MnuMiniIconoModoATR[] = "mnuMiniIconoModoATR";
inline constexpr char MnuMiniIconoModoBBS[] = "mnuMiniIconoModoBBS";
inline constexpr char MnuMiniIconoModoManual[] = "mnuMiniIconoModoManual";

} // namespace IdsOrdenes
