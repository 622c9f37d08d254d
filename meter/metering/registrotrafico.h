#pragma once

#include "logs/trafico.h"

#include <QObject>
#include <QString>

class DialUpService;
class Medidor;
class Presupuestos;
class RegistroConexiones;

/**
 * \brief Notes what each dial-up call moved, beside its logs.
 *
 * The figures are pppd's, from its closing line, when the link was this
 * program's dial; otherwise the last reading of the link's interface
 * counters (Presupuestos reads them on every tick of the call). They go to
 * the traffic file (logs/trafico.h) of the folder of the connection's log,
 * or of the period log when the connection keeps none; a call with
 * neither has no log line to join them to. pppd may finish after the
 * call is over (a call ended by hand): its figures then follow and
 * supersede the counters'. A write that fails is said through aviso().
 */
class RegistroTrafico : public QObject
{
    Q_OBJECT
public:
    /// \a contadores may be null: then only pppd's figures are kept.
    RegistroTrafico(Medidor &medidor, RegistroConexiones &conexiones, DialUpService &ras,
        const Presupuestos *contadores, QObject *parent = nullptr);

    /// The call last noted, as written.
    const TraficoLlamada &Ultima() const { return m_llamada; }

Q_SIGNALS:
    void aviso(const QString &titulo, const QString &texto);

private:
    void Inicia();
    void Termina();
    void Trafico(const QString &entrada, qint64 enviados, qint64 recibidos);
    void Anota();

    Medidor &m_medidor;
    RegistroConexiones &m_conexiones;
    const Presupuestos *m_contadores;
    TraficoLlamada m_llamada;
    QString m_fichero;
    bool m_ras = false;
    bool m_enCurso = false;
    bool m_dePppd = false;
};
