#pragma once

#include <QString>

class QWidget;

/**
 * \brief The program's help: the contents and index, a word looked up, a
 * topic by its context number, a topic as a small popup, the page on using
 * the help, and closing it.
 *
 * The help file is one help collection; every request reads it. Each
 * request names the window that asks (its owner), so the help can open
 * above a dialog that holds the rest of the program. A request made while
 * the help file is missing does nothing and answers false: the start-up has
 * already said that help is not available.
 *
 * Context numbers are the ones of base/temasayuda.h.
 */
class HelpEngine
{
public:
    virtual ~HelpEngine() = default;

    /// Makes \a fichero the application's help file. False when the file
    /// does not exist; help stays off until a file that exists is set.
    virtual bool FijaFichero(const QString &fichero) = 0;
    virtual QString Fichero() const = 0;

    /// The help window on its contents and index.
    virtual bool Contenido(QWidget *propietario) = 0;
    /// The help window on its index, with \a palabra as the word looked up
    /// (empty: the user types it).
    virtual bool BuscaPalabra(QWidget *propietario, const QString &palabra) = 0;
    /// The help window on the topic of \a contexto.
    virtual bool Tema(QWidget *propietario, int contexto) = 0;
    /// The topic of \a contexto in a small popup near the pointer.
    virtual bool TemaEmergente(QWidget *propietario, int contexto) = 0;
    /// The help window on the page that explains the help window itself.
    virtual bool UsoAyuda(QWidget *propietario) = 0;
    /// Closes the help window and any popup.
    virtual void Cierra() = 0;
};

/// The property a window (or any widget in it) carries to say which topic
/// F1 opens there: an int context number.
inline constexpr char PropiedadContextoAyuda[] = "HelpContextID";
/// With this bool property also set, F1 shows that topic as a popup.
inline constexpr char PropiedadAyudaEmergente[] = "HelpPopup";

/// The help requests of the program's windows, by number.
enum class ComandoAyuda { Contenido = 0, Buscar = 2, Tema = 3, Uso = 5, Cierra = 6, Emergente = 9 };

/// A window's help request: \a comando for \a ventana, with the context
/// number where the command needs one. False when nothing was shown.
inline bool MuestraAyuda(HelpEngine &ayuda, QWidget *ventana, ComandoAyuda comando, int contexto = 0)
{
    switch (comando) {
    case ComandoAyuda::Contenido:
        return ayuda.Contenido(ventana);
    case ComandoAyuda::Buscar:
        return ayuda.BuscaPalabra(ventana, QString());
    case ComandoAyuda::Tema:
        return ayuda.Tema(ventana, contexto);
    case ComandoAyuda::Uso:
        return ayuda.UsoAyuda(ventana);
    case ComandoAyuda::Cierra:
        ayuda.Cierra();
        return true;
    case ComandoAyuda::Emergente:
        return ayuda.TemaEmergente(ventana, contexto);
    }
    return false;
}
