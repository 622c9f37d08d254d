#pragma once

#include "connections/entornoconexiones.h"

#include <QDialog>
#include <QMap>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolButton;

/**
 * \brief The new-connection wizard: four pages (welcome; kind; name, tariff
 * and telephone number; billing period and log file), then the new record
 * is created, written and selected.
 *
 * The name becomes a key of the store and part of the log's file name: an
 * empty name, one holding "\" or "/", and the name of a record that exists
 * are refused (text 782) both on leaving the name page and at the end.
 */
class frmAsistente : public QDialog
{
    Q_OBJECT
public:
    /// What the name page says when it is left with no name, for a connection of kind \a tipo.
    static QString TextoNombreVacio(int tipo);

    explicit frmAsistente(EntornoConexiones &entorno, QWidget *parent = nullptr);

    /// The page shown, 0 to 3.
    int Pagina() const { return m_pagina; }
    /// The kind chosen, TipoRAS to TipoFax.
    int Tipo() const { return m_tipo; }
    /// True once the new connection was created and selected.
    bool Creada() const { return m_creada; }

    /// "Siguiente >" and "< Atrás".
    void Siguiente();
    void Atras();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;

private:
    void CreaControles();
    void Dispone();
    void MuestraPagina(int pagina);
    void EligeTipo(int tipo);
    bool EntraPeriodoYLog();
    void Crea();
    bool NombreAceptable(const QString &nombre);
    QString Nombre() const;
    void LlenaEntradas();
    void NuevaEntrada();
    void EligeFicheroLog();
    void EligeFechaInicio();

    EntornoConexiones &m_entorno;
    int m_pagina = 0;
    int m_tipo = 4;
    bool m_creada = false;

    QGroupBox *fraTipoConexion;
    QMap<int, QRadioButton *> optTipoConexion;
    QMap<int, QLabel *> imgTipoConexion;
    QWidget *picDatos;
    QLabel *lblNombre;
    QLineEdit *txtNombre;
    QLabel *lblConexionesRAS;
    QComboBox *cboConexionesRAS;
    QPushButton *cmdNuevaRAS;
    QLabel *lblNumeroTelefono;
    QLineEdit *txtNumeroTelefono;
    QComboBox *cboTarifa;
    QLabel *lblSinTarifas;
    QWidget *picLog;
    QLineEdit *txtPeriodoInicio;
    QToolButton *imgCalendario;
    QLineEdit *txtNumeroPeriodos;
    QScrollBar *vsNumeroPeriodos;
    QComboBox *cboPeriodoDuracion;
    QLineEdit *txtFicheroLog;
    QPushButton *cmdFicheroLog;
    QLabel *lblTitulo;
    QLabel *lblTexto;
    QLabel *imgAsist;
    QPushButton *cmdAtras;
    QPushButton *cmdSiguiente;
    QPushButton *cmdCancelar;
};

/**
 * Runs the wizard modally, centred on \a owner, then has the main
 * window's connection list rebuilt. True when a connection was created.
 */
bool AbreAsistente(QWidget *owner, EntornoConexiones &entorno);
