/*
 * Answers the program's help requests with one engine, one help window and one popup, each created
 * at first use and kept afterwards. FijaFichero() names the collection; prepara() opens it when a
 * request first needs it, working on a copy in the user's cache. Requests for the main window pass
 * through abreVentana(), which also keeps it usable over a modal dialog. An application-wide event
 * filter turns F1 into a request for the topic of the widget that has the focus.
 */
#include "help/qthelpengine.h"

#include "base/temasayuda.h"
#include "help/frmayuda.h"
#include "ui/ventanas.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QKeyEvent>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

// Returns the path to open: the cached copy, or the original whenever the copy can't be made, so
// the caller always has a path to try.
QString CopiaAyudaDeUsuario(const QString &fichero)
{
    const QFileInfo origen(fichero);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty())
        return fichero;
    // One copy per collection: another HelpDir gets a folder of its own.
    const QByteArray clave =
        QCryptographicHash::hash(origen.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString carpeta = cache + QStringLiteral("/ayuda/") + QString::fromLatin1(clave);
    const QString copia = carpeta + QLatin1Char('/') + origen.fileName();
    // A copy at least as recent as the source is reused. A source with a later date has the whole
    // folder rebuilt.
    const QFileInfo actual(copia);
    if (actual.exists() && actual.lastModified() >= origen.lastModified())
        return copia;

    // The index of an older copy goes with it.
    QDir(carpeta).removeRecursively();
    if (!QDir().mkpath(carpeta))
        return fichero;
    // A collection of our own that registers the installed documentation.
    QHelpEngineCore fuente(origen.absoluteFilePath());
    fuente.setReadOnly(true);
    bool bien = fuente.setupData() && !fuente.registeredDocumentations().isEmpty();
    if (bien) {
        // This block closes the new collection before the folder may be removed below. The first
        // failed registration stops the rest.
        QHelpEngineCore destino(copia);
        destino.setReadOnly(false);
        bien = destino.setupData();
        for (const QString &espacio : fuente.registeredDocumentations())
            bien = bien && destino.registerDocumentation(fuente.documentationFileName(espacio));
    }
    if (!bien) {
        // A half-made copy must not stay: the next call looks only at its existence and date, and
        // would take it as good.
        QDir(carpeta).removeRecursively();
        return fichero;
    }
    return copia;
}

QtHelpEngine::QtHelpEngine(QObject *parent)
    : QObject(parent)
{
    if (qApp)
        qApp->installEventFilter(this);
}

QtHelpEngine::~QtHelpEngine()
{
    // The windows hold the engine's widgets: they go first.
    m_emergente.reset();
    m_ventana.reset();
    m_motor.reset();
}

// Naming the same existing file again leaves the windows open. The collection is not opened here;
// the result only says whether the file exists.
bool QtHelpEngine::FijaFichero(const QString &fichero)
{
    const bool otro = QFileInfo(fichero).absoluteFilePath() != QFileInfo(m_fichero).absoluteFilePath();
    m_fichero = fichero;
    m_existe = QFileInfo(fichero).isFile();
    if (otro || !m_existe) {
        // Another collection: the windows of the old one close with it.
        m_emergente.reset();
        m_ventana.reset();
        m_motor.reset();
    }
    return m_existe;
}

bool QtHelpEngine::prepara()
{
    if (!m_existe)
        return false;
    if (m_motor)
        return true;
    // Held in a local until every step has succeeded. A failure leaves m_motor empty, and the next
    // request tries again.
    auto motor = std::make_unique<QHelpEngine>(CopiaAyudaDeUsuario(m_fichero));
    motor->setUsesFilterEngine(true);
    motor->setReadOnly(false);
    if (!motor->setupData())
        return false;
    const QStringList espacios = motor->registeredDocumentations();
    if (espacios.isEmpty())
        return false;
    m_base = QUrl(QStringLiteral("qthelp://%1/doc/").arg(espacios.first()));
    m_motor = std::move(motor);
    return true;
}

frmAyuda *QtHelpEngine::abreVentana()
{
    if (!prepara())
        return nullptr;
    if (!m_ventana) {
        m_ventana = std::make_unique<frmAyuda>(*m_motor, m_base);
        // As large as a page reads well, within the screen, in its middle.
        if (const QScreen *s = QGuiApplication::primaryScreen()) {
            // On an available area of 1366 by 728 this gives 900 by 618: the width limit of 1229
            // doesn't bite, the height limit does. It is done only on creation, so a size chosen
            // by the user lasts.
            const QRect pantalla = s->availableGeometry();
            m_ventana->resize(qMin(900, pantalla.width() * 9 / 10), qMin(680, pantalla.height() * 85 / 100));
        }
        CentraVentana(m_ventana.get());
    }
    if (m_emergente)
        m_emergente->close();
    frmAyuda *v = m_ventana.get();
    if (v->isMinimized())
        v->showNormal();
    else
        v->show();
    // Must follow show(), as the window has no native handle to attach until it has been shown.
    porEncimaDelModal(v);
    v->raise();
    v->activateWindow();
    return v;
}

void QtHelpEngine::porEncimaDelModal(QWidget *ventana)
{
    // A modal dialog blocks every window but itself and those it is the
    // transient parent of: the help becomes one of those while it is open.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal == ventana)
        return;
    // Only one dialog is watched at a time, so the filter leaves the previous one before m_modal
    // changes. Installing it again on the same dialog adds no second copy.
    if (m_modal && m_modal != modal)
        m_modal->removeEventFilter(this);
    m_modal = modal;
    QWindow *w = ventana->windowHandle();
    if (!w)
        return;
    if (modal && modal->windowHandle()) {
        modal->installEventFilter(this);
        w->setTransientParent(modal->windowHandle());
    } else {
        w->setTransientParent(nullptr);
    }
}

bool QtHelpEngine::Contenido(QWidget *)
{
    frmAyuda *v = abreVentana();
    if (v)
        v->MuestraContenido();
    return v;
}

bool QtHelpEngine::BuscaPalabra(QWidget *, const QString &palabra)
{
    frmAyuda *v = abreVentana();
    if (v)
        v->MuestraIndice(palabra);
    return v;
}

bool QtHelpEngine::Tema(QWidget *, int contexto)
{
    const QString pagina = PaginaAyuda(contexto);
    // A context without a page is refused before any window opens.
    if (pagina.isEmpty())
        return false;
    frmAyuda *v = abreVentana();
    if (v)
        v->MuestraPagina(pagina);
    return v;
}

bool QtHelpEngine::TemaEmergente(QWidget *propietario, int contexto)
{
    const QString pagina = PaginaAyuda(contexto);
    if (pagina.isEmpty() || !prepara())
        return false;
    if (!m_emergente) {
        m_emergente = std::make_unique<frmAyudaEmergente>(*m_motor);
        connect(m_emergente.get(), &frmAyudaEmergente::enlaceAyuda, this, [this](const QUrl &url) {
            if (frmAyuda *v = abreVentana())
                v->MuestraUrl(url);
        });
    }
    QPoint cerca = QCursor::pos();
    // Without a pointer over it (keyboard only), near the asking window.
    if (propietario && !propietario->window()->frameGeometry().contains(cerca))
        cerca = propietario->window()->frameGeometry().center();
    m_emergente->Muestra(m_base.resolved(QUrl(pagina)), cerca);
    return true;
}

bool QtHelpEngine::UsoAyuda(QWidget *)
{
    frmAyuda *v = abreVentana();
    if (v)
        v->MuestraPagina(PaginaUsoAyuda());
    return v;
}

// Both are only hidden; they and the engine remain ready for the next request.
void QtHelpEngine::Cierra()
{
    if (m_emergente)
        m_emergente->close();
    if (m_ventana)
        m_ventana->close();
}

// Returning true uses up F1 once a topic has been found for it. Otherwise the key travels on,
// which is how the help windows get to handle F1 themselves.
bool QtHelpEngine::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_F1 && tecla->modifiers() == Qt::NoModifier && objeto->isWidgetType()
            && teclaAyuda(static_cast<QWidget *>(objeto)))
            return true;
    } else if (objeto == m_modal && evento->type() == QEvent::Hide) {
        // The dialog is gone: the help stands on its own again.
        m_modal->removeEventFilter(this);
        m_modal = nullptr;
        // The link to the hidden dialog is undone, so the help window no longer depends on it.
        if (m_ventana && m_ventana->windowHandle())
            m_ventana->windowHandle()->setTransientParent(nullptr);
    }
    return QObject::eventFilter(objeto, evento);
}

// Climbs from the widget with the key, and the nearest positive context wins; an unset property
// reads as 0. The climb ends at the window, so a dialog without a topic does not borrow its
// owner's.
bool QtHelpEngine::teclaAyuda(QWidget *receptor)
{
    for (QWidget *w = receptor; w; w = w->parentWidget()) {
        const int contexto = w->property(PropiedadContextoAyuda).toInt();
        if (contexto <= 0) {
            if (w->isWindow())
                return false;
            continue;
        }
        if (w->property(PropiedadAyudaEmergente).toBool())
            TemaEmergente(w, contexto);
        else
            Tema(w, contexto);
        return true;
    }
    return false;
}
