/*
 * Edits one tariff band with read-only number boxes turned by spinner bars, a typed cycle length
 * and a sample clock that carries the two colours. CargaTramo spreads a stored text over the
 * controls; Candidato gathers them again, and Acepta stores the new text in m_resultado once
 * CompruebaTramo has no objection. A moving bar rewrites its box, while PonTexto sets box and bar
 * together and ignores numbers outside the bar's range. The order of calls that set ranges and
 * texts therefore matters.
 */
#include "tariffs/frmtramo.h"

#include "base/temasayuda.h"
#include "platform/helpengine.h"
#include "base/textos.h"
#include "platform/prompter.h"
#include "tariffs/controlestarifas.h"
#include "tariffs/edicion.h"
#include "tariffs/tramo.h"
#include "ui/colores.h"
#include "ui/selectores.h"
#include "ui/ventanas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

MuestraReloj::MuestraReloj(QWidget *parent)
    : QLabel(QStringLiteral("00:00:00"), parent)
{
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The label has to fill its own background, or the Window colour set in Colores would not
    // show.
    setAutoFillBackground(true);
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.5);
    setFont(f);
    Colores(m_fondo, m_digitos);
}

void MuestraReloj::Colores(quint32 fondo, quint32 digitos)
{
    // The raw numbers are kept beside the palette because frmTramo reads them back, both to build
    // the band's text and to change one colour while keeping the other.
    m_fondo = fondo;
    m_digitos = digitos;
    QPalette p = palette();
    p.setColor(QPalette::Window, BGRAColor(fondo));
    p.setColor(QPalette::WindowText, BGRAColor(digitos));
    setPalette(p);
}

void MuestraReloj::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        Q_EMIT dobleClick();
}

void MuestraReloj::mouseReleaseEvent(QMouseEvent *e)
{
    // The position goes out in screen coordinates, which is what QMenu::popup expects. With Shift
    // held no menu is asked for.
    if (e->button() == Qt::RightButton && !(e->modifiers() & Qt::ShiftModifier))
        Q_EMIT menuPedido(e->globalPosition().toPoint());
    QLabel::mouseReleaseEvent(e);
}

frmTramo::frmTramo(QString &customColors, Prompter &prompter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_customColors(customColors)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("frmTramo"));
    setProperty(PropiedadContextoAyuda, int(AyudaTramo));
    setWindowTitle(QStringLiteral("Tramo de Tarifa"));

    // The pairs must exist before the layout below, which takes its boxes and bars from m_txt and
    // m_vs.
    CreaPar(HoraInicio, "txtInicio(0)", "vsInicio(0)", 0, 24);
    CreaPar(MinutoInicio, "txtInicio(1)", "vsInicio(1)", 0, 59);
    CreaPar(HoraFinal, "txtFinal(0)", "vsFinal(0)", 0, 24);
    CreaPar(MinutoFinal, "txtFinal(1)", "vsFinal(1)", 0, 59);
    CreaPar(Pasos, "txtPasosIniciales", "vsPasosIniciales", 0, 32767);

    txtDuracionCiclo = new QLineEdit(this);
    txtDuracionCiclo->setObjectName(QStringLiteral("txtDuracionCiclo"));
    txtDuracionCiclo->setAlignment(Qt::AlignRight);
    // The decimal separator still gets through this filter, so a text such as "1,5" is left for
    // CompruebaTramo to refuse.
    SoloNumeros(txtDuracionCiclo);
    SeleccionaTodoAlEntrar(txtDuracionCiclo);

    lblReloj = new MuestraReloj(this);
    lblReloj->setObjectName(QStringLiteral("lblReloj"));

    cmdAceptar = new QPushButton(TextoRecurso(230), this);
    cmdCancelar = new QPushButton(TextoRecurso(231), this);
    cmdAyuda = new QPushButton(TextoRecurso(232), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdAyuda->setObjectName(QStringLiteral("cmdAyuda"));
    cmdAceptar->setDefault(true);
    // Stays disabled until AyudaCon is given a function to call.
    cmdAyuda->setEnabled(false);

    mnuColor = new QMenu(this);
    mnuColor->setObjectName(QStringLiteral("mnuColor"));
    mnuColorDigitos = mnuColor->addAction(QStringLiteral("Color de los &Dígitos"));
    mnuColorDigitos->setObjectName(QStringLiteral("mnuColorDigitos"));
    mnuColorFondo = mnuColor->addAction(QStringLiteral("Color de &Fondo"));
    mnuColorFondo->setObjectName(QStringLiteral("mnuColorFondo"));
    mnuColor->setDefaultAction(mnuColorDigitos);

    // Layout: the two time frames side by side, the steps, cycle and sample
    // clock below, the buttons on the right.
    const auto marco = [this](const QString &titulo, Par hora, Par minuto, const char *nombre) {
        auto *g = new QGroupBox(titulo, this);
        g->setObjectName(QLatin1String(nombre));
        auto *l = new QGridLayout(g);
        const auto fila = [&](int f, const QString &etiqueta, Par par) {
            auto *e = new QLabel(etiqueta, g);
            e->setBuddy(m_txt[par]);
            l->addWidget(e, f, 0);
            auto *h = new QHBoxLayout;
            h->setSpacing(0);
            h->addWidget(m_txt[par]);
            h->addWidget(m_vs[par]);
            l->addLayout(h, f, 1);
        };
        fila(0, QStringLiteral("Hora:"), hora);
        fila(1, QStringLiteral("Minuto:"), minuto);
        return g;
    };
    auto *horas = new QHBoxLayout;
    horas->addWidget(marco(QStringLiteral("Inicio"), HoraInicio, MinutoInicio, "fraInicio"));
    horas->addWidget(marco(QStringLiteral("Final"), HoraFinal, MinutoFinal, "fraFinal"));

    auto *datos = new QGridLayout;
    auto *lPasos = new QLabel(QStringLiteral("Pasos Iniciales:"), this);
    lPasos->setBuddy(m_txt[Pasos]);
    auto *hPasos = new QHBoxLayout;
    hPasos->setSpacing(0);
    hPasos->addWidget(m_txt[Pasos]);
    hPasos->addWidget(m_vs[Pasos]);
    datos->addWidget(lPasos, 0, 0);
    datos->addLayout(hPasos, 0, 1);
    auto *lCiclo = new QLabel(QStringLiteral("Duración del Ciclo:"), this);
    lCiclo->setBuddy(txtDuracionCiclo);
    datos->addWidget(lCiclo, 1, 0);
    datos->addWidget(txtDuracionCiclo, 1, 1);
    datos->addWidget(new QLabel(QStringLiteral("milisegundos"), this), 1, 2);
    datos->addWidget(new QLabel(QStringLiteral("Color de Dígitos:"), this), 2, 0);
    datos->addWidget(lblReloj, 2, 1);
    // Replaces the width CreaPar gave the box, so that box and bar together are as wide as the
    // cycle box below them.
    m_txt[Pasos]->setFixedWidth(txtDuracionCiclo->sizeHint().width() - m_vs[Pasos]->sizeHint().width());
    lblReloj->setMinimumHeight(lblReloj->sizeHint().height() + 8);

    auto *izquierda = new QVBoxLayout;
    izquierda->addLayout(horas);
    izquierda->addLayout(datos);
    auto *botones = new QVBoxLayout;
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    botones->addWidget(cmdAyuda);
    botones->addStretch();
    auto *capa = new QHBoxLayout(this);
    capa->addLayout(izquierda);
    capa->addLayout(botones);
    capa->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdAceptar, &QPushButton::clicked, this, &frmTramo::Acepta);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmTramo::reject);
    connect(cmdAyuda, &QPushButton::clicked, this, [this] {
        if (m_ayuda)
            m_ayuda(AyudaTramo);
    });
    connect(mnuColorDigitos, &QAction::triggered, this, [this] { EligeColor(true); });
    connect(mnuColorFondo, &QAction::triggered, this, [this] { EligeColor(false); });
    connect(lblReloj, &MuestraReloj::dobleClick, this, [this] { EligeColor(true); });
    connect(lblReloj, &MuestraReloj::menuPedido, this, [this](const QPoint &p) { mnuColor->popup(p); });
}

// Builds one box and its bar and files both under the same index. The box is read-only, so its
// number changes only through the bar, the arrow keys caught in eventFilter, or the code that
// loads a band.
void frmTramo::CreaPar(Par par, const char *texto, const char *barra, int minimo, int maximo)
{
    auto *t = new QLineEdit(this);
    t->setObjectName(QLatin1String(texto));
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignRight);
    t->setFixedWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    SeleccionaTodoAlEntrar(t);
    t->installEventFilter(this);
    auto *v = new BarraGiro(this);
    v->setObjectName(QLatin1String(barra));
    v->Rango(minimo, maximo);
    v->setFixedHeight(t->sizeHint().height());
    m_txt[par] = t;
    m_vs[par] = v;
    const bool dosCifras = par != Pasos;
    // Times are padded to two digits and steps are not: 7 shows as "07" in an hour box and as "7"
    // in the steps box.
    connect(v, &BarraGiro::numeroCambiado, this, [t, dosCifras](int n) {
        t->setText(dosCifras ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : QString::number(n));
    });
    // The range was set before the connection was made, so the first text has to be written by
    // hand.
    t->setText(dosCifras ? QStringLiteral("00") : QStringLiteral("0"));
}

// Sets a box and its bar from a text. Blank counts as 0; a text that is no whole number, or lies
// outside the bar's range, leaves both as they were.
void frmTramo::PonTexto(Par par, const QString &texto)
{
    bool ok = true;
    const int n = texto.trimmed().isEmpty() ? 0 : texto.trimmed().toInt(&ok);
    BarraGiro *v = m_vs[par];
    if (!ok || n < v->Minimo() || n > v->Maximo())
        return;
    m_txt[par]->setText(texto);
    // The bar writes its own form of the number when it moves.
    if (v->Numero() != n)
        v->PonNumero(n);
}

void frmTramo::CargaTramo(const QString &texto)
{
    // Until the dialog is accepted or rejected, the result is the text it was loaded with.
    m_resultado = texto;
    const Tramo t = strATramo(texto);
    const auto dos = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // Times are seconds after midnight: 30600 / 3600 gives hour 8 and the remainder 1800 / 60
    // gives minute 30. The end of the day, 86400, becomes 24 and 00.
    PonTexto(HoraInicio, dos(t.Inicio / 3600));
    PonTexto(MinutoInicio, dos(t.Inicio % 3600 / 60));
    PonTexto(HoraFinal, dos(t.Final / 3600));
    PonTexto(MinutoFinal, dos(t.Final % 3600 / 60));
    // Steps and cycle come from the stored text itself, not from the parsed band, so they show as
    // they were written. Fields count from 0.
    PonTexto(Pasos, texto.section(u';', 2, 2));
    txtDuracionCiclo->setText(texto.section(u';', 3, 3));
    lblReloj->Colores(quint32(t.ColorFondo), quint32(t.ColorDigitos));
}

// Pins the start at 00:00: with a range of 0 to 0 the bars cannot turn. The boxes are written
// directly, so they read "00" whether or not the bars had to move.
void frmTramo::FijaInicio()
{
    for (Par p : {HoraInicio, MinutoInicio}) {
        m_vs[p]->Rango(0, 0);
        m_txt[p]->setText(QStringLiteral("00"));
    }
}

void frmTramo::LimitaTramoNuevo(const QString &sel, const QString &sig)
{
    const LimitesTramo l = LimitesTramoNuevo(sel, sig);
    // Ranges go first, because PonTexto checks the hours below against them. Both hours open at
    // their upper limit; the minutes are not touched.
    m_vs[HoraInicio]->Rango(l.inicioMin, l.inicioMax);
    m_vs[HoraFinal]->Rango(l.finalMin, l.finalMax);
    const auto dos = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    PonTexto(HoraInicio, dos(l.inicioMax));
    PonTexto(HoraFinal, dos(l.finalMax));
}

// Keeps the neighbours' texts for the check in Acepta; an empty text means there is no neighbour
// on that side.
void frmTramo::Vecinos(const QString &anterior, const QString &siguiente)
{
    m_anterior = anterior;
    m_siguiente = siguiente;
}

void frmTramo::AyudaCon(std::function<void(int)> ayuda)
{
    m_ayuda = std::move(ayuda);
    // An empty function turns the button off again.
    cmdAyuda->setEnabled(bool(m_ayuda));
}

CandidatoTramo frmTramo::Candidato() const
{
    CandidatoTramo c;
    c.horaInicio = m_txt[HoraInicio]->text().toInt();
    c.minutoInicio = m_txt[MinutoInicio]->text().toInt();
    c.horaFinal = m_txt[HoraFinal]->text().toInt();
    c.minutoFinal = m_txt[MinutoFinal]->text().toInt();
    c.pasosIniciales = m_txt[Pasos]->text();
    // Passed on as typed: converting it here would turn "1,5" into 0 and hide from CompruebaTramo
    // what was entered.
    c.duracionCiclo = txtDuracionCiclo->text();
    c.colorFondo = lblReloj->ColorFondo();
    c.colorDigitos = lblReloj->ColorDigitos();
    return c;
}

void frmTramo::Acepta()
{
    const CandidatoTramo c = Candidato();
    const QString aviso = CompruebaTramo(c, m_anterior, m_siguiente);
    // A refused band leaves the dialog open with its values intact, so the user can correct them.
    if (!aviso.isEmpty()) {
        Prompter::Mensaje m;
        m.texto = aviso;
        m.titulo = QStringLiteral("Telvora");
        m.icono = Prompter::IconoInformacion;
        m_prompter.Pregunta(m);
        return;
    }
    // For 08:30 to 14:00, one step, a cycle of 180000 and colours 0 and 65280, this is
    // "30600;50400;1;180000;0;65280".
    m_resultado = c.Texto();
    accept();
}

void frmTramo::reject()
{
    // An empty result marks a cancelled dialog. Esc and the close box also end here, since QDialog
    // routes both through reject.
    m_resultado.clear();
    QDialog::reject();
}

void frmTramo::EligeColor(bool digitos)
{
    const quint32 actual = digitos ? lblReloj->ColorDigitos() : lblReloj->ColorFondo();
    const quint32 nuevo = SelectorColor(this, actual, m_customColors, m_prompter);
    // Colores sets both colours at once, so the one not being chosen is handed back unchanged.
    if (digitos)
        lblReloj->Colores(lblReloj->ColorFondo(), nuevo);
    else
        lblReloj->Colores(nuevo, lblReloj->ColorDigitos());
}

bool frmTramo::eventFilter(QObject *o, QEvent *e)
{
    // Up and Down in a number box turn its bar. A key that Flecha takes is stopped here; others go
    // on to the box. The cycle box has no bar and is not filtered.
    if (e->type() == QEvent::KeyPress) {
        for (int p = 0; p < NumPares; ++p)
            if (o == m_txt[p] && m_vs[p]->Flecha(static_cast<QKeyEvent *>(e)->key()))
                return true;
    }
    return QDialog::eventFilter(o, e);
}
