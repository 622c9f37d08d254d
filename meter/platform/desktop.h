#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

/**
 * \brief The desktop's services for other programs: starting a program
 * with a window state, and asking a started program's window to close.
 *
 * A program is always started as a program file with its arguments, never
 * through a shell, so no argument can change what runs.
 */
class Desktop
{
public:
    /// The state of a started program's first window.
    enum EstadoVentana : qint16 { VentanaNormal = 0, VentanaMinimizada = 1, VentanaMaximizada = 2 };

    virtual ~Desktop() = default;

    /**
     * Starts \a programa with \a argumentos and returns its process id, 0
     * when it could not be started. Its first top-level window, once it
     * appears, is shown in state \a estado and gets the focus; where the
     * desktop cannot do that the program simply starts.
     */
    virtual qint64 Lanza(const QString &programa, const QStringList &argumentos, EstadoVentana estado) = 0;

    /**
     * Asks the first top-level window of process \a pid (or of one of its
     * children) to close, as its close box would; never ends the process.
     * False when no such window was found.
     */
    virtual bool CierraVentana(qint64 pid) = 0;
};
