/*
 * Keeps the list of programs in the key-value store and starts and closes them with the
 * connection. Each program is a key below Programas holding four text values; the reading and
 * writing functions open that key, and a Cierre closes it on each way out. GuardaPrograma chooses
 * between creating, rewriting and renaming. Lanzador reads the list afresh on each launch, has
 * OrdenDe turn each entry into a program file and arguments, and remembers the process ids that
 * CierraProgramas later uses.
 */
#include "programs/programas.h"

#include "base/formato.h"
#include "base/textos.h"
#include "platform/prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

using Key = KeyValueStore::Key;

namespace {

const QString ClaveProgramas = QStringLiteral("Programas");

/// Closes a key when the scope ends.
struct Cierre {
    // Build a Cierre only after the key has opened, and do not copy it: each copy would close the
    // key again.
    KeyValueStore &store;
    Key clave;
    ~Cierre() { store.CierraClave(clave); }
};

// "Correo" becomes "Programas\Correo". The backslash separates key levels, which is why names
// containing one are turned away by the callers that write or delete.
QString RutaPrograma(const QString &nombre)
{
    return ClaveProgramas + u'\\' + nombre;
}

/// A 16-bit number of the stored text; a missing value is \a defecto.
bool LeeNumero(KeyValueStore &store, Key clave, const QString &nombre, qint16 &valor)
{
    QVariant v;
    // A value that is not there counts as 0 and as success, so a key lacking it still loads. Text
    // that is no number, or is out of range such as "40000", returns false.
    if (!store.LeeValor(clave, nombre, v, QVariant())) {
        valor = 0;
        return true;
    }
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    if (!ok || n < -32768 || n > 32767)
        return false;
    valor = qint16(n);
    return true;
}

// Stops at the first write that fails, leaving the earlier values written. The flag is stored as
// -1 or 0, and LeePrograma takes any non-zero number as true.
bool EscribeValores(KeyValueStore &store, Key clave, const ProgramaLanzado &p)
{
    return store.GrabaTexto(clave, QStringLiteral("Path"), p.Path)
        && store.GrabaTexto(clave, QStringLiteral("Parametros"), p.Parametros)
        && store.GrabaTexto(clave, QStringLiteral("CerrarAlDesconectar"),
            QString::number(p.CerrarAlDesconectar ? -1 : 0))
        && store.GrabaTexto(clave, QStringLiteral("Modo"), QString::number(p.Modo));
}

bool NombreValido(const QString &nombre)
{
    return !LimpiaBlancos(nombre).isEmpty() && !nombre.contains(u'\\');
}

/// Writes the program's values into its key, created when \a crear, else
/// only when it is there.
bool Escribe(KeyValueStore &store, Key raiz, const ProgramaLanzado &p, bool crear)
{
    Key clave = 0;
    const QString ruta = RutaPrograma(p.Nombre);
    // The name is checked first, so a refused one neither opens nor creates a key.
    if (!NombreValido(p.Nombre) || !(crear ? store.CreaClave(raiz, ruta, clave) : store.AbreClave(raiz, ruta, clave)))
        return false;
    Cierre cierre{store, clave};
    return EscribeValores(store, clave, p);
}

/// The Exec line of the [Desktop Entry] group of a desktop entry file; "" when none.
QString LineaExec(const QString &fichero)
{
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&f);
    bool enGrupo = false;
    while (!in.atEnd()) {
        const QString linea = in.readLine().trimmed();
        if (linea.startsWith(u'[')) {
            // Another group header switches the flag off again, so an Exec line in a later action
            // group is not taken.
            enGrupo = linea == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!enGrupo || !linea.startsWith(QLatin1String("Exec")))
            continue;
        // What follows "Exec" must be "=", blanks aside: "Exec = app %U" gives "app %U", while a
        // longer key that merely begins with Exec is passed over.
        const QString resto = linea.mid(4).trimmed();
        if (resto.startsWith(u'='))
            return resto.mid(1).trimmed();
    }
    return QString();
}

} // namespace

QString TextoModoPrograma(int modo)
{
    return modo >= 0 && modo <= 2 ? TextoRecurso(1310 + modo) : QString();
}

QList<ProgramaLanzado> ListaProgramas(KeyValueStore &store, Key raiz)
{
    QList<ProgramaLanzado> lista;
    Key clave = 0;
    if (!store.AbreClave(raiz, ClaveProgramas, clave))
        return lista;
    // Names are collected first and the parent key is closed at the end of the block, before
    // LeePrograma opens the keys one by one.
    QStringList nombres;
    {
        Cierre cierre{store, clave};
        int subclaves = 0, valores = 0;
        // The count just reserves room; the loop ends when EnumeraClave returns false.
        if (store.InfoClave(clave, subclaves, valores))
            nombres.reserve(subclaves);
        QString nombre;
        for (int i = 0; store.EnumeraClave(clave, i, nombre); ++i)
            nombres << HastaNulo(nombre);
    }
    for (const QString &nombre : std::as_const(nombres)) {
        ProgramaLanzado p;
        p.Nombre = nombre;
        // The result is ignored on purpose: on failure p still holds the name set above, so the
        // entry stays in the list.
        LeePrograma(store, raiz, nombre, p);
        lista << p;
    }
    return lista;
}

bool LeePrograma(KeyValueStore &store, Key raiz, const QString &nombre, ProgramaLanzado &programa)
{
    Key clave = 0;
    if (nombre.isEmpty() || !store.AbreClave(raiz, RutaPrograma(nombre), clave))
        return false;
    Cierre cierre{store, clave};
    // Values gather in a local copy that is assigned at the end, so a number that does not read
    // leaves the caller's programa untouched.
    ProgramaLanzado p;
    QVariant v;
    store.LeeValor(clave, QStringLiteral("Path"), v, QString());
    p.Path = v.toString();
    store.LeeValor(clave, QStringLiteral("Parametros"), v, QString());
    p.Parametros = v.toString();
    qint16 cerrar = 0;
    if (!LeeNumero(store, clave, QStringLiteral("Modo"), p.Modo)
        || !LeeNumero(store, clave, QStringLiteral("CerrarAlDesconectar"), cerrar))
        return false;
    p.CerrarAlDesconectar = cerrar != 0;
    p.Nombre = nombre;
    programa = p;
    return true;
}

bool CreaPrograma(KeyValueStore &store, Key raiz, const ProgramaLanzado &programa)
{
    return Escribe(store, raiz, programa, true);
}

bool GrabaPrograma(KeyValueStore &store, Key raiz, const ProgramaLanzado &programa)
{
    return Escribe(store, raiz, programa, false);
}

bool BorraPrograma(KeyValueStore &store, Key raiz, const QString &nombre)
{
    // With an empty name the path would be "Programas\", which names no single program.
    return !nombre.isEmpty() && !nombre.contains(u'\\') && store.BorraClave(raiz, RutaPrograma(nombre));
}

bool GuardaPrograma(KeyValueStore &store, Key raiz, const QString &anterior, const ProgramaLanzado &programa)
{
    // The cases are tested in order: no former name creates, the same name rewrites the existing
    // key, and what remains is a rename.
    if (anterior.isEmpty())
        return CreaPrograma(store, raiz, programa);
    // Names compare as the store compares them: a change of letter case
    // alone is the same key.
    if (anterior.compare(programa.Nombre, Qt::CaseInsensitive) == 0)
        return GrabaPrograma(store, raiz, programa);
    if (!NombreValido(programa.Nombre))
        return false;
    // A rename never overwrites another program of the list.
    Key otra = 0;
    // Opened merely to learn whether the new name is taken, then closed at once.
    if (store.AbreClave(raiz, RutaPrograma(programa.Nombre), otra)) {
        store.CierraClave(otra);
        return false;
    }
    // The new key is written before the old one is deleted, and && skips the deletion when writing
    // fails, so the stored program is not lost.
    return store.Lote([&] { return CreaPrograma(store, raiz, programa) && BorraPrograma(store, raiz, anterior); });
}

// For example, app --f=%f 100%% %U gives the words app, --f= and 100%: a code inside a word is cut
// out, and a word left empty by it is dropped. A lone % at the end of a word stays.
QStringList PalabrasExec(const QString &exec)
{
    QStringList palabras;
    for (const QString &w : QProcess::splitCommand(exec)) {
        // A word that is a field code alone goes; "%%" is a percent sign.
        QString limpia;
        bool soloCodigo = false;
        for (int i = 0; i < w.size(); ++i) {
            if (w.at(i) == u'%' && i + 1 < w.size()) {
                const QChar c = w.at(++i);
                if (c == u'%')
                    limpia += u'%';
                else
                    soloCodigo = true;
                continue;
            }
            limpia += w.at(i);
        }
        if (!(soloCodigo && limpia.isEmpty()))
            palabras << limpia;
    }
    return palabras;
}

OrdenPrograma OrdenDe(const ProgramaLanzado &p)
{
    OrdenPrograma orden;
    const QStringList parametros = QProcess::splitCommand(p.Parametros);
    if (p.Path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)) {
        QStringList exec = PalabrasExec(LineaExec(p.Path));
        // takeFirst needs a non-empty list; without an Exec line orden.programa stays empty and
        // LanzaProgramas skips the entry.
        if (!exec.isEmpty())
            orden.programa = exec.takeFirst();
        orden.argumentos = exec + parametros;
        return orden;
    }
    // Path is not split, so "/opt/my app/run" stays one program file, whereas the parameters -v "a
    // b" become the two arguments -v and a b.
    orden.programa = p.Path;
    orden.argumentos = parametros;
    return orden;
}

// --- Launch and close ------------------------------------------------------------------

Lanzador::Lanzador(KeyValueStore &store, const Key &raiz, Desktop &desktop, Prompter &prompter)
    : m_store(store)
    , m_raiz(raiz)
    , m_desktop(desktop)
    , m_prompter(prompter)
{
}

void Lanzador::LanzaProgramas()
{
    // Forgets the processes of an earlier launch; the leading 0 is a filler that CierraProgramas
    // skips.
    m_procesos = {0};
    for (const ProgramaLanzado &p : ListaProgramas(m_store, m_raiz)) {
        QString ruta = p.Path;
        // Drops one trailing slash, so "/opt/app/" is tested and started as "/opt/app". The
        // message below still shows the path as stored.
        if (ruta.endsWith(u'/'))
            ruta.chop(1);
        QFile fichero(ruta);
        // Opening for reading is just a test of access, and the file is closed again before the
        // launch. Folders are ruled out separately.
        if (ruta.isEmpty() || QFileInfo(ruta).isDir() || !fichero.open(QIODevice::ReadOnly)) {
            Prompter::Mensaje m;
            m.texto = TextoRecurso(5004, {QStringLiteral("|1"), p.Path});
            m.icono = Prompter::IconoExclamacion;
            m_prompter.Pregunta(m);
            continue;
        }
        fichero.close();
        // Passes a copy with the shortened path; its values must follow the declaration order of
        // ProgramaLanzado.
        const OrdenPrograma orden = OrdenDe(ProgramaLanzado{p.Nombre, ruta, p.Parametros, p.Modo, p.CerrarAlDesconectar});
        if (orden.programa.isEmpty())
            continue;
        // Modes other than 1 and 2, including out-of-range stored ones, start a normal window.
        const auto estado = p.Modo == 1 ? Desktop::VentanaMinimizada
            : p.Modo == 2               ? Desktop::VentanaMaximizada
                                        : Desktop::VentanaNormal;
        const qint64 pid = m_desktop.Lanza(orden.programa, orden.argumentos, estado);
        // A pid of 0 identifies no process to close later, so it is not remembered.
        if (pid != 0 && p.CerrarAlDesconectar)
            m_procesos << pid;
    }
}

void Lanzador::CierraProgramas()
{
    // The list is copied and reset before the first window is asked to close, so a further call
    // finds nothing left to do.
    const QList<qint64> procesos = m_procesos;
    m_procesos = {0};
    for (const qint64 pid : procesos)
        if (pid != 0)
            m_desktop.CierraVentana(pid);
}
