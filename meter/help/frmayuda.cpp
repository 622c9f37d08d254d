/*
 * Shows pages of a Qt help collection in two places: a full window with contents, index and
 * search, and a small popup. Both display through NavegadorAyuda, which reads page data from the
 * help engine and sends links outside the collection to the desktop. In the window, the tree, the
 * index and the search results converge on MuestraUrl(), and the viewer's sourceChanged signal
 * then brings the tree and the title into line. The engine prepares contents, index and search
 * data asynchronously, so the window reacts to its signals and holds back a search asked for too
 * early. The popup follows no links itself: it closes and passes them on in a signal.
 */
#include "help/frmayuda.h"

#include "base/temasayuda.h"
#include "help/abredocumento.h"

#include <QAction>
#include <QApplication>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

// --- NavegadorAyuda -------------------------------------------------------------

NavegadorAyuda::NavegadorAyuda(QHelpEngineCore &motor, QWidget *parent)
    : QTextBrowser(parent)
    , m_motor(motor)
{
    setObjectName(QStringLiteral("navPagina"));
    setAccessibleName(QStringLiteral("Página de ayuda"));
    // Every link passes through enlace(): the collection's here, others outside.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // With both kinds of automatic opening switched off, anchorClicked is the one place where a
    // click on a link has an effect.
    connect(this, &QTextBrowser::anchorClicked, this, &NavegadorAyuda::enlace);
}

QVariant NavegadorAyuda::loadResource(int tipo, const QUrl &nombre)
{
    // Style sheets and pictures come named relative to the page.
    const QUrl url = nombre.isRelative() ? source().resolved(nombre) : nombre;
    // Anything outside the collection is left to the base class, with the name as it came, so that
    // its own search rules still apply.
    if (url.scheme() != QLatin1String("qthelp"))
        return QTextBrowser::loadResource(tipo, nombre);
    const QByteArray datos = m_motor.fileData(url);
    // Text goes back as a string, which fixes its decoding as UTF-8 whatever charset the page
    // declares. Pictures go back as raw bytes for the document to decode.
    if (tipo == QTextDocument::HtmlResource || tipo == QTextDocument::StyleSheetResource)
        return QString::fromUtf8(datos);
    return datos;
}

void NavegadorAyuda::enlace(const QUrl &url)
{
    const QUrl destino = source().resolved(url);
    if (destino.scheme() != QLatin1String("qthelp")) {
        AbreDocumento(destino.toString());
        return;
    }
    if (m_seguir)
        setSource(destino);
    else
        Q_EMIT enlaceAyuda(destino);
}

// --- frmAyuda ----------------------------------------------------------------------

frmAyuda::frmAyuda(QHelpEngine &motor, const QUrl &base, QWidget *parent)
    : QMainWindow(parent)
    , m_motor(motor)
    , m_base(base)
{
    setObjectName(QStringLiteral("frmAyuda"));
    setWindowTitle(QStringLiteral("Ayuda de Telvora"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/ayuda.svg")));
    creaControles();
}

// Creates the widgets first and connects them afterwards, since the connections need the viewer,
// the boxes and the lists to exist. The index and search handlers refer to tabs by position, so
// the order of the addTab() calls matters: contents 0, index 1, search 2.
void frmAyuda::creaControles()
{
    auto *barra = addToolBar(QStringLiteral("Navegación"));
    barra->setObjectName(QStringLiteral("tbrAyuda"));
    barra->setMovable(false);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    acAtras = barra->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Atrás"));
    acAtras->setObjectName(QStringLiteral("acAtras"));
    acAtras->setShortcut(QKeySequence::Back);
    acAdelante = barra->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("A&delante"));
    acAdelante->setObjectName(QStringLiteral("acAdelante"));
    acAdelante->setShortcut(QKeySequence::Forward);
    acPortada = barra->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("&Portada"));
    acPortada->setObjectName(QStringLiteral("acPortada"));
    // There is no history yet; the viewer's backwardAvailable and forwardAvailable signals switch
    // these two on and off from here on.
    acAtras->setEnabled(false);
    acAdelante->setEnabled(false);
    auto *acMayor = new QAction(this);
    acMayor->setShortcuts(QKeySequence::ZoomIn);
    auto *acMenor = new QAction(this);
    acMenor->setShortcuts(QKeySequence::ZoomOut);
    // The zoom actions have no button or menu entry. Adding them to the window is what makes their
    // shortcuts work.
    addActions({acMayor, acMenor});

    auto *division = new QSplitter(this);
    setCentralWidget(division);

    tabAyuda = new QTabWidget(division);
    tabAyuda->setObjectName(QStringLiteral("tabAyuda"));
    tabAyuda->setAccessibleName(QStringLiteral("Contenido, índice y búsqueda"));

    // The engine creates a single contents widget and returns the same one on each call, as it
    // does with the index widget. Placing them in these tabs takes them away from any earlier
    // parent, so two windows cannot share one engine's widgets.
    trvContenido = m_motor.contentWidget();
    trvContenido->setObjectName(QStringLiteral("trvContenido"));
    trvContenido->setAccessibleName(QStringLiteral("Contenido"));
    trvContenido->setHeaderHidden(true);
    tabAyuda->addTab(trvContenido, QStringLiteral("&Contenido"));

    // The index and search tabs: a caption over a text box, then their list.
    auto pestania = [this](const QString &etiqueta, const char *nombre, QLineEdit *&caja) {
        auto *pagina = new QWidget(tabAyuda);
        auto *l = new QVBoxLayout(pagina);
        auto *titulo = new QLabel(etiqueta, pagina);
        caja = new QLineEdit(pagina);
        caja->setObjectName(QLatin1String(nombre));
        caja->setClearButtonEnabled(true);
        // The buddy makes the caption's Alt key move the cursor into the box.
        titulo->setBuddy(caja);
        l->addWidget(titulo);
        // The box is not in the layout yet: the index tab adds it directly, while the search tab
        // puts it in a row beside its button. Callers recover the page through the layout's
        // parentWidget().
        return l;
    };
    QVBoxLayout *li = pestania(QStringLiteral("&Escriba la palabra que busca:"), "txtIndice", txtIndice);
    QWidget *indice = li->parentWidget();
    livIndice = m_motor.indexWidget();
    livIndice->setObjectName(QStringLiteral("livIndice"));
    livIndice->setAccessibleName(QStringLiteral("Índice"));
    livIndice->setParent(indice);
    li->addWidget(txtIndice);
    li->addWidget(livIndice);
    tabAyuda->addTab(indice, QStringLiteral("Índ&ice"));

    QVBoxLayout *lb = pestania(QStringLiteral("&Palabras que deben aparecer en la página:"), "txtBuscar", txtBuscar);
    QWidget *busqueda = lb->parentWidget();
    cmdBuscar = new QPushButton(QStringLiteral("&Buscar"), busqueda);
    cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
    livResultados = new QListWidget(busqueda);
    livResultados->setObjectName(QStringLiteral("livResultados"));
    livResultados->setAccessibleName(QStringLiteral("Resultados de la búsqueda"));
    livResultados->setWordWrap(true);
    livResultados->setSpacing(3);
    auto *fila = new QHBoxLayout;
    fila->addWidget(txtBuscar, 1);
    fila->addWidget(cmdBuscar);
    lb->addLayout(fila);
    lb->addWidget(livResultados);
    tabAyuda->addTab(busqueda, QStringLiteral("&Buscar"));

    navPagina = new NavegadorAyuda(m_motor, division);
    division->addWidget(tabAyuda);
    division->addWidget(navPagina);
    division->setStretchFactor(0, 0);
    // Extra width goes to the page, and the left side keeps its size when the window grows.
    division->setStretchFactor(1, 1);
    division->setSizes({260, 640});

    connect(acAtras, &QAction::triggered, navPagina, &QTextBrowser::backward);
    connect(acAdelante, &QAction::triggered, navPagina, &QTextBrowser::forward);
    connect(acMayor, &QAction::triggered, navPagina, [this] { navPagina->zoomIn(); });
    connect(acMenor, &QAction::triggered, navPagina, [this] { navPagina->zoomOut(); });
    connect(acPortada, &QAction::triggered, this, [this] { MuestraPagina(PaginaPortadaAyuda()); });
    connect(navPagina, &QTextBrowser::backwardAvailable, acAtras, &QAction::setEnabled);
    connect(navPagina, &QTextBrowser::forwardAvailable, acAdelante, &QAction::setEnabled);
    // Links, back, forward and calls from outside all change the viewer's source, so this one
    // connection keeps the tree and the title right for all of them.
    connect(navPagina, &QTextBrowser::sourceChanged, this, &frmAyuda::sincronizaContenido);

    connect(trvContenido, &QHelpContentWidget::linkActivated, this, &frmAyuda::MuestraUrl);
    // A tab chosen by its key (Alt+I, Alt+B) puts the cursor where one types.
    connect(tabAyuda, &QTabWidget::currentChanged, this, [this](int pagina) {
        // The contents tab yields null here and leaves the focus where it was.
        if (QLineEdit *caja = pagina == 1 ? txtIndice : pagina == 2 ? txtBuscar : nullptr)
            caja->setFocus();
    });
    // Contents and index are built in the background: once they are there,
    // the tree opens on the page shown and the index on the word typed.
    connect(m_motor.contentModel(), &QHelpContentModel::contentsCreated, this, [this] {
        trvContenido->expandToDepth(0);
        // A page shown before the tree was built could not be found in it then, so the lookup is
        // repeated now.
        sincronizaContenido(navPagina->source());
    });
    connect(m_motor.indexModel(), &QHelpIndexModel::indexCreated, this,
        [this] { livIndice->filterIndices(txtIndice->text()); });
    connect(txtIndice, &QLineEdit::textChanged, livIndice, [this](const QString &t) { livIndice->filterIndices(t); });
    connect(txtIndice, &QLineEdit::returnPressed, livIndice, &QHelpIndexWidget::activateCurrentItem);
    connect(livIndice, &QHelpIndexWidget::documentActivated, this,
        [this](const QHelpLink &documento, const QString &) { MuestraUrl(documento.url); });
    // The index emits this signal when a keyword leads to several pages. The first is opened
    // without asking the user to choose.
    connect(livIndice, &QHelpIndexWidget::documentsActivated, this,
        [this](const QList<QHelpLink> &documentos, const QString &) {
            if (!documentos.isEmpty())
                MuestraUrl(documentos.first().url);
        });

    QHelpSearchEngine *buscador = m_motor.searchEngine();
    // The index is brought up to date first (it is kept between runs, so
    // usually nothing is left to do); a search asked meanwhile waits for it.
    connect(buscador, &QHelpSearchEngine::indexingStarted, this, [this] { m_indexando = true; });
    // A search kept by Busca() while indexing was under way starts now. Several asked for in that
    // time leave just the last one.
    connect(buscador, &QHelpSearchEngine::indexingFinished, this, [this] {
        m_indexando = false;
        if (!m_busquedaPendiente.isEmpty())
            lanzaBusqueda();
    });
    connect(buscador, &QHelpSearchEngine::searchingFinished, this, &frmAyuda::muestraResultados);
    // Requested after the connections above, so that neither the start nor the end of the indexing
    // is missed. m_indexando is true from construction, which also covers the gap before indexing
    // actually starts.
    buscador->scheduleIndexDocumentation();
    connect(cmdBuscar, &QPushButton::clicked, this, [this] { Busca(txtBuscar->text()); });
    connect(txtBuscar, &QLineEdit::returnPressed, this, [this] { Busca(txtBuscar->text()); });
    // The "nothing found" line carries no address, so activating it yields an invalid QUrl, which
    // MuestraUrl() ignores.
    connect(livResultados, &QListWidget::itemActivated, this,
        [this](QListWidgetItem *item) { MuestraUrl(item->data(Qt::UserRole).toUrl()); });
}

void frmAyuda::MuestraPagina(const QString &pagina)
{
    MuestraUrl(m_base.resolved(QUrl(pagina)));
    // The keyboard scrolls the page asked for.
    navPagina->setFocus();
}

void frmAyuda::MuestraUrl(const QUrl &url)
{
    // An invalid address leaves the current page in place.
    if (url.isValid())
        navPagina->setSource(url);
}

QUrl frmAyuda::PaginaActual() const
{
    return navPagina->source();
}

void frmAyuda::MuestraContenido()
{
    // "Temas de Ayuda" always opens on the contents' first page.
    tabAyuda->setCurrentIndex(0);
    MuestraPagina(PaginaPortadaAyuda());
    navPagina->setFocus();
}

void frmAyuda::MuestraIndice(const QString &palabra)
{
    // The page is filled in before the box is focused, because MuestraPagina() moves the focus to
    // the viewer.
    if (navPagina->source().isEmpty())
        MuestraPagina(PaginaPortadaAyuda());
    tabAyuda->setCurrentIndex(1);
    txtIndice->setText(palabra);
    // Setting the text filters the list through textChanged, but that signal is not sent when the
    // word is already in the box; this call covers that case. If the index is still being built,
    // indexCreated filters again with the same text.
    livIndice->filterIndices(palabra);
    txtIndice->setFocus();
    txtIndice->selectAll();
}

// Shows the search tab, then either runs the search or leaves it in m_busquedaPendiente for the
// indexingFinished handler. Blank text cancels a waiting search and keeps the results already
// listed.
void frmAyuda::Busca(const QString &texto)
{
    tabAyuda->setCurrentIndex(2);
    // Setting identical text would move the cursor and drop the undo history while the user is
    // searching from the box itself.
    if (txtBuscar->text() != texto)
        txtBuscar->setText(texto);
    m_busquedaPendiente = texto.trimmed();
    if (m_busquedaPendiente.isEmpty())
        return;
    // The first search may come while the pages are still being indexed.
    if (!m_indexando)
        lanzaBusqueda();
}

void frmAyuda::lanzaBusqueda()
{
    const QString texto = m_busquedaPendiente;
    // Cleared once taken; otherwise the end of a later indexing run would start the same search
    // again.
    m_busquedaPendiente.clear();
    livResultados->clear();
    // Returns before there are results: they arrive through searchingFinished in
    // muestraResultados().
    m_motor.searchEngine()->search(texto);
}

void frmAyuda::muestraResultados(int cuantos)
{
    // Emptied again here because two searches may be started before either one reports, and their
    // results must not pile up.
    livResultados->clear();
    QHelpSearchEngine *buscador = m_motor.searchEngine();
    for (const QHelpSearchResult &r : buscador->searchResults(0, cuantos)) {
        // The snippet is HTML, so a scratch document turns it into plain text. simplified() folds
        // its line breaks and runs of spaces, leaving the title on the first line and the excerpt
        // after it.
        QTextDocument extracto;
        extracto.setHtml(r.snippet());
        auto *item = new QListWidgetItem(r.title() + QLatin1Char('\n') + extracto.toPlainText().simplified());
        item->setData(Qt::UserRole, r.url());
        item->setToolTip(r.title());
        livResultados->addItem(item);
    }
    if (cuantos == 0)
        livResultados->addItem(QStringLiteral("No se ha encontrado ninguna página con esas palabras."));
    // Emitted last, so a listener finds the list already filled.
    Q_EMIT busquedaTerminada(cuantos);
}

// Selects the current page in the contents tree and rebuilds the window title. Changing the
// current entry does not activate it, so this does not lead back into MuestraUrl().
void frmAyuda::sincronizaContenido(const QUrl &url)
{
    QUrl sinAncla = url;
    // The lookup is for the page as a whole: "tarifas.html#tramos" selects the entry of
    // "tarifas.html".
    sinAncla.setFragment(QString());
    const QModelIndex i = trvContenido->indexOf(sinAncla);
    // A page that is not in the contents leaves the previous entry selected.
    if (i.isValid())
        trvContenido->setCurrentIndex(i);
    const QString general = QStringLiteral("Ayuda de Telvora");
    // A page titled "Tarifas" gives "Tarifas - Ayuda de Telvora". An empty title, or one equal to
    // the general name, gives the general name alone instead of repeating it.
    const QString titulo = navPagina->documentTitle();
    // The program's name last, where the desktop shows it for every window.
    setWindowTitle(titulo.isEmpty() || titulo == general ? general : titulo + QStringLiteral(" - ") + general);
}

void frmAyuda::keyPressEvent(QKeyEvent *e)
{
    // F1 in the help window explains the help window.
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        MuestraPagina(PaginaUsoAyuda());
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

// --- frmAyudaEmergente ---------------------------------------------------------------

frmAyudaEmergente::frmAyudaEmergente(QHelpEngineCore &motor, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_navegador(new NavegadorAyuda(motor, this))
{
    setObjectName(QStringLiteral("frmAyudaEmergente"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // Closing just hides the popup, so the same object can be shown again with another topic.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_navegador->SigueEnlaces(false);
    m_navegador->setFrameStyle(QFrame::NoFrame);
    QPalette p = m_navegador->palette();
    // Background and text colours are set as a pair; with the pale background alone, a dark
    // desktop theme could leave light text on it.
    p.setColor(QPalette::Base, QColor(0xff, 0xff, 0xe1));
    p.setColor(QPalette::Text, Qt::black);
    m_navegador->setPalette(p);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(1, 1, 1, 1);
    l->addWidget(m_navegador);
    connect(m_navegador, &NavegadorAyuda::enlaceAyuda, this, [this](const QUrl &url) {
        // Closed before the signal goes out, so the popup is no longer in front when the receiver
        // shows the page.
        close();
        Q_EMIT enlaceAyuda(url);
    });
}

// Loads the topic, measures it to size the popup, and then places it by the pointer within the
// available area of that screen. The page must be loaded before measuring, since the height comes
// from its text.
void frmAyudaEmergente::Muestra(const QUrl &url, const QPoint &cerca)
{
    m_navegador->setSource(url);
    // As wide as a short paragraph, as tall as the text needs.
    const int ancho = 380;
    // Measuring on a copy leaves the layout width of the document on display untouched.
    const std::unique_ptr<QTextDocument> medida(m_navegador->document()->clone());
    medida->setTextWidth(ancho - 2 * m_navegador->frameWidth() - 4);
    // The viewer has no frame, so the text is laid out at 380 - 0 - 4 = 376 pixels. A text 200
    // high gives a popup of 208; one of 500 is capped at 360 and scrolls.
    const int alto = qMin(int(medida->size().height()) + 8, 360);
    resize(ancho, alto);
    QRect r(cerca + QPoint(8, 12), size());
    // If no screen contains the point, the popup stays at its plain offset from it.
    if (const QScreen *s = QGuiApplication::screenAt(cerca)) {
        const QRect pantalla = s->availableGeometry();
        if (r.right() > pantalla.right())
            r.moveRight(pantalla.right());
        // Too low, it flips above the pointer instead of sliding up over it. With the pointer at y
        // 1000, a height of 208 and a screen bottom of 1039, it would span 1012 to 1219, so it
        // moves to 789 to 996.
        if (r.bottom() > pantalla.bottom())
            r.moveBottom(cerca.y() - 4);
        if (r.left() < pantalla.left())
            r.moveLeft(pantalla.left());
        // Left and top are corrected last, so if the popup does not fit, its top left corner,
        // where reading starts, stays visible.
        if (r.top() < pantalla.top())
            r.moveTop(pantalla.top());
    }
    move(r.topLeft());
    show();
    m_navegador->setFocus();
}

void frmAyudaEmergente::keyPressEvent(QKeyEvent *e)
{
    // F1 closes the popup here rather than asking for more help. Keys the viewer does not use
    // reach this handler from it.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_F1) {
        close();
        return;
    }
    QFrame::keyPressEvent(e);
}
