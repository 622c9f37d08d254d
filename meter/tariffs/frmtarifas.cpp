#include "tariffs/frmtarifas.h"

#include "base/configuracion.h"
#include "base/temasayuda.h"
#include "base/textos.h"
#include "platform/helpengine.h"
#include "platform/prompter.h"
#include "tariffs/paginafestivos.h"
#include "tariffs/paginatarifas.h"
#include "tariffs/seleccion.h"
#include "ui/twips.h"
#include "ui/ventanas.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// --- Opening ---------------------------------------------------------------------

bool AbreTarifas(QWidget *sobre, EntornoTarifas &entorno)
{
    if (entorno.config.ClaveRaiz == 0)
        return false;
    DialogoModal abierto(entorno.prompter);
    {
        const FueraDeEncima fuera(entorno.Principal);
        frmTarifas editor(entorno, sobre);
        CentraVentana(&editor, sobre);
        editor.exec();
    }
    // The bands may have changed under the band in force and the clock colours.
    if (!entorno.tramos.TarifaActual().isEmpty())
        entorno.tramos.RefrescaTramoActual(true);
    // The settings handed over as they are: the door works out again what
    // derives from them (the band in force) and tells the clock to follow.
    if (entorno.CambiaConfiguracion)
        entorno.CambiaConfiguracion([](Configuracion &) {});
    return true;
}

// --- The window ------------------------------------------------------------------

frmTarifas::frmTarifas(EntornoTarifas &entorno, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_e(entorno)
{
    setObjectName(QStringLiteral("frmTarifas"));
    setProperty(PropiedadContextoAyuda, int(AyudaTarifas));
    setWindowTitle(QStringLiteral("Tarifas"));

    tabTarifas = new QTabWidget(this);
    tabTarifas->setObjectName(QStringLiteral("tabTarifas"));
    tabTarifas->setAccessibleName(QStringLiteral("Páginas de tarifas"));
    m_paginaTarifas = new PaginaTarifas(entorno);
    m_paginaFestivos = new PaginaFestivos(entorno);
    tabTarifas->addTab(m_paginaTarifas, QStringLiteral("Tarifas"));
    tabTarifas->addTab(m_paginaFestivos, QStringLiteral("Dias Festivos"));

    cmdAceptar = new QPushButton(TextoRecurso(230), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAyuda = new QPushButton(TextoRecurso(232), this);
    cmdAyuda->setObjectName(QStringLiteral("cmdAyuda"));
    cmdAyuda->setEnabled(bool(m_e.Ayuda));
    cmdAceptar->setAutoDefault(false);
    cmdAyuda->setAutoDefault(false);

    QHBoxLayout *botones = FilaBotones({cmdAceptar, cmdAyuda});
    auto *capa = new QVBoxLayout(this);
    capa->addWidget(tabTarifas);
    capa->addLayout(botones);

    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        if (!m_paginaTarifas->Ocupada())
            accept();
    });
    connect(cmdAyuda, &QPushButton::clicked, this, &frmTarifas::Ayuda);
    connect(tabTarifas, &QTabWidget::currentChanged, this, &frmTarifas::CambiaPagina);

    // The keyboard's way through the window: the first page, then the buttons.
    QWidget::setTabOrder(m_paginaTarifas->UltimoControl(), cmdAceptar);
    QWidget::setTabOrder(cmdAceptar, cmdAyuda);

    m_paginaFestivos->setEnabled(false);
    // Never narrower than its controls need (the tree and the band list whole).
    setFixedSize(TwipsTamano(this, 8400, 6300).expandedTo(sizeHint()).expandedTo(minimumSizeHint()));
}

frmTarifas::~frmTarifas() = default;

void frmTarifas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    tabTarifas->setCurrentIndex(0);
    m_paginaTarifas->AlMostrar();
}

void frmTarifas::CambiaPagina(int indice)
{
    const CursorEspera espera;
    QWidget *paginas[2] = {m_paginaTarifas, m_paginaFestivos};
    paginas[m_tabAnterior]->setEnabled(false);
    paginas[indice]->setEnabled(true);
    // F1 opens the topic of the tab shown, as "Ayuda" does.
    setProperty(PropiedadContextoAyuda, int(indice == 0 ? AyudaTarifas : AyudaFestivos));
    if (indice == 0)
        m_paginaTarifas->Enfoca();
    else
        m_paginaFestivos->Enfoca();
    m_tabAnterior = indice;
}

void frmTarifas::Ayuda()
{
    if (m_e.Ayuda)
        m_e.Ayuda(tabTarifas->currentIndex() == 0 ? AyudaTarifas : AyudaFestivos);
}

void frmTarifas::reject()
{
    // Esc and the window's close box close it as "Aceptar" does: every
    // change is already made.
    if (!m_paginaTarifas->Ocupada())
        QDialog::reject();
}
