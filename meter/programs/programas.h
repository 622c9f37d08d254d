#pragma once

#include "platform/desktop.h"
#include "platform/keyvaluestore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class Prompter;

/**
 * \brief One program started when a dial-up connection comes up.
 *
 * Stored below the root as the key `Programas\<Nombre>` with the string
 * values "Path", "Parametros", "Modo" (0 normal, 1 minimised, 2 maximised)
 * and "CerrarAlDesconectar" ("-1" or "0"); a missing value reads as empty,
 * 0 and false.
 */
struct ProgramaLanzado {
    QString Nombre;
    QString Path;
    QString Parametros;
    qint16 Modo = 0;
    bool CerrarAlDesconectar = false;

    bool operator==(const ProgramaLanzado &) const = default;
};

/// The name of start mode \a modo: "Normal", "Minimizado", "Maximizado"; "" for another.
QString TextoModoPrograma(int modo);

/// Every stored program, in the store's order of the keys below `Programas`;
/// nothing when that key does not open. One that cannot be read is listed
/// by its name alone.
QList<ProgramaLanzado> ListaProgramas(KeyValueStore &store, KeyValueStore::Key raiz);
/// Reads program \a nombre into \a programa. False, with \a programa as it
/// was, when the key does not open or a value does not read.
bool LeePrograma(KeyValueStore &store, KeyValueStore::Key raiz, const QString &nombre, ProgramaLanzado &programa);
/// Creates the program's key (or opens it when there) and writes its four values.
bool CreaPrograma(KeyValueStore &store, KeyValueStore::Key raiz, const ProgramaLanzado &programa);
/// Writes the four values into the program's existing key; false when there is none.
bool GrabaPrograma(KeyValueStore &store, KeyValueStore::Key raiz, const ProgramaLanzado &programa);
bool BorraPrograma(KeyValueStore &store, KeyValueStore::Key raiz, const QString &nombre);
/**
 * Stores \a programa, known until now as \a anterior: a new program
 * (\a anterior empty) is created; a renamed one is created under its new
 * name and its old key deleted, so it moves rather than being lost; any
 * other is written into its key. A name holding "\" would name another key
 * and is refused.
 */
bool GuardaPrograma(KeyValueStore &store, KeyValueStore::Key raiz, const QString &anterior,
    const ProgramaLanzado &programa);

/// What is started for a program: a program file and its arguments.
struct OrdenPrograma {
    QString programa;
    QStringList argumentos;
    bool operator==(const OrdenPrograma &) const = default;
};

/**
 * The program file and arguments of \a p, with no shell in between: Path is
 * the program file, whole (blanks included), and Parametros is split into
 * words as a shell would split them (quotes group, nothing else is
 * interpreted). A desktop entry (".desktop") chosen as Path starts what its
 * Exec line says, its field codes (%f, %U, ...) dropped, with the
 * parameters after it; an entry without Exec gives an empty program.
 */
OrdenPrograma OrdenDe(const ProgramaLanzado &p);

/// The words of an Exec line of a desktop entry, field codes dropped and
/// "%%" kept as "%".
QStringList PalabrasExec(const QString &exec);

/**
 * \brief Starts the programs of the list with a dial-up connection and
 * closes those marked for it when the connection ends.
 */
class Lanzador
{
public:
    Lanzador(KeyValueStore &store, const KeyValueStore::Key &raiz, Desktop &desktop, Prompter &prompter);

    /**
     * Starts every program of the list, in order. A program whose file
     * cannot be read is named in text 5004 and the others still start.
     * The process of each one marked CerrarAlDesconectar is remembered for
     * CierraProgramas().
     */
    void LanzaProgramas();
    /**
     * Asks the window of each remembered process to close, in start order;
     * a process without a window is left running. The list is emptied.
     */
    void CierraProgramas();

    /// The processes to close, in start order (the first element is 0).
    const QList<qint64> &ProcesosLanzados() const { return m_procesos; }

private:
    KeyValueStore &m_store;
    const KeyValueStore::Key &m_raiz;
    Desktop &m_desktop;
    Prompter &m_prompter;
    QList<qint64> m_procesos{0};
};
