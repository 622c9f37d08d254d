#pragma once

#include <QFrame>
#include <QMainWindow>
#include <QTextBrowser>
#include <QUrl>

class QAction;
class QHelpContentWidget;
class QHelpEngine;
class QHelpEngineCore;
class QHelpIndexWidget;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

/**
 * \brief A page viewer that reads its pages, pictures and style sheet from
 * the help collection. Links into the collection open here; any other
 * address opens with the desktop.
 */
class NavegadorAyuda : public QTextBrowser
{
    Q_OBJECT
public:
    NavegadorAyuda(QHelpEngineCore &motor, QWidget *parent = nullptr);

    QVariant loadResource(int tipo, const QUrl &nombre) override;

    /// Whether links into the collection open in this viewer (the help
    /// window) or are only reported (the popup).
    void SigueEnlaces(bool seguir) { m_seguir = seguir; }

Q_SIGNALS:
    /// A link into the collection was chosen while links are not followed
    /// here (see SigueEnlaces()).
    void enlaceAyuda(const QUrl &url);

private:
    void enlace(const QUrl &url);

    QHelpEngineCore &m_motor;
    bool m_seguir = true;
};

/**
 * \brief The help window: contents, index and full-text search on the
 * left, the page on the right, with back and forward.
 *
 * It shows what the help engine asks; it has no rule of its own.
 */
class frmAyuda : public QMainWindow
{
    Q_OBJECT
public:
    /// \a base is the address of the collection's documentation folder
    /// ("qthelp://namespace/doc/").
    frmAyuda(QHelpEngine &motor, const QUrl &base, QWidget *parent = nullptr);

    /// The page \a pagina of the collection ("tarifas.html#tramos").
    void MuestraPagina(const QString &pagina);
    void MuestraUrl(const QUrl &url);
    /// The contents tab, on the first page when none is shown yet.
    void MuestraContenido();
    /// The index tab with \a palabra typed in its box, the box focused.
    void MuestraIndice(const QString &palabra);
    /// The search tab: looks for \a texto in every page.
    void Busca(const QString &texto);

    QUrl PaginaActual() const;
    NavegadorAyuda *Navegador() const { return navPagina; }

Q_SIGNALS:
    /// A full-text search ended with \a resultados pages found.
    void busquedaTerminada(int resultados);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void creaControles();
    void sincronizaContenido(const QUrl &url);
    void lanzaBusqueda();
    void muestraResultados(int cuantos);

    QHelpEngine &m_motor;
    QUrl m_base;
    QString m_busquedaPendiente;
    bool m_indexando = true;

    QTabWidget *tabAyuda = nullptr;
    QHelpContentWidget *trvContenido = nullptr;
    QLineEdit *txtIndice = nullptr;
    QHelpIndexWidget *livIndice = nullptr;
    QLineEdit *txtBuscar = nullptr;
    QPushButton *cmdBuscar = nullptr;
    QListWidget *livResultados = nullptr;
    NavegadorAyuda *navPagina = nullptr;
    QAction *acAtras = nullptr, *acAdelante = nullptr, *acPortada = nullptr;
};

/**
 * \brief A topic in a small framed popup near the pointer; a click
 * outside or Escape closes it. A link in it opens the help window there.
 */
class frmAyudaEmergente : public QFrame
{
    Q_OBJECT
public:
    frmAyudaEmergente(QHelpEngineCore &motor, QWidget *parent = nullptr);

    /// Shows \a url near the global point \a cerca, kept on its screen.
    void Muestra(const QUrl &url, const QPoint &cerca);
    NavegadorAyuda *Navegador() const { return m_navegador; }

Q_SIGNALS:
    void enlaceAyuda(const QUrl &url);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    NavegadorAyuda *m_navegador;
};
