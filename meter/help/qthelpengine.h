#pragma once

#include "platform/helpengine.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class QHelpEngine;
class frmAyuda;
class frmAyudaEmergente;

/**
 * \brief The help on Qt Help: the collection named by HelpDir, shown in a
 * help window and a popup of our own, and F1 anywhere in the program.
 *
 * The collection is read through one of the user's in the cache folder
 * (made again when the installed one is newer), because the full-text index is written
 * beside the collection and the installed folder is not the user's to write.
 *
 * F1 opens the topic of the nearest widget, from the one that has the focus
 * up to its window, that carries PropiedadContextoAyuda; as a popup when it
 * also carries PropiedadAyudaEmergente. Where none does, F1 goes on to the
 * window as usual.
 *
 * Asked from inside a modal dialog, the help window opens above that dialog
 * and takes input while it is open.
 */
class QtHelpEngine : public QObject, public HelpEngine
{
    Q_OBJECT
public:
    explicit QtHelpEngine(QObject *parent = nullptr);
    ~QtHelpEngine() override;

    bool FijaFichero(const QString &fichero) override;
    QString Fichero() const override { return m_fichero; }
    bool Contenido(QWidget *propietario) override;
    bool BuscaPalabra(QWidget *propietario, const QString &palabra) override;
    bool Tema(QWidget *propietario, int contexto) override;
    bool TemaEmergente(QWidget *propietario, int contexto) override;
    bool UsoAyuda(QWidget *propietario) override;
    void Cierra() override;

    /// The help window; null until a request opened it.
    frmAyuda *Ventana() const { return m_ventana.get(); }
    /// The popup; null until a popup was shown.
    frmAyudaEmergente *Emergente() const { return m_emergente.get(); }
    /// The collection in use; null while help is off or before the first
    /// request.
    QHelpEngine *Motor() const { return m_motor.get(); }
    /// The address of the collection's documentation folder.
    QUrl Base() const { return m_base; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    /// Opens the collection on the first request; false when help is off.
    bool prepara();
    /// The help window, shown and raised, above the modal dialog open now.
    frmAyuda *abreVentana();
    bool teclaAyuda(QWidget *receptor);
    void porEncimaDelModal(QWidget *ventana);

    QString m_fichero;
    bool m_existe = false;
    std::unique_ptr<QHelpEngine> m_motor;
    QUrl m_base;
    std::unique_ptr<frmAyuda> m_ventana;
    std::unique_ptr<frmAyudaEmergente> m_emergente;
    QPointer<QWidget> m_modal;
};

/// The collection \a fichero as the help reads it: a collection of the
/// user's in the cache folder that registers the same documentation, made
/// (again) when missing or older than \a fichero; the file itself when none
/// can be made.
QString CopiaAyudaDeUsuario(const QString &fichero);
