/*
 * Shows the progress of a dial that is already under way and closes when it connects, fails or is
 * cancelled. Showing the window starts a half-second timer whose Tick() asks the service for the
 * state; a state change signalled in between brings the same Tick() forward. All three endings go
 * through cierra(). Two flags order the rest: m_cancelado means the line was hung up and the next
 * tick will close the window, m_cerrando that the closing has begun and nothing more may be
 * started.
 */
#include "dialup/frmconectando.h"

#include "base/temasayuda.h"
#include "base/textos.h"
#include "dialup/ordenesras.h"
#include "dialup/rasengine.h"
#include "platform/helpengine.h"
#include "platform/prompter.h"
#include "ui/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPushButton>

// What the window shows, for the end-to-end tests (telvora.ras.debug=true).
Q_LOGGING_CATEGORY(lcRas, "telvora.ras", QtWarningMsg)

namespace {

constexpr int Ancho = 5400;
// Taken off the full window heights, which include the frame, to get the inner size. The list, for
// one, is 3150 - 360 - 1110 - 90 = 1590 twips high.
constexpr int MarcoVentana = 360;

} // namespace

frmConectando::frmConectando(EntornoRAS &entorno, DialUpService::Handle marcado, const QString &nombre, QWidget *parent)
    : QDialog(parent)
    , m_entorno(entorno)
    , m_marcado(marcado)
{
    setObjectName(QStringLiteral("frmConectando"));
    setProperty(PropiedadContextoAyuda, int(AyudaMarcado));
    setWindowTitle(TextoRecurso(900, {QStringLiteral("|1"), nombre}));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    imgIcono = new QLabel(this);
    imgIcono->setObjectName(QStringLiteral("imgIcono"));
    imgIcono->setGeometry(TwipsRect(this, 180, 90, 420, 420));
    lblEstado = new QLabel(this);
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    lblEstado->setWordWrap(true);
    lblEstado->setGeometry(TwipsRect(this, 780, 60, Ancho - 900, 500));
    // A dark line at 585 and a light one at 600, touching, look like a single engraved groove.
    for (int i = 0; i < 2; ++i) {
        linSeparadora[i] = new QFrame(this);
        linSeparadora[i]->setObjectName(QStringLiteral("linSeparadora%1").arg(i));
        linSeparadora[i]->setGeometry(TwipsRect(this, 120, 585 + 15 * i, Ancho - 240, 15));
        linSeparadora[i]->setAutoFillBackground(true);
        QPalette p = linSeparadora[i]->palette();
        p.setColor(QPalette::Window, palette().color(i == 0 ? QPalette::Dark : QPalette::Light));
        linSeparadora[i]->setPalette(p);
    }
    cmdDetalles = new QPushButton(TextoRecurso(902), this);
    cmdDetalles->setObjectName(QStringLiteral("cmdDetalles"));
    // Keeps Enter on Cancelar even when this button has the focus.
    cmdDetalles->setAutoDefault(false);
    cmdDetalles->setGeometry(TwipsRect(this, Ancho - 2 * 1335 - 180, 660, 1335, 330));
    cmdCancelar = new QPushButton(TextoRecurso(231), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setGeometry(TwipsRect(this, Ancho - 1335 - 120, 660, 1335, 330));
    cmdCancelar->setDefault(true);
    lstEstado = new QListWidget(this);
    lstEstado->setObjectName(QStringLiteral("lstEstado"));
    lstEstado->setGeometry(TwipsRect(this, 120, 1110, Ancho - 240, 3150 - MarcoVentana - 1110 - 90));
    lstEstado->setVisible(false);
    icono(51);

    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, &frmConectando::Tick);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmConectando::Cancelar);
    connect(cmdDetalles, &QPushButton::clicked, this, [this] { ConDetalles(!m_conDetalles); });
    // A state that comes between two polls is shown at once, so none is missed.
    connect(&m_entorno.motor.Servicio(), &DialUpService::EstadoCambiado, this,
        [this](DialUpService::Handle h, quint32, quint32) {
            // Lets through only this window's dial, and only while it is polling: not before it is
            // shown nor after cierra() has stopped the timer.
            if (h == m_marcado && Timer1.isActive())
                Tick();
        });
    setFixedSize(TwipsTamano(this, Ancho, AltoSinDetalles - MarcoVentana));
}

frmConectando::~frmConectando()
{
    Timer1.stop();
    // For a window destroyed without passing through cierra(). Override cursors are a stack, so
    // restoring one that was not set here would remove somebody else's.
    if (m_cursor)
        QApplication::restoreOverrideCursor();
}

void frmConectando::icono(int recurso)
{
    static const char *const nombres[] = {"conectando1", "conectando2", "conectando3"};
    // 51 to 53 are the three frames of the animation and 55 is the connected picture; a number
    // below 51 would give a negative index.
    const QString n = recurso == 55 ? QStringLiteral("conectado") : QLatin1String(nombres[(recurso - 51) % 3]);
    imgIcono->setPixmap(QIcon(QStringLiteral(":/icons/%1.svg").arg(n)).pixmap(imgIcono->size()));
}

void frmConectando::ConDetalles(bool detalles)
{
    if (detalles == m_conDetalles)
        return;
    m_conDetalles = detalles;
    cmdDetalles->setText(TextoRecurso(detalles ? 903 : 902));
    lstEstado->setVisible(detalles);
    setFixedSize(TwipsTamano(this, Ancho, (detalles ? AltoConDetalles : AltoSinDetalles) - MarcoVentana));
}

int frmConectando::AltoTwips() const
{
    return PixelesATwipsY(this, height()) + MarcoVentana;
}

void frmConectando::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A window can be shown more than once; a second pass would push another busy cursor, and
    // cierra() takes off only one.
    if (Timer1.isActive() || m_cerrando)
        return;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_cursor = true;
    // Both hooks are optional. Semaforo gets 1 here and 0 when the dial fails or is cancelled;
    // after a connection it is left at 1.
    if (m_entorno.Semaforo)
        m_entorno.Semaforo(1);
    if (m_entorno.FijaMarcado)
        m_entorno.FijaMarcado(m_marcado);
    // Started before the first tick, because that tick may already end in cierra(), which has to
    // find the timer running to stop it.
    Timer1.start();
    // The first state at once, before the dial moves on.
    Tick();
}

void frmConectando::closeEvent(QCloseEvent *e)
{
    if (m_cerrando) {
        e->accept();
        return;
    }
    // The close box is Cancelar, and the window stays until the next tick;
    // asked again once the line is hung up (the session ending), it goes.
    if (m_cancelado) {
        e->ignore();
        Tick();
        return;
    }
    e->ignore();
    Cancelar();
}

void frmConectando::reject()
{
    // Escape arrives here as well: it must hang up the line, not just hide the window.
    if (m_cerrando)
        QDialog::reject();
    else
        Cancelar();
}

void frmConectando::muestraEstado(const QString &texto)
{
    // The label gets the state inside a longer text; the list keeps each state plain, as a
    // history.
    lblEstado->setText(TextoRecurso(908, {QStringLiteral("|1"), texto}));
    qCDebug(lcRas).noquote() << "estado" << texto;
    lstEstado->addItem(texto);
    lstEstado->scrollToBottom();
}

void frmConectando::Cancelar()
{
    if (m_cancelado || m_cerrando)
        return;
    muestraEstado(TextoRecurso(907));
    const quint32 r = m_entorno.motor.Servicio().HangUp(m_marcado);
    // If hanging up fails, m_cancelado stays false: the polling goes on and the user can cancel
    // again.
    if (r != 0) {
        m_entorno.motor.Falla(r, QStringLiteral("frmConectando Cancelar"));
        MuestraErrorRAS(m_entorno.motor, m_entorno.prompter);
        return;
    }
    // The window is not closed here but by the next tick, so the cancelling text can be seen for a
    // moment.
    m_cancelado = true;
}

void frmConectando::cierra()
{
    Timer1.stop();
    // Set before done(), because closeEvent() and reject() look at it to let the closing through
    // instead of cancelling.
    m_cerrando = true;
    if (m_cursor) {
        m_cursor = false;
        QApplication::restoreOverrideCursor();
    }
    // Accepted for every ending, so the dialog's result does not tell a connection from a failure.
    done(QDialog::Accepted);
}

QString frmConectando::TextoEstado(quint32 estado)
{
    // The texts of the states are numbered from 10000: state 2 is text 10002. A state without a
    // text is shown with both numbers.
    const int numero = int(10000 + estado);
    if (!ExisteTexto(numero))
        return QStringLiteral("Estado de conexion desconocido. Error = %1\r\nNo se encuentra el texto %2")
            .arg(QLatin1Char(' ') + QString::number(estado), QString::number(numero));
    // Only these two texts have places for the device and its type, so only they need another
    // question to the service.
    if (numero != 10002 && numero != 10003)
        return TextoRecurso(numero);
    DialUpService::EstadoConexion s;
    QString dispositivo = TextoRecurso(5013), tipo = dispositivo;
    // Either part the service does not know reads "No Disponible", never a blank.
    if (m_entorno.motor.Servicio().GetConnectStatus(m_marcado, s) == 0) {
        if (!s.dispositivo.isEmpty())
            dispositivo = s.dispositivo;
        if (!s.tipoDispositivo.isEmpty())
            tipo = s.tipoDispositivo;
    }
    return TextoRecurso(numero, {QStringLiteral("|1"), dispositivo, QStringLiteral("|2"), tipo});
}

void frmConectando::falla(quint32 codigo)
{
    if (m_entorno.Semaforo)
        m_entorno.Semaforo(0);
    // Set before the message is built, because fcnRASErrorString() describes the code stored here.
    m_entorno.motor.Error().Fija(codigo);
    m_entorno.motor.Servicio().HangUp(m_marcado);
    // No poll may run while the message is open, or the same failure could be reported twice.
    Timer1.stop();
    Prompter::Mensaje m;
    m.titulo = TextoRecurso(906);
    m.icono = Prompter::IconoExclamacion;
    // A hardware failure has a text of its own, without code or description.
    if (codigo == DialUpService::FalloHardware)
        m.texto = TextoRecurso(904, {QStringLiteral("|1"), QStringLiteral("\r\n")});
    else
        m.texto = TextoRecurso(905,
            {QStringLiteral("|1"), TextoRecurso(906), QStringLiteral("|2"), QStringLiteral("\r\n"), QStringLiteral("|3"),
                QStringLiteral("\r\n\r\n"), QStringLiteral("|4"), codigo, QStringLiteral("|5"),
                m_entorno.motor.Error().fcnRASErrorString()});
    qCDebug(lcRas).noquote() << "aviso" << m.titulo << m.texto;
    m_entorno.prompter.Pregunta(m);
    cierra();
}

void frmConectando::Tick()
{
    if (m_cerrando)
        return;
    // Looked at before the service is asked: a line the user hung up would otherwise be reported
    // as a failed dial.
    if (m_cancelado) {
        if (m_entorno.Semaforo)
            m_entorno.Semaforo(0);
        cierra();
        return;
    }
    m_animacion = (m_animacion + 1) % 3;
    icono(51 + m_animacion);
    DialUpService::EstadoConexion s;
    // The question itself can fail, which ends the dial like an error reported in s.error.
    if (const quint32 r = m_entorno.motor.Servicio().GetConnectStatus(m_marcado, s); r != 0) {
        falla(r);
        return;
    }
    // Pendiente is a dial still in progress, not an error.
    if (s.error == 0 || s.error == DialUpService::Pendiente) {
        // Without this check the list would get the same state again twice a second.
        if (qint64(s.estado) != m_ultimoEstado) {
            m_ultimoEstado = s.estado;
            m_textoEstado = TextoEstado(s.estado);
            muestraEstado(m_textoEstado);
        }
        if (s.estado == DialUpService::EstadoConectado) {
            icono(55);
            cierra();
        }
        return;
    }
    // Stored here too, although falla() does it again, because the description is added to the
    // list first.
    m_entorno.motor.Error().Fija(s.error);
    muestraEstado(m_entorno.motor.Error().fcnRASErrorString());
    falla(s.error);
}
