#pragma once

#include "base/conexion.h"
#include "base/configuracion.h"
#include "platform/keyvaluestore.h"
#include "tariffs/calculo.h"
#include "tariffs/tramo.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Clock;
class Prompter;

// --- Day types ---------------------------------------------------------------
//
// A day index (DiaTarifa) is 1 to 7: the weekday from Monday = 1 to Sunday =
// 7, or 7 for a date on the holiday list. 1 to 5 select "LAV", 6 "SAB" and 7
// "DOM"; the code is also the name of the day type's key below a tariff.

/// "LAV", "SAB" or "DOM" for a day index; "" for any other number.
QString CodigoDia(int diaTarifa);
/// "Lunes a Viernes", "Sábados" or "Domingos y Festivos" for a day code; "" otherwise.
QString EtiquetaDia(const QString &codigo);
/// The day code of a label shown in the tariff editor; "" for any other text.
QString CodigoDeEtiqueta(const QString &etiqueta);


/**
 * \brief The tariffs: their storage below the key `Tarifas`, their bands per
 * day type, the holiday list and the tariff-wide values.
 *
 * Layout below the root key, every value a string:
 * `Tarifas\<tariff>\LAV|SAB|DOM` hold the bands as values "t1", "t2", ...
 * (band texts, see strATramo) and `UltimoTramo`, the highest band number
 * handed out. A tariff name is one key name: it is never empty and never
 * holds "\", so every operation here refuses such a name.
 *
 * The step price, the tax and the holidays are common to all tariffs and
 * live in the settings record (Configuracion). This class reads the record
 * and changes it only through the settings' door (CambioConfiguracion), so
 * whoever follows the settings hears of each change: it writes the
 * holidays as the record's `DiasFestivos` text and recomputes `FactorIVA`
 * with the tax. The holiday list, as sorted day numbers, is read from that
 * text whenever the text has changed since it was last read, so it follows
 * a change of the settings made anywhere.
 *
 * Keys are opened relative to the settings' root key (Configuracion::ClaveRaiz)
 * and closed again around each operation. Nothing here shows a message but
 * ValidaNombreTarifa().
 */
class Tarifas
{
public:
    /// \a config is the settings record read; \a cambia the door its changes go through.
    Tarifas(KeyValueStore &store, const Configuracion &config, CambioConfiguracion cambia, Clock &clock,
        Prompter &prompter);
    Tarifas(const Tarifas &) = delete;
    Tarifas &operator=(const Tarifas &) = delete;

    /// The name every tariff created when none exists gets.
    static QString NombreTarifaEjemplo() { return QStringLiteral("TarifaEjemplo"); }

    // --- Tariff-wide values (start-up and exit) ------------------------------

    /**
     * The tariff part of the settings load, run once the settings' own values
     * are read: the record's `DiasFestivos` text is put in the form every
     * change of the list writes (see LeeFestivos()) and `FactorIVA` is
     * recomputed. The band in force is chosen later, when the start-up
     * selects the last connection (SeleccionTramo::CargaTarifaConexion).
     */
    void CargaTarifas();

    /**
     * Writes the tariff-wide values into the open key \a tarifas: the
     * record's holiday text, which every change of the list keeps in step
     * (" " when empty), `IVA` and `PrecioPaso` with the locale's decimal
     * separator, `AñadirIVA` as "-1" or "0". The settings save runs it first
     * when it writes that key.
     */
    bool GrabaDatosTarifas(KeyValueStore::Key tarifas);

    // Each change below goes through the settings' door, and only when it
    // changes a value: the followers of the settings are not told of nothing.

    /// Sets the tax rate (per cent) and recomputes FactorIVA.
    void CambiaIVA(float iva);
    /// Sets whether the tax is added and recomputes FactorIVA.
    void CambiaAñadirIVA(bool añadir);
    /// Sets the price of one step.
    void CambiaPrecioPaso(float precio);

    // --- Tariff list and existence -------------------------------------------

    /// Tariff names in the store's enumeration order; empty when `Tarifas` is missing.
    QStringList ListaTarifas();
    /// The first tariff in enumeration order, or "" when there is none.
    QString PrimeraTarifa();
    /// True when the tariff's key exists (names compare without regard to case).
    bool ExisteTarifa(const QString &nombre);
    /// The day-type keys of a tariff ("LAV", "SAB", "DOM") in enumeration order.
    QStringList ListaDias(const QString &tarifa);

    // --- Tariff operations ---------------------------------------------------

    /**
     * Creates the tariff with the sample band "0;86400;2;180000" (`UltimoTramo`
     * "1") in each of its three day types, creating `Tarifas` when it is
     * missing. Over an existing tariff it rewrites "t1" and `UltimoTramo` of
     * each day type, so callers check ExisteTarifa() first. False when the
     * tariff's key could not be created or a write failed.
     */
    bool CreaTarifa(const QString &nombre);

    /**
     * Copies every day type of \a origen, with all its values written as
     * texts, to a new tariff \a destino. False with nothing changed when the
     * source is missing, the destination exists or cannot be created; a copy
     * that fails half way is removed again and reports false.
     */
    bool CopiaTarifa(const QString &origen, const QString &destino);

    /// Deletes the tariff with its day types; true when its key is gone.
    bool BorraTarifa(const QString &nombre);

    /**
     * CopiaTarifa() to the new name, then BorraTarifa() of the old; false,
     * with the old tariff as it was, when the copy fails. A new name that
     * differs from the old one only in letter case (the same key to the
     * store) goes through a temporary name, all in one write.
     */
    bool RenombraTarifa(const QString &anterior, const QString &nuevo);

    /**
     * Checks a name typed for a new tariff and returns it trimmed, or "" when
     * it is refused. Refused, in this order: an empty text (no message); a
     * text that as a whole reads as a number, such as 123 or 1,5 (text 5018;
     * 2tarifa is accepted); a name holding "\" (a message of its own); the
     * name of an existing tariff, letter case aside (text 5019), but for
     * \a propio, the tariff being renamed, whose name may change its letter
     * case. The messages have an exclamation icon and an OK button.
     */
    QString ValidaNombreTarifa(const QString &texto, const QString &propio = {});

    // --- Bands -----------------------------------------------------------------

    /// The key path of a day type below the root: "Tarifas\<tarifa>\<codigo>".
    static QString RutaDiaTarifa(const QString &tarifa, const QString &codigo);

    /**
     * Fills \a tabla with the bands of \a tarifa for the day type of
     * \a diaTarifa, ordered by Inicio, then Final; true when they were read.
     *
     * One memo serves every table: it holds the tariff name and day index of
     * the last load, set before the load and kept even when the load fails.
     * Without \a forzar, a request for that same tariff and day index is
     * answered from the memo without reading the store and without touching
     * \a tabla, with the result of that load. So bands edited in the store
     * are seen only once another tariff or day index was loaded, or with
     * \a forzar.
     *
     * False, with \a tabla as it was, when the day type's key does not open
     * or holds no band.
     */
    bool LeeTramos(const QString &tarifa, int diaTarifa, TablaTramos &tabla, bool forzar);

    /// The bands of one day type ("LAV", "SAB", "DOM") read afresh, ordered
    /// by Inicio, then Final; empty when there are none. No memo is involved.
    TablaTramos LeeTablaDia(const QString &tarifa, const QString &codigo);

    /**
     * Everything the price of a call on \a tarifa depends on, as plain
     * values: its bands of the three day types read afresh from the store,
     * the holidays, the step price and the tax factor. A tariff that does
     * not exist gives empty day types, which price nothing.
     */
    TarifaCalculo TarifaParaCalculo(const QString &tarifa);

    /// The band values ("t1", ...) of a day type with their texts, in
    /// enumeration order (`UltimoTramo` left out); empty when the key is missing.
    QList<QPair<QString, QString>> LeeTextosTramos(const QString &rutaDia);
    /// One band's stored text; false when it cannot be read.
    bool LeeTramo(const QString &rutaDia, const QString &nombre, QString &texto);

    /**
     * A new band name for a day type: `UltimoTramo` (1 when absent) plus
     * one, skipping any name already in use, written back as the new
     * `UltimoTramo`. Names are never reused after a band is deleted. Returns
     * "t" and the number, or "" (nothing changed) when the key does not open
     * or the write fails.
     */
    QString NuevoNombreTramo(const QString &rutaDia);
    /// Writes a band text under \a nombre in an existing day type key.
    bool GrabaTramo(const QString &rutaDia, const QString &nombre, const QString &texto);
    /// Deletes one band; `UltimoTramo` stays as it is.
    bool BorraTramo(const QString &rutaDia, const QString &nombre);

    // --- Day type of today and holidays ------------------------------------------

    /**
     * The day index of the clock's current date. Remembered with its date:
     * while the date stays the same the remembered index is returned, even
     * when today was marked or unmarked as a holiday in the meantime.
     */
    int DiaTarifaHoy();
    /// The day index of \a fecha with the present holiday list.
    int DiaTarifaDe(const QDate &fecha) const;

    /// True when day number \a dia is on the holiday list.
    bool EsFestivo(qint32 dia) const;
    /// Marks day number \a dia as a holiday, or unmarks it when it is one,
    /// and rebuilds the record's `DiasFestivos` text. Day 0 is never a holiday.
    void CambiaFestivo(qint32 dia);
    /**
     * Replaces the holiday list with the day numbers of a stored text
     * ("35431;35436"; " " for none): the record's text becomes the list's.
     * The list ends at the first empty field; a field that is not a 32-bit
     * whole number is skipped; the list is then held sorted, without
     * duplicates and without day 0.
     */
    void LeeFestivos(const QString &texto);
    /// The stored form of the list: day numbers joined by ";", "" when empty.
    QString FestivosATexto() const;
    /// The holiday list of the record's `DiasFestivos` text, ascending.
    const QList<qint32> &Festivos() const;

    KeyValueStore &Store() { return m_store; }

private:
    bool NombreValido(const QString &nombre) const;
    KeyValueStore::Key Raiz() const;
    /// Hands \a cambio to the door when it changes a tariff-wide value.
    void Cambia(const std::function<void(Configuracion &)> &cambio);

    KeyValueStore &m_store;
    const Configuracion &m_config;
    CambioConfiguracion m_cambia;
    Clock &m_clock;
    Prompter &m_prompter;

    // The holiday list and the record's text it was read from.
    mutable QList<qint32> m_festivos;
    mutable QString m_textoFestivos;

    // Memo of LeeTramos: the last tariff and day index loaded, and the result.
    QString m_memoTarifa;
    int m_memoDia = 0;
    bool m_memoCargado = false;
    bool m_memoValido = false;

    // Memo of DiaTarifaHoy.
    QDate m_fechaDiaHoy;
    int m_diaHoy = 0;
};
