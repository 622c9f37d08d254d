#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

/**
 * \brief The few facts about the machine that the meter probes once at
 * start-up and keeps for the run.
 */
struct InfoSistema {
    /// Platform identifier. Only the value 2 (a system that forbids reading
    /// the serial port's modem lines) changes the program's behaviour; Linux
    /// reports PlataformaLinux and can always read them.
    qint32 Plataforma = 0;
    /// Major version plus the minor version as a decimal fraction: kernel
    /// 6.1 gives 6.1, 5.15 gives 5.15.
    float VersionSistema = 0;
    /// The dial-up service (pppd) is installed.
    bool RASDisponible = false;
    /// The modem lines of the serial port can be read: Plataforma is not 2.
    bool LecturaPuertoDisponible = true;
};

/// The platform identifier reported on Linux: anything but 2.
inline constexpr qint32 PlataformaLinux = 10;
/// The identifier of a platform without access to the serial port's lines.
inline constexpr qint32 PlataformaSinPuerto = 2;

/**
 * The version as a number from a kernel release text ("6.1.0-18-amd64"
 * gives 6.1, "5.15.0" gives 5.15, "4.0" gives 4.0); 0 when the text does
 * not begin with "major.minor".
 */
float VersionDeTexto(const QString &release);

/// The path of pppd found in \a rutas (searched in order), "" when none holds it.
QString BuscaPppd(const QStringList &rutas);

/// Folders searched for pppd: the PATH and the system folders where
/// distributions install it (/usr/sbin, /sbin), which a user's PATH often lacks.
QStringList RutasPppd();

/// Where pppd is and whether this user may run it.
struct UbicacionPppd {
    QString ruta;            ///< empty when no pppd was found
    bool ejecutable = false; ///< the user may run it (Debian: member of group dip)
};

/// pppd as $TELVORA_PPPD names it, else the first found in RutasPppd(); a
/// pppd the user may not run counts only when no runnable one is found.
UbicacionPppd LocalizaPppd();

/// Probes the running system.
InfoSistema SondeaSistema();
