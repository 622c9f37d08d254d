#pragma once

#include <QString>
#include <QtGlobal>

class Clock;

/**
 * \brief A place where the call clock is drawn: the main window's clock
 * label, or the floating bar's while the bar is shown.
 *
 * Colours are 0x00BBGGRR values.
 */
class SuperficieReloj
{
public:
    virtual ~SuperficieReloj() = default;
    virtual void EscribeTexto(const QString &texto) = 0;
    virtual quint32 ColorFondo() const = 0;
    virtual void FijaColorFondo(quint32 color) = 0;
    virtual quint32 ColorDigitos() const = 0;
    virtual void FijaColorDigitos(quint32 color) = 0;
};

/**
 * \brief The call clock: measures the elapsed time of a call on the tick
 * counter and shows it as "hh:mm:ss" on the attached surface.
 *
 * The time is re-read from the clock at every Refresh(), never counted, so a
 * late or missed refresh only delays the display. The caption and the
 * colours are written only when they change. A stopped clock keeps showing
 * its last value.
 */
class cReloj
{
public:
    explicit cReloj(const Clock &clock);

    bool EnMarcha() const { return m_enMarcha; }
    void EnMarcha(bool enMarcha) { m_enMarcha = enMarcha; }

    /// Starts as if \a segundos had elapsed; 60 and more count as 59.
    void bSegundosTranscurridos(quint8 segundos);
    /// Starts as if the time of \a texto ("hh:mm:ss,mmm", the form of
    /// FormatoMilisegundos) had elapsed; a text that does not convert is 0.
    void Inicializar(const QString &texto);

    /// Updates the elapsed time when running and redraws the caption when
    /// its text changed.
    void Refresh();

    /// Attaches the clock to \a superficie (nullptr: draws nowhere); the new
    /// surface gets the current caption at once.
    void Canvas(SuperficieReloj *superficie);
    SuperficieReloj *Canvas() const { return m_canvas; }

    /// The elapsed time as "hh:mm:ss,mmm".
    QString HoraActual() const;
    /// The elapsed milliseconds at the last update.
    qint32 HoraActualLong() const { return m_transcurridoMs; }

    /// The surface's colours (0 when none is attached); the setters write
    /// only a colour that differs from the surface's.
    quint32 BackColor() const;
    void BackColor(quint32 color);
    quint32 ForeColor() const;
    void ForeColor(quint32 color);

private:
    static qint32 TextoAMilisegundos(const QString &texto);
    void Dibuja();

    const Clock &m_clock;
    SuperficieReloj *m_canvas = nullptr;
    quint32 m_tickInicio = 0;
    qint32 m_transcurridoMs = 0;
    QString m_textoMostrado;
    bool m_enMarcha = false;
};
