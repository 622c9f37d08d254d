/*
 * Exercises loading and saving of the settings record against a real SQLite store in a temporary
 * folder, with a scripted prompter in place of message boxes. Stored text goes in through
 * Siembra() and comes back through Carga() as a record, which Campos() turns into a map so that a
 * data row can name just the settings it is about. In the other direction Volcado() flattens the
 * store into lines, to be compared before and after a save. A save works below the record's
 * ClaveRaiz, so that must first be filled, by a load or from Raiz().
 */
#include "platform/sqlitestore.h"
#include "base/configuracion.h"
#include "base/textos.h"
#include "testing/scriptedprompter.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using Key = KeyValueStore::Key;

namespace {

/// 1920 by 1080 pixels at 96 dots per inch.
const QSize Pantalla(28800, 16200);

/// Every stored setting of the record, by its member name.
QVariantMap Campos(const Configuracion &c)
{
    // A new setting has to be added here, or idaYVuelta() will not notice when it gets lost.
    // ClaveRaiz and Locale stay out because they belong to the run: records loaded under different
    // locales must still compare equal. Small integers are widened to int so that rows can state
    // plain numbers; colours stay unsigned.
    return {
        { "Dir", c.Dir },
        { "Editor", c.Editor },
        { "HelpDir", c.HelpDir },
        { "LogsDir", c.LogsDir },
        { "GuardarConfiguracionAlSalir", c.GuardarConfiguracionAlSalir },
        { "PuertoCOM", int(c.PuertoCOM) },
        { "Modo", int(c.Modo) },
        { "SonidoInicio", c.SonidoInicio },
        { "SonidoFin", c.SonidoFin },
        { "SonidoAvisoLeve", c.SonidoAvisoLeve },
        { "AvisoActivo", c.AvisoActivo },
        { "AvisoMs", c.AvisoMs },
        { "AvisoSonido", c.AvisoSonido },
        { "ActLogsCadaPaso", c.ActLogsCadaPaso },
        { "MarcarPor", int(c.MarcarPor) },
        { "WinEstadoInicial", int(c.WinEstadoInicial) },
        { "MostraTip", c.MostraTip },
        { "AlConectar", int(c.AlConectar) },
        { "Left", c.Left },
        { "Top", c.Top },
        { "Width", c.Width },
        { "Height", c.Height },
        { "LeftBF", c.LeftBF },
        { "TopBF", c.TopBF },
        { "SiempreVisible", c.SiempreVisible },
        { "SiempreVisibleBarraFlotante", c.SiempreVisibleBarraFlotante },
        { "VerBarraEstado", c.VerBarraEstado },
        { "VerBarraHerramientas", c.VerBarraHerramientas },
        { "VerConexiones", c.VerConexiones },
        { "VerInformacionAlMinimizar", c.VerInformacionAlMinimizar },
        { "CustomColors", c.CustomColors },
        { "ColoresRelojSegunTarifa", c.ColoresRelojSegunTarifa },
        { "BackColorReloj", c.BackColorReloj },
        { "ForeColorReloj", c.ForeColorReloj },
        { "BarraFlotanteAlMinimizar", c.BarraFlotanteAlMinimizar },
        { "MuestraConexion", c.MuestraConexion },
        { "MuestraTarifa", c.MuestraTarifa },
        { "MuestraSigPaso", c.MuestraSigPaso },
        { "MuestraPasos", c.MuestraPasos },
        { "MuestraCoste", c.MuestraCoste },
        { "MuestraTiempo", c.MuestraTiempo },
        { "OcultaConectado", c.OcultaConectado },
        { "ListView", int(c.ListView) },
        { "DiasFestivos", c.DiasFestivos },
        { "IVA", c.IVA },
        { "PrecioPaso", c.PrecioPaso },
        { QStringLiteral("AñadirIVA"), c.AñadirIVA },
        { "TiempoNegociacion", int(c.TiempoNegociacion) },
        { "ConTiempoDescartar", c.ConTiempoDescartar },
        { "TiempoDescartar", int(c.TiempoDescartar) },
        { "FactorIVA", c.FactorIVA },
    };
}

/// A record whose every setting differs from its default.
Configuracion Distinta()
{
    Configuracion c;
    c.Dir = "/opt/telvora/";
    c.Editor = "gedit";
    c.HelpDir = "/usr/share/telvora/ayuda/";
    c.LogsDir = "/home/ana/llamadas/";
    // This flag does not hold back GrabaConfiguracion() itself: formasGrabadas() saves with it off
    // and finds the whole record written.
    c.GuardarConfiguracionAlSalir = false;
    c.PuertoCOM = 4;
    c.Modo = 2;
    c.SonidoInicio = "1;/usr/share/sounds/inicio.wav";
    c.SonidoFin = "0;/usr/share/sounds/fin.wav";
    c.SonidoAvisoLeve = "1;";
    c.AvisoActivo = true;
    c.AvisoMs = 600000;
    // The semicolon inside the path checks that the stored warning, which joins its three parts
    // with semicolons, is cut at the first two only.
    c.AvisoSonido = "/home/ana/aviso;largo.wav";
    c.ActLogsCadaPaso = true;
    c.MarcarPor = 1;
    c.WinEstadoInicial = 3;
    c.MostraTip = false;
    c.AlConectar = 2;
    c.Left = 1200;
    c.Top = 900;
    c.Width = 6000;
    c.Height = 4500;
    c.LeftBF = 300;
    c.TopBF = 450;
    c.SiempreVisible = true;
    c.SiempreVisibleBarraFlotante = true;
    c.VerBarraEstado = false;
    c.VerBarraHerramientas = true;
    c.VerConexiones = true;
    c.VerInformacionAlMinimizar = true;
    c.CustomColors = "255;65280;16711680";
    c.ColoresRelojSegunTarifa = false;
    c.BackColorReloj = 16777215;
    c.ForeColorReloj = 255;
    c.BarraFlotanteAlMinimizar = true;
    c.MuestraConexion = true;
    c.MuestraTarifa = true;
    c.MuestraSigPaso = true;
    c.MuestraPasos = true;
    c.MuestraCoste = true;
    c.MuestraTiempo = true;
    c.OcultaConectado = true;
    c.ListView = 3;
    c.DiasFestivos = "35431;35436";
    // A fraction is needed here, since the decimal sign is what shows the locale in the stored
    // text: "7,5" or "7.5".
    c.IVA = 7.5f;
    c.PrecioPaso = 0.35f;
    c.AñadirIVA = false;
    c.TiempoNegociacion = 20;
    c.ConTiempoDescartar = false;
    c.TiempoDescartar = 40;
    // The factor is derived and not stored, but Campos() compares it, so it must be worked out as
    // a load would. With AñadirIVA off it is 1, whatever the tax.
    CalculaFactorIVA(c);
    return c;
}

} // namespace

// Test fixture: QTest calls init() before and cleanup() after each run of a test function, once
// per data row, so no row sees what another one stored.
class TestConfiguracion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void raizAusente();
    void valoresLeidos_data();
    void valoresLeidos();
    void conversionFallidaConservaValor();
    void claveAusente_data();
    void claveAusente();
    void formasGrabadas();
    void idaYVuelta_data();
    void idaYVuelta();
    void grabacionDesactivada();
    void pasosDeOtrasPartes();
    void ayudaDelArbolCompilado();

private:
    /// Writes \a valores ("Key\Value" -> text) below the root.
    void Siembra(const QVariantMap &valores);
    /// Every key and value of the store, in enumeration order.
    QStringList Volcado();
    void VuelcaClave(Key clave, const QString &ruta, QStringList &lineas);
    Key Raiz();
    bool Carga(Configuracion &c);

    QTemporaryDir *m_dir = nullptr;
    SqliteStore *m_store = nullptr;
    // Collects the messages asked for in `preguntas`, so a test can check both what was said and
    // that nothing was.
    ScriptedPrompter m_prompter;
};

void TestConfiguracion::init()
{
    // idaYVuelta() changes the default locale, which is shared by the whole process; setting it
    // again here keeps the other tests independent of the order they run in.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_store = new SqliteStore;
    // Opening a new file already gives the root key and its subkeys, without settings in them.
    // That is why raizAusente() has to delete the root, and why Siembra() can open a subkey
    // without creating it.
    QVERIFY(m_store->Abre(m_dir->filePath("telvora.sqlite")));
    m_prompter = ScriptedPrompter();
}

void TestConfiguracion::cleanup()
{
    // The store goes before the folder, because its database file lies inside the folder that
    // QTemporaryDir removes when it is destroyed.
    delete m_store;
    m_store = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

// Opens the root key without creating it and gives 0 when it is absent. The opened key is left to
// the caller: Siembra() closes it, the save tests keep it in ClaveRaiz.
Key TestConfiguracion::Raiz()
{
    Key raiz = 0;
    if (!m_store->AbreClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz(), raiz))
        return 0;
    return raiz;
}

// A QVERIFY that fails in here marks the test as failed but returns from this helper only, so the
// calling test still runs on.
void TestConfiguracion::Siembra(const QVariantMap &valores)
{
    const Key raiz = Raiz();
    QVERIFY(raiz != 0);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        // The first backslash separates key and value: "General\PuertoCOM" gives "General" and
        // "PuertoCOM". Any later backslash would stay in the value's name.
        const QString clave = it.key().section('\\', 0, 0);
        const QString valor = it.key().section('\\', 1);
        Key k = 0;
        // AbreClave() does not create a key, so a misspelt one stops the seeding here, with its
        // name in the message.
        QVERIFY2(m_store->AbreClave(raiz, clave, k), qPrintable(clave));
        QVERIFY(m_store->GrabaTexto(k, valor, it.value().toString()));
        m_store->CierraClave(k);
    }
    m_store->CierraClave(raiz);
}

// Walks the tree depth first: the values of a key, then each subkey's own line followed by its
// contents. Because a subkey has a line of its own, an empty key that appears or vanishes changes
// the dump too.
void TestConfiguracion::VuelcaClave(Key clave, const QString &ruta, QStringList &lineas)
{
    QString nombre;
    QVariant valor;
    KeyValueStore::Tipo tipo;
    for (int i = 0; m_store->EnumeraValor(clave, i, nombre, valor, tipo); ++i)
        lineas << ruta + " | " + nombre + " = " + QString::number(tipo) + ":" + valor.toString();
    // The child is closed only after the recursion, which enumerates through that same open key.
    for (int i = 0; m_store->EnumeraClave(clave, i, nombre); ++i) {
        Key hijo = 0;
        QVERIFY(m_store->AbreClave(clave, nombre, hijo));
        lineas << ruta + "\\" + nombre;
        VuelcaClave(hijo, ruta + "\\" + nombre, lineas);
        m_store->CierraClave(hijo);
    }
}

// Dumps everything under the current user's key and not just the program's root, so a write that
// lands beside the root shows up as well.
QStringList TestConfiguracion::Volcado()
{
    QStringList lineas;
    VuelcaClave(KeyValueStore::ClaveUsuarioActual, "HKCU", lineas);
    return lineas;
}

bool TestConfiguracion::Carga(Configuracion &c)
{
    return CargaAjustes(c, *m_store, m_prompter, Pantalla);
}

void TestConfiguracion::raizAusente()
{
    // The dump is taken after the deletion, so it is the state without a root that the saves at
    // the end must leave alone.
    QVERIFY(m_store->BorraClave(KeyValueStore::ClaveUsuarioActual, RutaClaveRaiz()));
    const QStringList antes = Volcado();

    Configuracion c;
    QVERIFY(!CargaAjustes(c, *m_store, m_prompter, Pantalla));

    // One message only: the load gives up at the missing root and does not go on to the keys below
    // it.
    QCOMPARE(m_prompter.preguntas.size(), 1);
    const Prompter::Mensaje &m = m_prompter.preguntas.first();
    QCOMPARE(m.texto,
        QString("No se ha encontrado el conjunto de opciones de Inicio.\n"
                "Por favor, ejecute de nuevo el programa de instalación."));
    QCOMPARE(m.titulo, QString("Telvora"));
    QCOMPARE(m.botones, Prompter::BotonesOk);
    QCOMPARE(m.icono, Prompter::IconoCritico);
    // The record keeps a zero root after a failed load. Both saves below are called with it and
    // must do nothing.
    QCOMPARE(c.ClaveRaiz, Key(0));

    // Nothing is created, at load or at a save that follows.
    GrabaConfiguracion(c, *m_store);
    GrabaSoloNoGuardar(c, *m_store);
    QCOMPARE(Volcado(), antes);
}

void TestConfiguracion::valoresLeidos_data()
{
    // `almacenado` is the text to seed, `esperado` the settings to check afterwards; settings a
    // row leaves out are not checked. Expected values should have the types Campos() gives, such
    // as 65280u for a colour.
    QTest::addColumn<QVariantMap>("almacenado");
    QTest::addColumn<QVariantMap>("esperado");

    QTest::newRow("fresh store: defaults")
        << QVariantMap {}
        << QVariantMap { { "GuardarConfiguracionAlSalir", true }, { "PuertoCOM", 2 }, { "Modo", 1 },
               { "AvisoActivo", false }, { "AvisoMs", 60 }, { "AvisoSonido", "" }, { "WinEstadoInicial", 1 },
               { "MostraTip", true }, { "Left", 0 }, { "Top", 0 }, { "Width", 4020 }, { "Height", 3300 },
               { "VerBarraEstado", true }, { "ColoresRelojSegunTarifa", true }, { "ForeColorReloj", 65280u },
               { "IVA", 16.0f }, { "PrecioPaso", 5.7f }, { QStringLiteral("AñadirIVA"), true },
               { "TiempoNegociacion", 15 }, { "ConTiempoDescartar", true }, { "TiempoDescartar", 25 },
               { "FactorIVA", 16.0f / 100.0f + 1.0f }, { "Editor", "xdg-open" } };
    // The text is a valid number but not an accepted port, so 2 comes out. A number too big for
    // the field's type is another case, covered by conversionFallidaConservaValor().
    QTest::newRow("port out of range")
        << QVariantMap { { "General\\PuertoCOM", "7" } } << QVariantMap { { "PuertoCOM", 2 } };
    QTest::newRow("port zero") << QVariantMap { { "General\\PuertoCOM", "0" } }
                               << QVariantMap { { "PuertoCOM", 2 } };
    QTest::newRow("port in range") << QVariantMap { { "General\\PuertoCOM", " 4 " } }
                                   << QVariantMap { { "PuertoCOM", 4 } };
    // The save writes true as -1, but the load takes 1 just as well; only 0 is false here.
    QTest::newRow("flags: any non-zero is true")
        << QVariantMap { { "General\\ActLogsCadaPaso", "1" }, { "Pantalla\\VerBarraEstado", "0" },
               { "Pantalla\\MuestraCoste", "-1" }, { "Inicio\\MostraTip", "0" } }
        << QVariantMap { { "ActLogsCadaPaso", true }, { "VerBarraEstado", false }, { "MuestraCoste", true },
               { "MostraTip", false } };
    // The parts are the active flag, the delay in milliseconds (300000 is five minutes) and the
    // sound file, which takes the rest of the text with its semicolon.
    QTest::newRow("warning split in three")
        << QVariantMap { { "General\\AvisarDespuesDe", "-1;300000;/home/ana/a;b.wav" } }
        << QVariantMap { { "AvisoActivo", true }, { "AvisoMs", 300000 },
               { "AvisoSonido", "/home/ana/a;b.wav" } };
    QTest::newRow("sound kept as its text") << QVariantMap { { "General\\SonidoFin", "1;/tmp/fin.wav" } }
                                            << QVariantMap { { "SonidoFin", "1;/tmp/fin.wav" } };
    // The four numbers are left, top, width and height. The size is raised to the minimum of 4020
    // by 3300, and the negative left becomes 0.
    QTest::newRow("position too small and off the left")
        << QVariantMap { { "Pantalla\\Posicion", "-300,100,2000,2000" } }
        << QVariantMap { { "Left", 0 }, { "Top", 100 }, { "Width", 4020 }, { "Height", 3300 } };
    // 27000 + 6000 = 33000 passes the screen's 28800, so the window moves left to 28800 - 6000 =
    // 22800 and keeps its size.
    QTest::newRow("position past the right edge")
        << QVariantMap { { "Pantalla\\Posicion", "27000,100,6000,4000" } }
        << QVariantMap { { "Left", 22800 }, { "Top", 100 }, { "Width", 6000 }, { "Height", 4000 } };
    // The same rule downwards: 14000 + 4000 passes 16200, so the top becomes 16200 - 4000 = 12200.
    QTest::newRow("position past the bottom edge")
        << QVariantMap { { "Pantalla\\Posicion", "100,14000,6000,4000" } }
        << QVariantMap { { "Left", 100 }, { "Top", 12200 }, { "Height", 4000 } };
    // The order matters: the width must grow to 4020 before the edge is tested. 26000 + 4020 =
    // 30020 is too far, giving 28800 - 4020 = 24780, whereas the stored width of 1000 would have
    // fitted where it was.
    QTest::newRow("minimum width pushes past the right edge")
        << QVariantMap { { "Pantalla\\Posicion", "26000,0,1000,1000" } }
        << QVariantMap { { "Left", 24780 }, { "Width", 4020 } };
    // No left edge can make 40000 fit into 28800, so it becomes 0 and the width stays. The top
    // starts below the screen's 16200 and also becomes 0, not the 12200 that moving up to the edge
    // would give.
    QTest::newRow("wider than the screen") << QVariantMap { { "Pantalla\\Posicion", "500,20000,40000,4000" } }
                                           << QVariantMap { { "Left", 0 }, { "Top", 0 }, { "Width", 40000 } };
    // Each coordinate outside the screen gives 0: -5 is negative and 16201 is one past the height.
    // The next row shows that the limits themselves still count as inside.
    QTest::newRow("floating bar off the screen") << QVariantMap { { "Pantalla\\PosicionBF", "-5,16201" } }
                                                 << QVariantMap { { "LeftBF", 0 }, { "TopBF", 0 } };
    QTest::newRow("floating bar on the screen") << QVariantMap { { "Pantalla\\PosicionBF", "28800,16200" } }
                                                << QVariantMap { { "LeftBF", 28800 }, { "TopBF", 16200 } };
    QTest::newRow("colour") << QVariantMap { { "Pantalla\\ForeColorReloj", "255" },
        { "Pantalla\\BackColorReloj", "16777215" } }
                            << QVariantMap { { "ForeColorReloj", 255u }, { "BackColorReloj", 16777215u } };
    // The factor follows the tax that was read: 7.5 / 100 + 1 = 1.075.
    QTest::newRow("tax with comma") << QVariantMap { { "Tarifas\\IVA", "7,5" } }
                                    << QVariantMap { { "IVA", 7.5f }, { "FactorIVA", 7.5f / 100.0f + 1.0f } };
    QTest::newRow("tax with point") << QVariantMap { { "Tarifas\\IVA", "7.5" } }
                                    << QVariantMap { { "IVA", 7.5f } };
    // Only the number at the start counts; the blanks and the percent sign are ignored.
    QTest::newRow("tax with trailing text")
        << QVariantMap { { "Tarifas\\IVA", " 7,5 %" } } << QVariantMap { { "IVA", 7.5f } };
    QTest::newRow("tax not a number")
        << QVariantMap { { "Tarifas\\IVA", "abc" } } << QVariantMap { { "IVA", 16.0f } };
    // A float ends near 3.4e38, so 1e40 cannot be held and is treated like text that is no number:
    // the default of 16 applies.
    QTest::newRow("tax too large for a float")
        << QVariantMap { { "Tarifas\\IVA", "1e40" } } << QVariantMap { { "IVA", 16.0f } };
    QTest::newRow("step price both forms")
        << QVariantMap { { "Tarifas\\PrecioPaso", "5,7" } } << QVariantMap { { "PrecioPaso", 5.7f } };
    QTest::newRow("step price not a number")
        << QVariantMap { { "Tarifas\\PrecioPaso", "" } } << QVariantMap { { "PrecioPaso", 5.7f } };
    // The tax of 33 is kept for display and saving, but with AñadirIVA off the factor is 1 and
    // adds nothing.
    QTest::newRow("tax not added") << QVariantMap {
        { "Tarifas\\IVA", "33" }, { QStringLiteral("Tarifas\\AñadirIVA"), "0" }
    } << QVariantMap { { "IVA", 33.0f }, { QStringLiteral("AñadirIVA"), false }, { "FactorIVA", 1.0f } };
    // A single blank is how the save writes an empty list, so the load has to turn it back into
    // empty text.
    QTest::newRow("holiday list stored empty")
        << QVariantMap { { "Tarifas\\DiasFestivos", " " } } << QVariantMap { { "DiasFestivos", "" } };
    QTest::newRow("call thresholds") << QVariantMap { { "Tarifas\\TiempoNegociacion", "0" },
        { "Tarifas\\TiempoDescartar", "90" }, { "Tarifas\\ConTiempoDescartar", "0" } }
                                     << QVariantMap { { "TiempoNegociacion", 0 }, { "TiempoDescartar", 90 },
                                            { "ConTiempoDescartar", false } };
}

void TestConfiguracion::valoresLeidos()
{
    QFETCH(QVariantMap, almacenado);
    QFETCH(QVariantMap, esperado);
    Siembra(almacenado);

    Configuracion c;
    QVERIFY(Carga(c));
    QVERIFY(c.ClaveRaiz != 0);
    QVERIFY(m_prompter.preguntas.isEmpty());
    const QVariantMap campos = Campos(c);
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it) {
        // Without this check a misspelt name in a row would compare against an invalid QVariant
        // and fail with a puzzling message.
        QVERIFY2(campos.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(campos.value(it.key()), it.value());
    }
}

void TestConfiguracion::conversionFallidaConservaValor()
{
    // The texts fail in different ways: "ATR" is no number, 300 exceeds the 255 of a quint8, 99999
    // the 32767 of a qint16, and -1 is below an unsigned field. MarcarPor and TiempoNegociacion
    // are good values placed among them.
    Siembra({ { "General\\Modo", "ATR" }, { "General\\PuertoCOM", "300" }, { "General\\MarcarPor", "1" },
        { "General\\GuardarConfiguracionAlSalir", "no" },
        { "General\\AvisarDespuesDe", "-1;diez;/tmp/aviso.wav" }, { "Inicio\\WinEstadoInicial", "-1" },
        { "Pantalla\\Posicion", "100,x,5000" }, { "Pantalla\\ListView", "detalles" },
        { "Pantalla\\ForeColorReloj", "verde" }, { "Tarifas\\TiempoDescartar", "99999" },
        { "Tarifas\\TiempoNegociacion", "10" }, { "Tarifas\\IVA", "abc" }, { "Tarifas\\PrecioPaso", "x" } });

    // The record starts with values other than the defaults, such as Modo 0 where the default is
    // 1. Otherwise a kept value could not be told from one reset to its default.
    Configuracion c;
    c.Modo = 0;
    c.PuertoCOM = 3;
    c.GuardarConfiguracionAlSalir = false;
    c.AvisoMs = 120000;
    c.WinEstadoInicial = 0;
    c.Top = 700;
    c.Height = 5000;
    c.ListView = 3;
    c.ForeColorReloj = 255;
    c.TiempoDescartar = 40;
    c.IVA = 21;
    c.PrecioPaso = 1;
    QVERIFY(Carga(c));

    QCOMPARE(c.Modo, quint8(0));
    QCOMPARE(c.PuertoCOM, quint8(3));
    QCOMPARE(c.GuardarConfiguracionAlSalir, false);
    // The parts of the warning are converted one by one: -1 switches it on, "diez" leaves the
    // 120000 already there, and the path is still taken.
    QCOMPARE(c.AvisoActivo, true);
    QCOMPARE(c.AvisoMs, 120000);
    QCOMPARE(c.AvisoSonido, QString("/tmp/aviso.wav"));
    QCOMPARE(c.WinEstadoInicial, quint8(0));
    // The position works by parts too: 100 and 5000 are read, "x" keeps the top of 700, and the
    // missing fourth part keeps the height. The result fits the screen, so no edge rule
    // interferes.
    QCOMPARE(c.Left, 100);
    QCOMPARE(c.Top, 700);
    QCOMPARE(c.Width, 5000);
    QCOMPARE(c.Height, 5000);
    QCOMPARE(c.ListView, qint16(3));
    QCOMPARE(c.ForeColorReloj, 255u);
    QCOMPARE(c.TiempoDescartar, qint16(40));
    // The tax and the step price fall back to their defaults instead.
    QCOMPARE(c.IVA, 16.0f);
    QCOMPARE(c.PrecioPaso, 5.7f);
    // The values after a bad one still load.
    QCOMPARE(c.MarcarPor, qint16(1));
    QCOMPARE(c.TiempoNegociacion, qint16(10));
}

void TestConfiguracion::claveAusente_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QVariantMap>("esperado");

    // LogsDir is expected below XDG_DATA_HOME, so the test run has to set that variable; if it is
    // unset, the expected path starts at the file system's root.
    QTest::newRow("General") << "General"
                             << QVariantMap { { "Dir", DirPorDefecto() }, { "Editor", "xdg-open" },
                                    { "HelpDir", HelpDirPorDefecto() },
                                    { "LogsDir",
                                        qEnvironmentVariable("XDG_DATA_HOME") + "/Arvenor/Telvora/Logs/" },
                                    { "GuardarConfiguracionAlSalir", true }, { "PuertoCOM", 2 },
                                    { "Modo", 1 }, { "SonidoInicio", "" }, { "AvisoActivo", false },
                                    { "MarcarPor", 0 } };
    QTest::newRow("Inicio") << "Inicio" << QVariantMap { { "WinEstadoInicial", 1 }, { "MostraTip", true } };
    QTest::newRow("Pantalla") << "Pantalla"
                              << QVariantMap { { "Left", 0 }, { "Top", 0 }, { "Width", 4020 },
                                     { "Height", 3300 }, { "LeftBF", 0 }, { "TopBF", 0 },
                                     { "VerBarraEstado", true }, { "ColoresRelojSegunTarifa", true },
                                     { "BackColorReloj", 0u }, { "ForeColorReloj", 65280u },
                                     { "CustomColors", "" }, { "VerBarraHerramientas", false },
                                     { "MuestraTiempo", false }, { "ListView", 0 } };
    QTest::newRow("Tarifas") << "Tarifas"
                             << QVariantMap { { "DiasFestivos", "" }, { "IVA", 16.0f },
                                    { "PrecioPaso", 5.7f }, { QStringLiteral("AñadirIVA"), true },
                                    { "TiempoNegociacion", 15 }, { "ConTiempoDescartar", true },
                                    { "TiempoDescartar", 25 }, { "FactorIVA", 16.0f / 100.0f + 1.0f } };
}

void TestConfiguracion::claveAusente()
{
    QFETCH(QString, clave);
    QFETCH(QVariantMap, esperado);

    // A store saved from a record with nothing at its default, then one key
    // deleted by hand.
    Configuracion guardada = Distinta();
    // The save finds its keys through ClaveRaiz, which Distinta() does not fill.
    guardada.ClaveRaiz = Raiz();
    GrabaConfiguracion(guardada, *m_store);
    QVERIFY(m_store->BorraClave(guardada.ClaveRaiz, clave));

    Configuracion c;
    QVERIFY(Carga(c));
    const QVariantMap campos = Campos(c);
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
        QCOMPARE(campos.value(it.key()), it.value());

    // The other keys still load what was saved.
    QCOMPARE(c.ListView == 3, clave != "Pantalla");
    QCOMPARE(c.Modo == 2, clave != "General");

    // Saving skips the missing key: it is not recreated.
    const QStringList antes = Volcado();
    GrabaConfiguracion(c, *m_store);
    Key k = 0;
    QVERIFY(!m_store->AbreClave(c.ClaveRaiz, clave, k));
    // Counting lines is enough here, since a recreated key would add at least its own line.
    QCOMPARE(Volcado().size(), antes.size());
}

void TestConfiguracion::formasGrabadas()
{
    Configuracion c = Distinta();
    // The float nearest to 5.7 is about 5.6999998, so this checks that the save writes the short
    // "5,7" and not the float's full digits.
    c.PrecioPaso = 5.7f;
    c.ClaveRaiz = Raiz();
    GrabaConfiguracion(c, *m_store);

    const QString raiz = "HKCU\\" + RutaClaveRaiz();
    const QStringList todo = Volcado();
    // Returns the value lines of one key with the path cut off. The 4 covers the backslash and the
    // three characters of " | ", leaving for example "Modo = 1:2".
    auto valores = [&](const QString &clave) {
        QStringList v;
        for (const QString &l : todo)
            if (l.startsWith(raiz + "\\" + clave + " | "))
                v << l.mid(raiz.size() + clave.size() + 4);
        return v;
    };
    // The number before the colon is the store's type, so "1:-1" is the text "-1". The lists also
    // fix the order of writing: moving a value within the save breaks the test even when its text
    // is right.
    QCOMPARE(valores("General"),
        QStringList({ "Dir = 1:/opt/telvora/", "Editor = 1:gedit", "HelpDir = 1:/usr/share/telvora/ayuda/",
            "LogsDir = 1:/home/ana/llamadas/", "GuardarConfiguracionAlSalir = 1:0", "PuertoCOM = 1:4",
            "Modo = 1:2", "SonidoInicio = 1:1;/usr/share/sounds/inicio.wav",
            "SonidoFin = 1:0;/usr/share/sounds/fin.wav", "SonidoAvisoLeve = 1:1;", "ActLogsCadaPaso = 1:-1",
            "MarcarPor = 1:1", "AvisarDespuesDe = 1:-1;600000;/home/ana/aviso;largo.wav" }));
    QCOMPARE(valores("Inicio"), QStringList({ "WinEstadoInicial = 1:3", "MostraTip = 1:0" }));
    QCOMPARE(valores("Pantalla"),
        QStringList({ "AlConectar = 1:2", "Posicion = 1:1200,900,6000,4500", "PosicionBF = 1:300,450",
            "SiempreVisible = 1:-1", "SiempreVisibleBarraFlotante = 1:-1", "VerBarraEstado = 1:0",
            "VerBarraHerramientas = 1:-1", "VerConexiones = 1:-1", "VerInformacionAlMinimizar = 1:-1",
            "CustomColors = 1:255;65280;16711680", "ColoresRelojSegunTarifa = 1:0",
            "BackColorReloj = 1:16777215", "ForeColorReloj = 1:255", "BarraFlotanteAlMinimizar = 1:-1",
            "MuestraConexion = 1:-1", "MuestraTarifa = 1:-1", "MuestraSigPaso = 1:-1", "MuestraPasos = 1:-1",
            "MuestraCoste = 1:-1", "MuestraTiempo = 1:-1", "OcultaConectado = 1:-1", "ListView = 1:3" }));
    QCOMPARE(valores("Tarifas"),
        QStringList({ "DiasFestivos = 1:35431;35436", "IVA = 1:7,5", "PrecioPaso = 1:5,7",
            QStringLiteral("AñadirIVA = 1:0"), "TiempoNegociacion = 1:20", "TiempoDescartar = 1:40",
            "ConTiempoDescartar = 1:0" }));
}

void TestConfiguracion::idaYVuelta_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("festivos");
    QTest::addColumn<QString>("ivaGrabado");
    QTest::addColumn<QString>("festivosGrabados");

    // An empty holiday list is expected in the store as one blank, and must come back empty.
    QTest::newRow("Spanish, no holidays") << QLocale(QLocale::Spanish, QLocale::Spain) << ""
                                          << "7,5"
                                          << " ";
    QTest::newRow("English, holidays") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "35431"
                                       << "7.5"
                                       << "35431";
}

void TestConfiguracion::idaYVuelta()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, festivos);
    QFETCH(QString, ivaGrabado);
    QFETCH(QString, festivosGrabados);
    QLocale::setDefault(locale);

    // The locale facts come from the load, as at start-up.
    Configuracion primera;
    // Only ClaveRaiz and Locale of this record are used further on; its settings are the defaults
    // of a store without values.
    QVERIFY(Carga(primera));
    Configuracion c = Distinta();
    c.DiasFestivos = festivos;
    c.ClaveRaiz = primera.ClaveRaiz;
    c.Locale = primera.Locale;
    GrabaConfiguracion(c, *m_store);

    Key tarifas = 0;
    QVERIFY(m_store->AbreClave(c.ClaveRaiz, "Tarifas", tarifas));
    QString texto;
    QVERIFY(m_store->LeeTexto(tarifas, "IVA", texto, {}));
    QCOMPARE(texto, ivaGrabado);
    QVERIFY(m_store->LeeTexto(tarifas, "DiasFestivos", texto, {}));
    QCOMPARE(texto, festivosGrabados);
    m_store->CierraClave(tarifas);

    // Read back under the other locale too: both forms load.
    for (const QLocale &l : { locale, QLocale(QLocale::English, QLocale::UnitedStates),
             QLocale(QLocale::Spanish, QLocale::Spain) }) {
        // The stored text keeps the form of the locale it was saved under, so this reads "7,5"
        // under English and "7.5" under Spanish. Both must give the same record.
        QLocale::setDefault(l);
        Configuracion leida;
        QVERIFY(Carga(leida));
        QCOMPARE(Campos(leida), Campos(c));
    }
}

void TestConfiguracion::grabacionDesactivada()
{
    Configuracion c = Distinta();
    // Switched on for the first save, so that the store holds -1 and the later change to 0 can be
    // seen.
    c.GuardarConfiguracionAlSalir = true;
    c.ClaveRaiz = Raiz();
    GrabaConfiguracion(c, *m_store);

    QVERIFY(Carga(c));
    const QStringList antes = Volcado();
    // Changes made during the run stay in memory.
    c.GuardarConfiguracionAlSalir = false;
    // These differ from the saved 1200 and 7.5, so if they were written as well the dump would
    // show it.
    c.Left = 5000;
    c.IVA = 21;
    GrabaSoloNoGuardar(c, *m_store);

    QStringList esperado = antes;
    const QString linea = "HKCU\\" + RutaClaveRaiz() + "\\General | GuardarConfiguracionAlSalir = 1:";
    const qsizetype i = esperado.indexOf(linea + "-1");
    QVERIFY(i >= 0);
    // The expected dump is the old one with this single line changed, which proves that no other
    // value was touched.
    esperado[i] = linea + "0";
    QCOMPARE(Volcado(), esperado);

    // With General gone nothing is written at all.
    QVERIFY(m_store->BorraClave(c.ClaveRaiz, "General"));
    const QStringList sinGeneral = Volcado();
    GrabaSoloNoGuardar(c, *m_store);
    QCOMPARE(Volcado(), sinGeneral);
}

void TestConfiguracion::pasosDeOtrasPartes()
{
    Configuracion c;
    QVERIFY(CargaAjustes(c, *m_store, m_prompter, Pantalla));
    QVERIFY(m_prompter.preguntas.isEmpty());

    // At save, the tariff data goes into Tarifas before its own values and
    // ConexionUltima into Conexiones.
    GanchosGrabacion ganchos;
    // Each hook gets the open key it is to write into and returns whether that worked.
    ganchos.DatosTarifas = [&](Key k) { return m_store->GrabaTexto(k, "Primero", "t"); };
    ganchos.ConexionUltima = [&](Key k) { return m_store->GrabaTexto(k, "ConexionUltima", "Casa"); };
    QVERIFY(GrabaConfiguracion(c, *m_store, ganchos));

    Key k = 0;
    QString nombre;
    QVariant valor;
    KeyValueStore::Tipo tipo;
    QVERIFY(m_store->AbreClave(c.ClaveRaiz, "Tarifas", k));
    QVERIFY(m_store->EnumeraValor(k, 0, nombre, valor, tipo));
    // By name DiasFestivos would come before Primero, so finding Primero at index 0 shows that
    // values are listed in the order written and that the hook ran first.
    QCOMPARE(nombre, QString("Primero"));
    QVERIFY(m_store->EnumeraValor(k, 1, nombre, valor, tipo));
    QCOMPARE(nombre, QString("DiasFestivos"));
    m_store->CierraClave(k);
    QVERIFY(m_store->AbreClave(c.ClaveRaiz, "Conexiones", k));
    QVERIFY(m_store->LeeTexto(k, "ConexionUltima", nombre, {}));
    QCOMPARE(nombre, QString("Casa"));
    m_store->CierraClave(k);
}

// TEST_BINARY_DIR is a string literal supplied by the build and joined at compile time. The
// closing slash is part of the expected result.
void TestConfiguracion::ayudaDelArbolCompilado()
{
    // Run from the build tree (as every test is), the help is the tree's own;
    // installed, the prefix's (checked by the install test).
    QCOMPARE(HelpDirPorDefecto(), QStringLiteral(TEST_BINARY_DIR "/help/"));
}

// The tests need no display, so a QCoreApplication is enough. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestConfiguracion)
#include "tst_configuracion.moc"
