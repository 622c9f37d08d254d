#pragma once

#include "base/configuracion.h"

#include <QDialog>

#include <functional>

class Clock;
class PaginaFestivos;
class PaginaTarifas;
class Prompter;
class QPushButton;
class QTabWidget;
class SeleccionTramo;
class Tarifas;

/**
 * \brief What the tariff editor needs of the rest of the program.
 */
struct EntornoTarifas {
    Tarifas &tarifas;
    /// The band in force, refreshed when the editor closes so that an edit
    /// of today's bands reaches the call clock at once.
    SeleccionTramo &tramos;
    /// The settings in force, read; the price, the tax and the holidays
    /// change through the door the tariffs were given.
    const Configuracion &config;
    Prompter &prompter;
    const Clock &clock;
    /// The main window, whose always-on-top state is set aside while the
    /// editor is open; null when there is none.
    QWidget *Principal = nullptr;
    /// Opens a help topic by its context number; empty: no help offered.
    std::function<void(int)> Ayuda = {};
    /**
     * Asks for a line of text (title, prompt, answer in and out); false when
     * cancelled. Empty: the toolkit's input box.
     */
    std::function<bool(const QString &titulo, const QString &pregunta, QString &respuesta)> PideTexto = {};
    /**
     * The settings' door: the band dialog's custom colours go through it,
     * and it is handed the settings unchanged when the editor closes, so
     * that whoever follows them (the clock's colours) sees the bands as
     * edited. Empty: the custom colours are not kept and nobody is told.
     */
    CambioConfiguracion CambiaConfiguracion = {};
};

/**
 * Opens the tariff editor modally over \a sobre, with the metering tick held
 * back and the main window off top meanwhile; when it closes, the band in
 * force is chosen again from the store and the settings are handed over
 * once more (EntornoTarifas::CambiaConfiguracion). False when the settings' root key
 * is not open (the editor then does not open).
 */
bool AbreTarifas(QWidget *sobre, EntornoTarifas &entorno);

/**
 * \brief The tariff editor: the step price, the tax and whether it is
 * added; the tariffs with their bands per day type (PaginaTarifas); the
 * holidays (PaginaFestivos).
 *
 * Tariffs and bands are written to the store at once, one operation at a
 * time (a band with the neighbours moved to meet it in one write); the
 * price, the tax, the add-tax flag and the holidays change the settings in
 * force at once, through the tariffs (Tarifas), and are stored with the
 * next settings save. There is no
 * cancel: "Aceptar" closes it.
 */
class frmTarifas : public QDialog
{
    Q_OBJECT
public:
    explicit frmTarifas(EntornoTarifas &entorno, QWidget *parent = nullptr);
    ~frmTarifas() override;

    /// The tariffs tab, with the commands of its pop-up menus.
    PaginaTarifas &TabTarifas() const { return *m_paginaTarifas; }
    /// The holidays tab.
    PaginaFestivos &TabFestivos() const { return *m_paginaFestivos; }

    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void CambiaPagina(int indice);
    void Ayuda();

    EntornoTarifas &m_e;

    QTabWidget *tabTarifas;
    PaginaTarifas *m_paginaTarifas;
    PaginaFestivos *m_paginaFestivos;
    QPushButton *cmdAceptar, *cmdAyuda;

    int m_tabAnterior = 0;
};
