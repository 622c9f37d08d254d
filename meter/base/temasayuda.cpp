/*
 * Links help context numbers to page names through one constant table. Both the lookup and the
 * full listing read it, so an entry added there reaches both.
 */
#include "base/temasayuda.h"

namespace {

constexpr TemaAyuda Temas[] = {
    {AyudaPrincipal, "principal.html"},
    {AyudaBarraFlotante, "barraflotante-emergente.html"},
    {AyudaBandeja, "bandeja.html"},
    {AyudaOpciones, "opciones.html"},
    {AyudaProgramas, "programas.html"},
    {AyudaTarifas, "tarifas.html"},
    {AyudaFestivos, "festivos.html"},
    {AyudaTramo, "tramo.html"},
    {AyudaMarcado, "accesotelefonico.html#marcado"},
    {AyudaInicioSesion, "accesotelefonico.html#inicio-sesion"},
    {AyudaInfoConexion, "accesotelefonico.html#informacion"},
    {AyudaConexion, "conexion.html"},
    {AyudaAsistente, "asistente.html"},
    {AyudaCalendario, "festivos.html#calendario"},
    {AyudaLogs, "logs.html"},
    {AyudaInformes, "informes.html"},
    {AyudaConsejo, "consejos.html"},
    {AyudaMarcador, "marcador.html"},
};

} // namespace

std::span<const TemaAyuda> TemasAyuda()
{
    // The span points into the table itself, which has static storage, so it stays valid for the
    // whole run.
    return Temas;
}

QString PaginaAyuda(int contexto)
{
    // A linear search where the first match wins: 52000 gives "festivos.html#calendario", an
    // anchor inside the page of 28006.
    for (const TemaAyuda &t : Temas)
        if (t.contexto == contexto)
            return QString::fromLatin1(t.pagina);
    return {};
}

QString PaginaPortadaAyuda()
{
    return QStringLiteral("index.html");
}

QString PaginaUsoAyuda()
{
    return QStringLiteral("uso-ayuda.html");
}
