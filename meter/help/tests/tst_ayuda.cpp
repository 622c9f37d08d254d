// The help on the built collection: every context number opens a page that
// exists, no page links to one that does not, the help window answers each
// command, F1 finds the topic of the focused window, and the tip window and
// the about box behave as their users expect.

#include "base/configuracion.h"
#include "base/temasayuda.h"
#include "help/frmacercade.h"
#include "help/frmayuda.h"
#include "help/frmtip.h"
#include "help/qthelpengine.h"
#include "help/textosayuda.h"
#include "testing/dobles.h"
#include "testing/hijo.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

// Qt Test calls init() before and cleanup() after every test function, and around each data row,
// so no test sees the windows, the page history or the open collection another one left behind.
// COLECCION_AYUDA must be a string literal, since QStringLiteral wraps it.
class TestAyuda : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void cadaContextoTienePagina();
    void enlacesDeLasPaginas();
    void sinFicheroNoHayAyuda();
    void temaPorContexto();
    void buscarUnaPalabra();
    void temasYTeclasDeLaVentana();
    void busquedaEnLasPaginas();
    void nadaEscritoJuntoALaColeccion();
    void teclaF1();
    void consejo_data();
    void consejo();
    void consejoMostraTip_data();
    void consejoMostraTip();
    void acercaDe();

private:
    /// The engine on the built collection, already prepared.
    QHelpEngine &Motor();
    // Pointers got from it, such as Ventana() or Motor(), die with it in cleanup() and must not be
    // kept across tests.
    std::unique_ptr<QtHelpEngine> m_ayuda;
};

// A failed check here makes Qt Test skip the test function itself, so the tests can take for
// granted that the collection was accepted.
void TestAyuda::init()
{
    m_ayuda = std::make_unique<QtHelpEngine>();
    QVERIFY(m_ayuda->FijaFichero(QStringLiteral(COLECCION_AYUDA)));
}

void TestAyuda::cleanup()
{
    m_ayuda.reset();
}

QHelpEngine &TestAyuda::Motor()
{
    // The engine opens the collection on the first request, and Motor() is null until then.
    // UsoAyuda() is such a request, made for that side effect; it also opens the help window. The
    // dereference below relies on init() having set a collection that exists.
    if (!m_ayuda->Motor())
        m_ayuda->UsoAyuda(nullptr);
    return *m_ayuda->Motor();
}

void TestAyuda::cadaContextoTienePagina()
{
    // A context number without its page, or an anchor the page lacks, fails here.
    QHelpEngine &motor = Motor();
    for (const TemaAyuda &t : TemasAyuda()) {
        const QUrl url = m_ayuda->Base().resolved(QUrl(QString::fromLatin1(t.pagina)));
        QUrl pagina = url;
        // The page is fetched by its address without the anchor, which is checked apart:
        // "accesotelefonico.html#inicio-sesion" is read as "accesotelefonico.html", and that page
        // must hold id="inicio-sesion".
        pagina.setFragment({});
        const QString html = QString::fromUtf8(motor.fileData(pagina));
        // fileData() gives empty data for an address the collection lacks, so a missing page fails
        // this check as well as a page without a heading.
        QVERIFY2(html.contains(QLatin1String("<h1")), qPrintable(QStringLiteral("%1: %2").arg(t.contexto).arg(url.toString())));
        if (url.hasFragment())
            QVERIFY2(html.contains(QStringLiteral("id=\"%1\"").arg(url.fragment())), qPrintable(url.toString()));
    }
    for (const QString &p : {PaginaPortadaAyuda(), PaginaUsoAyuda()})
        QVERIFY2(!motor.fileData(m_ayuda->Base().resolved(QUrl(p))).isEmpty(), qPrintable(p));
}

void TestAyuda::enlacesDeLasPaginas()
{
    // Every link and picture of every page points at a page of the
    // collection (with its anchor) or outside it.
    QHelpEngine &motor = Motor();
    const QString espacio = motor.registeredDocumentations().first();
    const QList<QUrl> ficheros = motor.files(espacio, QString(), QStringLiteral("html"));
    QVERIFY(ficheros.size() >= 20);
    const QRegularExpression enlace(QStringLiteral("(?:href|src)=\"([^\"]+)\""));
    for (const QUrl &f : ficheros) {
        const QString html = QString::fromUtf8(motor.fileData(f));
        QVERIFY2(html.contains(QLatin1String("<title>")), qPrintable(f.toString()));
        for (const QRegularExpressionMatch &m : enlace.globalMatch(html)) {
            // Links are relative to the page that holds them: "tramo.html" lands beside f, "#x" on
            // f itself. A web or mail address keeps its own scheme and is left out by the test
            // below.
            const QUrl destino = f.resolved(QUrl(m.captured(1)));
            if (destino.scheme() != QLatin1String("qthelp"))
                continue;
            QUrl fichero = destino;
            fichero.setFragment({});
            const QByteArray datos = motor.fileData(fichero);
            QVERIFY2(!datos.isEmpty(), qPrintable(f.fileName() + QLatin1String(" -> ") + m.captured(1)));
            if (destino.hasFragment())
                QVERIFY2(datos.contains(QStringLiteral("id=\"%1\"").arg(destino.fragment()).toUtf8()),
                    qPrintable(f.fileName() + QLatin1String(" -> ") + m.captured(1)));
        }
    }
}

// With no file, requests are refused and no window is made. The refusal is not final, because a
// later FijaFichero() with a good path brings the same engine back.
void TestAyuda::sinFicheroNoHayAyuda()
{
    QTemporaryDir vacia;
    QtHelpEngine ayuda;
    QVERIFY(!ayuda.FijaFichero(vacia.filePath(QStringLiteral("Telvora.qhc"))));
    QVERIFY(!ayuda.Contenido(nullptr));
    QVERIFY(!ayuda.Tema(nullptr, AyudaTarifas));
    QVERIFY(!ayuda.TemaEmergente(nullptr, AyudaBarraFlotante));
    QVERIFY(!ayuda.Ventana());
    // Set again to a file that exists, it works.
    QVERIFY(ayuda.FijaFichero(QStringLiteral(COLECCION_AYUDA)));
    QVERIFY(ayuda.UsoAyuda(nullptr));
    QCOMPARE(ayuda.Ventana()->PaginaActual().fileName(), PaginaUsoAyuda());
}

// One window serves all the requests of the test: v is taken once and read again after the second
// topic and after Cierra(). That relies on Cierra() hiding the window, not destroying it.
void TestAyuda::temaPorContexto()
{
    QVERIFY(m_ayuda->Tema(nullptr, AyudaFestivos));
    frmAyuda *v = m_ayuda->Ventana();
    QVERIFY(v && v->isVisible());
    QCOMPARE(v->PaginaActual().fileName(), QStringLiteral("festivos.html"));
    QVERIFY(v->Navegador()->toPlainText().contains(QLatin1String("festivo")));
    QCOMPARE(v->windowTitle(), QStringLiteral("Días festivos y calendario - Ayuda de Telvora"));
    // An anchor opens its page.
    QVERIFY(m_ayuda->Tema(nullptr, AyudaInicioSesion));
    QCOMPARE(v->PaginaActual().fileName(), QStringLiteral("accesotelefonico.html"));
    QCOMPARE(v->PaginaActual().fragment(), QStringLiteral("inicio-sesion"));
    // Back returns to the previous topic.
    Hijo<QAction>(v, QStringLiteral("acAtras"))->trigger();
    QCOMPARE(v->PaginaActual().fileName(), QStringLiteral("festivos.html"));
    QVERIFY(!m_ayuda->Tema(nullptr, 4242));
    m_ayuda->Cierra();
    QVERIFY(!v->isVisible());
}

void TestAyuda::buscarUnaPalabra()
{
    // "Buscar Ayuda sobre...": the index, its box empty and focused; the
    // word typed narrows it and Enter opens the topic.
    QVERIFY(m_ayuda->BuscaPalabra(nullptr, QString()));
    frmAyuda *v = m_ayuda->Ventana();
    QVERIFY(QTest::qWaitForWindowExposed(v));
    auto *tab = Hijo<QTabWidget>(v, QStringLiteral("tabAyuda"));
    auto *caja = Hijo<QLineEdit>(v, QStringLiteral("txtIndice"));
    auto *indice = Hijo<QHelpIndexWidget>(v, QStringLiteral("livIndice"));
    QCOMPARE(tab->currentIndex(), 1);
    QVERIFY(caja->text().isEmpty());
    QTRY_VERIFY(caja->hasFocus());
    // Qt Help fills the index in the background, so the row count is polled; typing before it is
    // filled would find nothing to narrow.
    QTRY_VERIFY(indice->model()->rowCount() > 20);
    QTest::keyClicks(caja, QStringLiteral("tramos hor"));
    // The typed text is the start of the entry in lower case, "tramos hor" for "Tramos horarios",
    // so the match must ignore case and make the entry current for Enter to open it.
    QTRY_COMPARE(indice->model()->data(indice->currentIndex()).toString(), QStringLiteral("Tramos horarios"));
    QTest::keyClick(caja, Qt::Key_Return);
    QTRY_COMPARE(v->PaginaActual().fileName(), QStringLiteral("tramo.html"));
}

void TestAyuda::temasYTeclasDeLaVentana()
{
    // "Temas de Ayuda" opens on the contents' first page, from any topic,
    // with the contents' tab in front.
    QVERIFY(m_ayuda->Tema(nullptr, AyudaFestivos));
    frmAyuda *v = m_ayuda->Ventana();
    auto *tab = v->findChild<QTabWidget *>(QStringLiteral("tabAyuda"));
    // Starting from the search tab makes the check for tab 0 below mean something: Contenido() has
    // to change it.
    tab->setCurrentIndex(2);
    QVERIFY(m_ayuda->Contenido(nullptr));
    QCOMPARE(v->PaginaActual().fileName(), PaginaPortadaAyuda());
    QCOMPARE(tab->currentIndex(), 0);

    // Alt+I and Alt+B bring their tab forward with the cursor in its box;
    // Alt+C goes back to the contents.
    v->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(v));
    // Key, index of the tab it brings forward, and name of the box that takes the cursor; null
    // where no box is checked.
    const struct {
        Qt::Key tecla;
        int pagina;
        const char *caja;
    } teclas[] = { { Qt::Key_I, 1, "txtIndice" }, { Qt::Key_B, 2, "txtBuscar" }, { Qt::Key_C, 0, nullptr } };
    for (const auto &t : teclas) {
        // The key goes to whatever has the focus, as a real one would, since the previous turn may
        // have left the cursor inside a box; the window gets it when nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : v, t.tecla, Qt::AltModifier);
        QTRY_COMPARE(tab->currentIndex(), t.pagina);
        if (t.caja)
            QTRY_COMPARE(QApplication::focusWidget(), v->findChild<QLineEdit *>(QLatin1String(t.caja)));
    }
}

void TestAyuda::busquedaEnLasPaginas()
{
    QVERIFY(m_ayuda->Contenido(nullptr));
    frmAyuda *v = m_ayuda->Ventana();
    QCOMPARE(v->PaginaActual().fileName(), PaginaPortadaAyuda());
    QSignalSpy terminada(v, &frmAyuda::busquedaTerminada);
    v->Busca(QStringLiteral("negociación"));
    // The first search may have to wait for the full-text index to be written, hence the long
    // limit of 20 seconds.
    QVERIFY(terminada.wait(20000));
    QVERIFY(terminada.first().first().toInt() > 0);
    auto *resultados = Hijo<QListWidget>(v, QStringLiteral("livResultados"));
    QStringList paginas;
    for (int i = 0; i < resultados->count(); ++i)
        paginas << resultados->item(i)->data(Qt::UserRole).toUrl().fileName();
    QVERIFY2(paginas.contains(QStringLiteral("cobro.html")), qPrintable(paginas.join(QLatin1Char(' '))));
    resultados->setCurrentRow(int(paginas.indexOf(QStringLiteral("cobro.html"))));
    // Emitted by hand because the gesture that activates an item, one click or two, depends on the
    // desktop's style.
    Q_EMIT resultados->itemActivated(resultados->currentItem());
    QCOMPARE(v->PaginaActual().fileName(), QStringLiteral("cobro.html"));
}

void TestAyuda::nadaEscritoJuntoALaColeccion()
{
    // The installed folder is not the user's: the search index and the
    // user's collection live in the cache, and a newer installed collection
    // is taken up again.
    QTemporaryDir instalada;
    const QFileInfo origen(QStringLiteral(COLECCION_AYUDA));
    for (const QString &f : {QStringLiteral("Telvora.qhc"), QStringLiteral("Telvora.qch")})
        QVERIFY(QFile::copy(origen.absoluteDir().filePath(f), instalada.filePath(f)));
    const QString coleccion = instalada.filePath(QStringLiteral("Telvora.qhc"));
    const QString copia = CopiaAyudaDeUsuario(coleccion);
    QVERIFY(copia != coleccion);
    QVERIFY(copia.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
    QCOMPARE(CopiaAyudaDeUsuario(coleccion), copia);

    QtHelpEngine ayuda;
    QVERIFY(ayuda.FijaFichero(coleccion));
    QVERIFY(ayuda.Contenido(nullptr));
    QSignalSpy terminada(ayuda.Ventana(), &frmAyuda::busquedaTerminada);
    // A search needs the full-text index written, so the folder is listed only after it ends.
    ayuda.Ventana()->Busca(QStringLiteral("pppd"));
    QVERIFY(terminada.wait(20000));
    QVERIFY(terminada.first().first().toInt() > 0);
    // Hidden entries are listed too, since an index folder may start with a dot. entryList() sorts
    // by name, which puts .qch before .qhc as in the expected list.
    QCOMPARE(QDir(instalada.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList{QStringLiteral("Telvora.qch"), QStringLiteral("Telvora.qhc")}));

    // A newer installed collection: the user's is made again from it.
    QFile nueva(coleccion);
    QVERIFY(nueva.open(QIODevice::ReadWrite));
    // A full minute past the copy's own time makes the installed file newer even where the file
    // system keeps coarse times. setFileTime() needs the file open, and ReadWrite does not
    // truncate it.
    QVERIFY(nueva.setFileTime(QFileInfo(copia).lastModified().addSecs(60), QFileDevice::FileModificationTime));
    nueva.close();
    const QDateTime antes = QFileInfo(copia).lastModified();
    QCOMPARE(CopiaAyudaDeUsuario(coleccion), copia);
    // The copy may be rewritten in place or replaced by a new file, so a later modification or a
    // later creation counts.
    QVERIFY(QFileInfo(copia).lastModified() > antes || QFileInfo(copia).birthTime() > antes);
}

void TestAyuda::teclaF1()
{
    // The topic of the nearest widget that names one; as a popup when asked.
    QWidget ventana;
    ventana.setProperty(PropiedadContextoAyuda, int(AyudaOpciones));
    // caja sits inside pagina, which names its own topic, so the search upwards stops there; otra
    // hangs straight from ventana and gets the window's topic.
    auto *pagina = new QWidget(&ventana);
    pagina->setProperty(PropiedadContextoAyuda, int(AyudaTarifas));
    auto *caja = new QLineEdit(pagina);
    auto *otra = new QLineEdit(&ventana);
    ventana.show();
    QTest::keyClick(caja, Qt::Key_F1);
    QVERIFY(m_ayuda->Ventana());
    QCOMPARE(m_ayuda->Ventana()->PaginaActual().fileName(), QStringLiteral("tarifas.html"));
    QTest::keyClick(otra, Qt::Key_F1);
    QCOMPARE(m_ayuda->Ventana()->PaginaActual().fileName(), QStringLiteral("opciones.html"));

    QWidget barra;
    barra.setProperty(PropiedadContextoAyuda, int(AyudaBarraFlotante));
    barra.setProperty(PropiedadAyudaEmergente, true);
    barra.show();
    // The window is still open from the checks above; closing it lets the later check show that F1
    // opened just the popup.
    m_ayuda->Cierra();
    QTest::keyClick(&barra, Qt::Key_F1);
    QVERIFY(m_ayuda->Emergente() && m_ayuda->Emergente()->isVisible());
    QVERIFY(!m_ayuda->Ventana()->isVisible());
    QVERIFY(m_ayuda->Emergente()->Navegador()->toPlainText().contains(QLatin1String("barra flotante"), Qt::CaseInsensitive));
    // Its link opens the whole page in the help window.
    Q_EMIT m_ayuda->Emergente()->Navegador()->anchorClicked(QUrl(QStringLiteral("barraflotante.html")));
    QVERIFY(!m_ayuda->Emergente()->isVisible());
    QCOMPARE(m_ayuda->Ventana()->PaginaActual().fileName(), QStringLiteral("barraflotante.html"));

    // Where no widget names a topic, F1 is the window's own.
    QWidget sinTema;
    sinTema.show();
    m_ayuda->Cierra();
    QTest::keyClick(&sinTema, Qt::Key_F1);
    QVERIFY(!m_ayuda->Ventana()->isVisible());
}

// azar picks the first tip, S presses next and A previous. For azar 0.5, in the eighth of fifteen
// equal slices, the window opens on 618, and S, S, A go 619, 620, 619. Fifteen presses of next
// from 614 come back to 614.
void TestAyuda::consejo_data()
{
    QTest::addColumn<double>("azar");
    QTest::addColumn<QString>("botones");
    QTest::addColumn<int>("tip");
    QTest::newRow("first tip") << 0.0 << "" << 611;
    QTest::newRow("last tip") << 0.9999 << "" << 625;
    QTest::newRow("back from the first") << 0.0 << "A" << 625;
    QTest::newRow("on from the last") << 0.9999 << "S" << 611;
    QTest::newRow("on and back") << 0.5 << "SSA" << 619;
    QTest::newRow("round the whole list") << 0.2 << "SSSSSSSSSSSSSSS" << 614;
}

void TestAyuda::consejo()
{
    QFETCH(double, azar);
    QFETCH(QString, botones);
    QFETCH(int, tip);
    Configuracion c;
    AyudaGrabada ayuda;
    frmTip w(c, {}, ayuda, azar);
    for (QChar b : botones)
        (b == QLatin1Char('S') ? w.cmdSiguiente : w.cmdAnterior)->click();
    QCOMPARE(w.Actual(), tip);
    QCOMPARE(w.lblTip->text(), TextoConsejo(tip));
    w.cmdAyuda->click();
    QCOMPARE(ayuda.peticiones.size(), 1);
    QCOMPARE(ayuda.peticiones.first().comando, ComandoAyuda::Tema);
    QCOMPARE(ayuda.peticiones.first().contexto, int(AyudaConsejo));
}

// antes is the stored setting, marcado the box when the window closes, despues the setting
// expected. Aceptar and Escape both store the box; the title bar leaves the setting alone, so true
// with the box unticked stays true.
void TestAyuda::consejoMostraTip_data()
{
    QTest::addColumn<bool>("antes");
    QTest::addColumn<bool>("marcado");
    QTest::addColumn<QString>("cierre");
    QTest::addColumn<bool>("despues");
    QTest::newRow("unticked, Aceptar") << true << false << "aceptar" << false;
    QTest::newRow("ticked, Aceptar") << false << true << "aceptar" << true;
    QTest::newRow("unticked, Escape") << true << false << "escape" << false;
    QTest::newRow("unticked, title bar") << true << false << "cerrar" << true;
    QTest::newRow("ticked, title bar") << false << true << "cerrar" << false;
}

void TestAyuda::consejoMostraTip()
{
    QFETCH(bool, antes);
    QFETCH(bool, marcado);
    QFETCH(QString, cierre);
    QFETCH(bool, despues);
    Configuracion c;
    c.MostraTip = antes;
    AyudaGrabada ayuda;
    int aplicadas = 0;
    // The function takes the new settings into c and counts the calls, so a needless second save,
    // or one made from the title bar, shows up below.
    frmTip w(c, [&](const Configuracion &nueva) { c = nueva; ++aplicadas; }, ayuda, 0.3);
    QCOMPARE(w.chkVerCadaVez->isChecked(), antes);
    w.show();
    w.chkVerCadaVez->setChecked(marcado);
    if (cierre == QLatin1String("aceptar"))
        w.cmdAceptar->click();
    else if (cierre == QLatin1String("escape"))
        QTest::keyClick(&w, Qt::Key_Escape);
    else
        w.close();
    QVERIFY(!w.isVisible());
    QCOMPARE(c.MostraTip, despues);
    QCOMPARE(aplicadas, cierre == QLatin1String("cerrar") ? 0 : 1);
}

void TestAyuda::acercaDe()
{
    frmAcercaDe w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Acerca de Telvora"));
    // Compared only up to the bracket, since the word size that follows depends on the build.
    QVERIFY(w.lblProductName->text().startsWith(QStringLiteral("Telvora Versión 2.0 (")));
    QCOMPARE(w.lblMasInformacion->text(), QStringLiteral("Para obtener más Información:"));
    for (QLineEdit *t : {w.txtWWW1, w.txtWWW2})
        QCOMPARE(w.Destino(t), t->text());
    for (QLineEdit *t : {w.txtDirEmail1, w.txtDirEmail2})
        QCOMPARE(w.Destino(t), QLatin1String("mailto:") + t->text());
    for (QLineEdit *t : {w.txtWWW1, w.txtWWW2, w.txtDirEmail1, w.txtDirEmail2}) {
        QVERIFY(t->isReadOnly());
        QVERIFY(!t->text().contains(QLatin1String("arvenor"), Qt::CaseInsensitive));
    }
    QVERIFY(w.cmdAceptar->isDefault());
}

QTEST_MAIN(TestAyuda)
#include "tst_ayuda.moc"
