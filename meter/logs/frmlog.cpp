/*
 * Shows a call log line by line and lets the user delete call lines or have the totals worked out
 * again. setArchivoLog() loads the file into the list, which from then on holds the working copy:
 * edits change the list and set m_modificado, and the file is written only when the user says yes
 * on closing. The header's totals are rewritten from the call lines that remain. The window's
 * height is kept to whole lines.
 */
#include "logs/frmlog.h"

#include "base/temasayuda.h"
#include "platform/helpengine.h"
#include "ui/twips.h"
#include "platform/prompter.h"
#include "base/textos.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace {

// What the window's frame took around the list where the window was
// first drawn: the list fills the rest.
constexpr int MarcoAncho = 150;
constexpr int MarcoAlto = 450;

/// The busy pointer for as long as it lives.
struct PunteroOcupado {
    // Qt stacks override cursors, so each set needs one restore; the destructor gives it on early
    // returns too, and a copy would restore twice.
    PunteroOcupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~PunteroOcupado() { QApplication::restoreOverrideCursor(); }
    PunteroOcupado(const PunteroOcupado &) = delete;
    PunteroOcupado &operator=(const PunteroOcupado &) = delete;
};

/// Every character as wide as any other, so the columns line up.
bool AnchoFijo(const QFont &fuente)
{
    const QFontMetrics m(fuente);
    return m.horizontalAdvance(QLatin1Char('i')) == m.horizontalAdvance(QLatin1Char('W'));
}

QFont FuenteLog()
{
    QFont fuente(QStringLiteral("Courier New"));
    fuente.setStyleHint(QFont::TypeWriter);
    fuente.setPointSizeF(8.25);
    // When the system gives a proportional font in place of Courier New, its fixed font is taken;
    // that replaces the whole font, so the size is set again.
    if (!AnchoFijo(fuente)) {
        fuente = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fuente.setPointSizeF(8.25);
    }
    return fuente;
}

} // namespace

frmLog::frmLog(Prompter &prompter, QWidget *parent)
    : QDialog(parent,
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , m_prompter(prompter)
    , m_lista(new QListWidget(this))
    , m_salir(new QPushButton(this))
{
    setObjectName(QStringLiteral("frmLog"));
    setProperty(PropiedadContextoAyuda, int(AyudaLogs));
    m_lista->setObjectName(QStringLiteral("lstLog"));
    m_lista->setAccessibleName(QStringLiteral("Líneas del archivo log"));
    m_salir->setObjectName(QStringLiteral("cmdSalir"));
    m_salir->setAccessibleName(QStringLiteral("Salir"));

    // The close button sits behind the list: Escape and the window's
    // close box reach it, the mouse never does.
    m_salir->setGeometry(0, 0, 1, 1);
    m_salir->setAutoDefault(false);
    m_salir->lower();
    connect(m_salir, &QPushButton::clicked, this, &frmLog::reject);

    m_lista->setFont(FuenteLog());
    m_lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lista->setUniformItemSizes(true);
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lista->installEventFilter(this);
    m_salir->installEventFilter(this);

    setSizeGripEnabled(false);
    resize(TwipsTamano(this, 8805 - MarcoAncho, 4515 - MarcoAlto));
}

void frmLog::setArchivoLog(const QString &ruta)
{
    PunteroOcupado ocupado;
    m_archivo = ruta;
    setWindowTitle(ruta);
    LlenaLista();
}

void frmLog::LlenaLista()
{
    m_lista->clear();
    m_lista->hide();
    QStringList lineas;
    QString error;
    // The lines that were read are listed even after a failure, and the message comes once the
    // list is visible again.
    const bool leido = LeeLineasLog(m_archivo, lineas, error);
    m_lista->addItems(lineas);
    m_lista->show();
    // The lines' own height is known only now.
    AjustaAlto();
    if (!leido) {
        Prompter::Mensaje m;
        m.texto = error;
        m.icono = Prompter::IconoExclamacion;
        m_prompter.Pregunta(m);
    }
}

void frmLog::BorraSeleccion()
{
    Actualiza(false);
}

void frmLog::Recalcula()
{
    Actualiza(true);
}

void frmLog::Actualiza(bool soloRecalcular)
{
    if (m_lista->count() == 0)
        return;
    m_modificado = true;
    PunteroOcupado ocupado;
    const int actual = m_lista->currentRow();
    if (soloRecalcular)
        m_lista->setEnabled(false);

    TotalesLog totales;
    int quitadas = 0;
    // Going backwards, a removed row shifts only rows already visited. The same pass adds up the
    // lines that stay, and it stops short of the header, which is never removed.
    for (int i = m_lista->count() - 1; i >= PrimeraLineaLlamada; --i) {
        QListWidgetItem *item = m_lista->item(i);
        if (!soloRecalcular && item->isSelected()) {
            delete m_lista->takeItem(i);
            ++quitadas;
        } else {
            SumaLineaLlamada(totales, item->text());
        }
    }
    m_pasos = totales.Pasos;
    // Brought into the range of 16 bits: 40000 calls become 32767 instead of wrapping to a
    // negative number.
    m_llamadas = qint16(qBound(qint64(0), totales.Llamadas, qint64(32767)));
    m_tiempo = qint32(qBound(qint64(0), totales.Segundos, qint64(0x7fffffff)));
    m_gasto = float(totales.Importe);

    // With rows 10 to 12 removed and 12 the current one, 12 - 3 + 1 gives 10, where the old row 13
    // now stands.
    int posicion = actual;
    if (quitadas > 0 || soloRecalcular) {
        // The line after the last one removed becomes the current one.
        if (quitadas > 0)
            posicion = actual - quitadas + 1;
        QStringList cabecera;
        const int lineas = qMin(m_lista->count(), PrimeraLineaLlamada);
        for (int i = 0; i < lineas; ++i)
            cabecera << m_lista->item(i)->text();
        ReescribeTotalesCabecera(cabecera, totales);
        for (int i = 0; i < lineas; ++i)
            m_lista->item(i)->setText(cabecera.at(i));
    }
    // Removing the last lines can leave posicion past the end, and with no current row it starts
    // at -1.
    posicion = qBound(0, posicion, m_lista->count() - 1);

    if (soloRecalcular) {
        m_lista->setEnabled(true);
        m_lista->setCurrentRow(posicion, QItemSelectionModel::Select);
        // Disabling the list takes the focus away from it, so it is given back here.
        m_lista->setFocus();
    } else {
        m_lista->setCurrentRow(posicion, QItemSelectionModel::ClearAndSelect);
    }
}

// The button, Escape and the close box all come here. Returning without the base call keeps the
// window open, as on Cancel or a failed save.
void frmLog::reject()
{
    if (m_modificado) {
        Prompter::Mensaje m;
        m.texto = TextoRecurso(1601);
        m.titulo = QStringLiteral("Telvora");
        m.botones = Prompter::BotonesYesNoCancel;
        m.icono = Prompter::IconoExclamacion;
        switch (m_prompter.Pregunta(m)) {
        case Prompter::Yes:
            if (!Guarda())
                return;
            break;
        case Prompter::No:
            m_modificado = false;
            break;
        default:
            return;
        }
    }
    QDialog::reject();
}

bool frmLog::Guarda()
{
    QStringList lineas;
    lineas.reserve(m_lista->count());
    for (int i = 0; i < m_lista->count(); ++i)
        lineas << m_lista->item(i)->text();
    QString error;
    if (GrabaLineasLog(m_archivo, lineas, error) != ResultadoGrabacion::Fallido)
        return true;
    // The log is as it was; the edits stay on screen so nothing is lost
    // before the user decides again.
    Prompter::Mensaje m;
    m.texto = QStringLiteral("Se ha producido un Error al intentar grabar en el Archivo Log ") + m_archivo
        + QStringLiteral("\r\n(") + error + QLatin1Char(')');
    m.titulo = QStringLiteral("Telvora");
    m.icono = Prompter::IconoCritico;
    m_prompter.Pregunta(m);
    return false;
}

// Sees the keys of the list and the button before they do. F5 works from either, Delete just from
// the list; returning true stops the key there.
bool frmLog::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_F5) {
            Recalcula();
            return true;
        }
        if (tecla == Qt::Key_Delete && objeto == m_lista) {
            BorraSeleccion();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmLog::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F5) {
        Recalcula();
        return;
    }
    QDialog::keyPressEvent(evento);
}

int frmLog::AltoFila() const
{
    const int fila = m_lista->count() > 0 ? m_lista->sizeHintForRow(0) : -1;
    // An empty list has no row to measure, so the font's height stands in; the result must be
    // above zero because AjustaAlto() divides by it.
    return fila > 0 ? fila : m_lista->fontMetrics().height();
}

void frmLog::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    AjustaAlto();
}

void frmLog::AjustaAlto()
{
    // The resize() below brings resizeEvent() and this method again; the flag ends that second
    // call.
    if (m_ajustando)
        return;
    m_ajustando = true;
    m_lista->setGeometry(rect());
    // Whole lines only, as the list shows them: the window's height follows
    // the list's, and the window manager is told the step.
    const int marco = 2 * m_lista->frameWidth();
    const int fila = AltoFila();
    // With a frame of 2, rows of 14 and a height of 300, 298 / 14 gives 21 rows and a height of
    // 296. At least one row is kept.
    const int filas = qMax(1, (height() - marco) / fila);
    setSizeIncrement(0, fila);
    setBaseSize(0, marco);
    const int alto = marco + filas * fila;
    if (alto != height()) {
        resize(width(), alto);
        m_lista->setGeometry(rect());
    }
    m_ajustando = false;
}
