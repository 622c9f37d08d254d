/*
 * Holds the dialer's rules apart from its window. The number and tariff go straight into the
 * current connection, and the dialing method is handed to the settings. Marca() checks the number,
 * opens the port in separate short turns to reset, dial and release, and reaches the window only
 * through the callbacks in Ventana. Habla() has its place inside the Conversacion callback,
 * between dialing and the release of the line.
 */
#include "dialer/marcador.h"

#include "base/configuracion.h"
#include "base/formato.h"
#include "base/textos.h"
#include "connections/conexiones.h"
#include "metering/medidor.h"
#include "platform/prompter.h"

namespace {

/// Shown when a number would put more than a number into the modem's command.
const char *const TextoNumeroNoValido
    = "Este número no se puede marcar: contiene caracteres que el módem tomaría como órdenes.\n"
      "Escriba sólo cifras, espacios y los signos * # , ( ) - + W P T.";

/// Where the port is chosen, for the messages that send the user there.
const char *const DondeElegirPuerto = "Opciones › Configuración..., página General, «Puerto de Comunicaciones»";

} // namespace

Marcador::Marcador(RegistroConexiones &conexiones, const Configuracion &config, CambioConfiguracion cambia,
    ModemPort &modem, Prompter &prompter)
    : m_conexiones(conexiones)
    , m_config(config)
    , m_cambia(std::move(cambia))
    , m_modem(modem)
    , m_prompter(prompter)
{
}

QString Marcador::NumeroInicial() const
{
    return LimpiaBlancos(m_conexiones.ConexionActual.NumeroTelefono);
}

// Erasing "912" from the end stores "91" and then "9"; the empty text that follows is not stored,
// so "9" stays.
bool Marcador::CambiaNumero(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    m_conexiones.ConexionActual.NumeroTelefono = texto;
    return true;
}

void Marcador::CambiaTarifa(const QString &tarifa)
{
    m_conexiones.ConexionActual.Tarifa = tarifa;
}

void Marcador::CambiaMarcarPor(int indice)
{
    const qint16 metodo = indice == 1 ? 1 : 0;
    if (metodo != m_config.MarcarPor)
        m_cambia([metodo](Configuracion &c) { c.MarcarPor = metodo; });
}

// "912 345#" passes, while "912;H" stops at the ";". An empty number passes too; the window keeps
// "&Marcar" off for it. The characters allowed are all ASCII, so Marca() loses nothing in
// toLatin1().
bool Marcador::NumeroMarcable(const QString &numero)
{
    static const QString permitidos = QStringLiteral("0123456789*#, -()+WPTwpt");
    for (const QChar c : numero)
        if (!permitidos.contains(c))
            return false;
    return true;
}

QByteArray Marcador::LineaOrden(const QByteArray &orden)
{
    return orden + "\r\r\n";
}

Marcador::Resultado Marcador::Marca(const QString &numero, const Ventana &ventana)
{
    if (!NumeroMarcable(numero)) {
        Prompter::Mensaje m;
        m.texto = QString::fromUtf8(TextoNumeroNoValido);
        m.icono = Prompter::IconoExclamacion;
        m_prompter.Pregunta(m);
        return Resultado::NumeroNoValido;
    }
    if (!m_modem.Abre(m_config.PuertoCOM)) {
        AvisaPuertoOcupado(m_modem.UltimoFallo());
        return Resultado::PuertoOcupado;
    }
    const auto cursor = [&](bool espera) {
        if (ventana.CursorEspera)
            ventana.CursorEspera(espera);
    };
    cursor(true);
    // When "ATZ" cannot be written, "ATO" is not tried.
    const bool iniciado = m_modem.Escribe(LineaOrden("ATZ")) && m_modem.Escribe(LineaOrden("ATO"));
    // Closed before the result is looked at, so neither the failure path nor the wait holds the
    // port.
    m_modem.Cierra();
    if (!iniciado) {
        cursor(false);
        // A failed write is reported as a port in use, whatever the port's last failure was.
        AvisaPuertoOcupado(ModemPort::Fallo::EnUso);
        return Resultado::PuertoOcupado;
    }

    // Without an Espera callback there is no pause and dialing goes straight on.
    const bool sigue = !ventana.Espera || ventana.Espera(PausaMarcadoMs);
    if (sigue) {
        // From here on the number is the modem's business: a failure to
        // write it is not reported.
        if (m_modem.Abre(m_config.PuertoCOM)) {
            // With MarcarPor 0, "912 345#" becomes "ATDT912 345#"; with 1, "ATDP912 345#".
            const QByteArray orden = (m_config.MarcarPor == 1 ? "ATDP" : "ATDT") + numero.toLatin1();
            m_modem.Escribe(LineaOrden(orden));
            m_modem.Cierra();
        }
    }
    cursor(false);
    if (sigue && ventana.Conversacion)
        ventana.Conversacion();
    // Also done after a cancelled wait, since "ATO" has already gone out.
    LiberaLinea();
    return sigue ? Resultado::Marcado : Resultado::Cancelado;
}

void Marcador::Habla(Medidor *medidor)
{
    // Storing comes first because loading replaces the current connection with the stored record.
    // The outcome is kept for the message at the end.
    const bool guardada = m_conexiones.GrabaConexion(m_conexiones.ConexionActual);
    // A copy: loading the record writes over the name it is loaded by.
    const QString nombre = m_conexiones.ConexionActual.Nombre;
    m_conexiones.SeleccionaConexion(nombre);
    if (medidor)
        medidor->IniciaControlLlamada();
    // Said once the call is metered, so the box does not hold its start back.
    if (!guardada) {
        Prompter::Mensaje m;
        m.texto = QStringLiteral("No se han podido guardar el número y la tarifa elegidos para %1: %2\n"
                                 "La llamada se mide con los que estaban guardados.")
                      .arg(nombre, m_conexiones.ErrorAlmacen());
        m.icono = Prompter::IconoExclamacion;
        m_prompter.Pregunta(m);
    }
}

void Marcador::LiberaLinea()
{
    // Opens the port afresh, as Marca() closes it after each turn. When it does not open, the
    // modem is left as it is, without a message.
    if (!m_modem.Abre(m_config.PuertoCOM))
        return;
    m_modem.Escribe(LineaOrden("ATH"));
    m_modem.Escribe(LineaOrden("ATZ"));
    m_modem.Cierra();
}

QString Marcador::TextoFalloPuerto(ModemPort::Fallo fallo, int puerto, const QString &dispositivo)
{
    // %1 the device, %2 the port number, %3 where the port is chosen.
    const char *texto = nullptr;
    // A failure kind added to ModemPort::Fallo needs its own case here: without one, texto stays
    // null and the message comes out empty.
    switch (fallo) {
    case ModemPort::Fallo::NoExiste:
        texto = "No existe el dispositivo %1 del puerto COM%2.\n"
                "Elija el puerto al que está conectado el módem en %3; si el módem es un dispositivo USB, "
                "compruebe que está enchufado.";
        break;
    case ModemPort::Fallo::SinPermiso:
        texto = "No tiene permiso para usar el dispositivo %1 del puerto COM%2.\n"
                "Añada su usuario al grupo dialout (sudo adduser $USER dialout); el grupo cuenta desde el "
                "próximo inicio de sesión. El puerto se elige en %3.";
        break;
    case ModemPort::Fallo::Ninguno:
    case ModemPort::Fallo::EnUso:
        return TextoRecurso(1501);
    }
    // All at once, so that a "%" in the device's path is left as it is.
    return QString::fromUtf8(texto).arg(dispositivo, QString::number(puerto), QString::fromUtf8(DondeElegirPuerto));
}

void Marcador::AvisaPuertoOcupado(ModemPort::Fallo fallo)
{
    Prompter::Mensaje m;
    m.texto = TextoFalloPuerto(fallo, m_config.PuertoCOM, m_modem.Dispositivo(m_config.PuertoCOM));
    m.icono = Prompter::IconoExclamacion;
    m_prompter.Pregunta(m);
}
