/*
 * Works out which tip to show and the wording around it, and checks the help file at start-up.
 * Texts come by number from the resource table, with markers such as "|1" replaced. The tip count
 * is itself a text, so the opening tip and the wrap at both ends follow the table.
 */
#include "help/textosayuda.h"

#include "base/configuracion.h"
#include "base/textos.h"
#include "platform/helpengine.h"
#include "platform/prompter.h"

#include "versionprograma.h"

#include <cmath>

int UltimoConsejo()
{
    // With "15" in text 610 this gives 610 + 15 = 625.
    return PrimerConsejo - 1 + TextoRecurso(PrimerConsejo - 1).toInt();
}

int ConsejoInicial(double azar)
{
    const int cuantos = UltimoConsejo() - (PrimerConsejo - 1);
    // 0.5 gives floor(7.5) + 611 = 618. A value of exactly 1 would give 626, which the adjustment
    // turns into 611.
    return AjustaConsejo(int(std::floor(cuantos * azar)) + PrimerConsejo);
}

int AjustaConsejo(int numero)
{
    if (numero < PrimerConsejo)
        return UltimoConsejo();
    if (numero > UltimoConsejo())
        return PrimerConsejo;
    return numero;
}

QString TextoConsejo(int numero)
{
    return TextoRecurso(numero, {QStringLiteral("|1"), QStringLiteral("Telvora")});
}

QString TextoProducto()
{
    const QString version = QStringLiteral("%1.%2").arg(TELVORA_VERSION_MAYOR).arg(TELVORA_VERSION_MENOR);
    // The program runs on Linux: the table's "para Windows" would be wrong.
    return TextoRecurso(201, {QStringLiteral("|1"), version, QStringLiteral("|2"), QT_POINTER_SIZE * 8})
        .replace(QStringLiteral("para Windows"), QStringLiteral("para Linux"));
}

QString DireccionWeb()
{
    return QStringLiteral("https://telvora32.example.org/");
}

QString DireccionWebDescargas()
{
    return QStringLiteral("https://telvora32.example.org/descargas/");
}

QString DireccionCorreo()
{
    return QStringLiteral("info@telvora32.example.org");
}

QString DireccionCorreoSoporte()
{
    return QStringLiteral("soporte@telvora32.example.org");
}

QString NombreFicheroAyuda()
{
    return QStringLiteral("Telvora.qhc");
}

QString FicheroAyuda(const Configuracion &c)
{
    // Plain joining: HelpDir must already end in a slash.
    return c.HelpDir + NombreFicheroAyuda();
}

bool CompruebaFicheroAyuda(const Configuracion &c, HelpEngine &ayuda, Prompter &prompter)
{
    const QString fichero = FicheroAyuda(c);
    // The engine is given the path even when the file is missing.
    if (ayuda.FijaFichero(fichero))
        return true;
    Prompter::Mensaje m;
    m.texto = TextoRecurso(5014, {QStringLiteral("|1"), fichero});
    m.icono = Prompter::IconoExclamacion;
    prompter.Pregunta(m);
    return false;
}
