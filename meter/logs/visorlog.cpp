/*
 * Loads a call log as one string per fixed-length record, adds up its call lines, rewrites the
 * totals in its header and replaces the file on disk. The lines travel in a QStringList:
 * LeeLineasLog fills it, SumaLlamadas derives the sums, ReescribeTotalesCabecera puts them into
 * the header lines, and GrabaLineasLog turns each line back into a record. No state is kept
 * between calls, so a caller that changes call lines must refresh the header before saving.
 * AbreEnEditor stands apart and hands the file to an external program.
 */
#include "logs/visorlog.h"

#include "base/camposconexion.h"

#include "logs/archivolog.h"
#include "logs/cp1252.h"
#include "logs/logs.h"
#include "platform/prompter.h"
#include "base/formato.h"
#include "base/textos.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Columns of a call line, from 0.
constexpr int ColDuracion = 55, AnchoDuracion = 8;
constexpr int ColPasos = 63, AnchoPasos = 6;
// The amount ends at column 78, the last of the 79 text characters.
constexpr int ColImporte = 69, AnchoImporte = 10;

// The step total of header line 2, from 0.
constexpr int ColTotalPasos = 23, AnchoTotalPasos = 11;

/// \a linea with \a valor written over \a ancho characters from \a columna;
/// a short line is padded with blanks first.
QString Sobreescribe(QString linea, int columna, int ancho, const QString &valor)
{
    if (linea.size() < columna + ancho)
        linea = linea.leftJustified(columna + ancho, QLatin1Char(' '));
    // A value wider than its field loses its rightmost characters, so later columns never shift;
    // "30" in a field of 6 gets four blanks before it.
    linea.replace(columna, ancho, valor.left(ancho).rightJustified(ancho, QLatin1Char(' ')));
    return linea;
}

} // namespace

bool LeeLineasLog(const QString &ruta, QStringList &lineas, QString &error)
{
    lineas.clear();
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        error = archivo.errorString();
        return false;
    }
    // The division drops a partial last record: with 81-byte records, 840 bytes give 10 lines. A
    // file shorter than one record succeeds with an empty list.
    const qint64 registros = archivo.size() / ArchivoLog::LargoRegistro;
    for (qint64 n = 0; n < registros; ++n) {
        const QByteArray registro = archivo.read(ArchivoLog::LargoRegistro);
        // On a short read, the lines already decoded stay in the list, so only the return value
        // tells whether it is complete.
        if (registro.size() != ArchivoLog::LargoRegistro) {
            error = archivo.errorString();
            return false;
        }
        lineas << DeCp1252(registro.left(ArchivoLog::LargoTexto));
    }
    return true;
}

// A step count or amount that cannot be read adds nothing, yet the line still counts as a call.
void SumaLineaLlamada(TotalesLog &totales, const QString &linea)
{
    double pasos = 0;
    if (LeeNumeroLocal(linea.mid(ColPasos, AnchoPasos), pasos))
        totales.Pasos += qRound64(pasos);
    totales.Llamadas += 1;
    const qint64 segundos = LeeTiempo(linea.mid(ColDuracion, AnchoDuracion).trimmed());
    if (segundos > 0)
        totales.Segundos += segundos;
    double importe = 0;
    if (LeeNumeroLocal(linea.mid(ColImporte, AnchoImporte), importe))
        totales.Importe += importe;
}

TotalesLog SumaLlamadas(const QStringList &lineas)
{
    TotalesLog totales;
    for (qsizetype i = PrimeraLineaLlamada; i < lineas.size(); ++i)
        SumaLineaLlamada(totales, lineas.at(i));
    return totales;
}

void ReescribeTotalesCabecera(QStringList &lineas, const TotalesLog &totales)
{
    // The writer's header update copies the other three totals from a
    // record; a record holding the sums gives the same columns and forms.
    Conexion sumas;
    // The sums are wider than the record's fields, so they are clamped before narrowing: 40000
    // calls show as 32767 instead of wrapping to a negative number.
    sumas.NumeroLlamadas = qint16(qBound(qint64(0), totales.Llamadas, qint64(32767)));
    sumas.TiempoAcumulado = qint32(qBound(qint64(0), totales.Segundos, qint64(0x7fffffff)));
    sumas.Gasto = float(totales.Importe);
    if (lineas.size() > 2)
        lineas[2] = Sobreescribe(lineas.at(2), ColTotalPasos, AnchoTotalPasos,
            FormatoNumero(double(totales.Pasos), QStringLiteral("###,###,##0")));
    if (lineas.size() > 3)
        lineas[3] = ActualizaLineaLlamadas(lineas.at(3), sumas);
    if (lineas.size() > 4)
        lineas[4] = ActualizaLineaTiempo(lineas.at(4), sumas);
    if (lineas.size() > 5)
        lineas[5] = ActualizaLineaGasto(lineas.at(5), sumas);
}

ResultadoGrabacion GrabaLineasLog(const QString &ruta, const QStringList &lineas, QString &error)
{
    const QFileInfo info(ruta);
    // A trailing partial record is refused because LeeLineasLog leaves it out, and saving would
    // delete it. This result leaves the error text untouched.
    if (!info.isFile() || info.size() == 0 || info.size() % ArchivoLog::LargoRegistro != 0)
        return ResultadoGrabacion::NoValido;

    // QSaveFile writes a temporary file in the log's folder and renames it
    // over the log only once everything is written.
    QSaveFile nuevo(ruta);
    // Without the fallback, a folder that cannot take the temporary file makes the open fail
    // instead of letting the log be overwritten in place.
    nuevo.setDirectWriteFallback(false);
    if (!nuevo.open(QIODevice::WriteOnly)) {
        error = nuevo.errorString();
        return ResultadoGrabacion::Fallido;
    }
    for (const QString &linea : lineas) {
        if (nuevo.write(ArchivoLog::Registro(linea)) != ArchivoLog::LargoRegistro) {
            error = nuevo.errorString();
            nuevo.cancelWriting();
            return ResultadoGrabacion::Fallido;
        }
    }
    // The log is replaced only here; on failure the old one remains.
    if (!nuevo.commit()) {
        error = nuevo.errorString();
        return ResultadoGrabacion::Fallido;
    }
    return ResultadoGrabacion::Grabado;
}

bool AbreEnEditor(const QString &editor, const QString &archivo, Prompter &prompter)
{
    const auto avisa = [&](const QString &texto) {
        Prompter::Mensaje m;
        m.texto = texto;
        m.icono = Prompter::IconoExclamacion;
        prompter.Pregunta(m);
    };
    const QFileInfo info(archivo);
    if (archivo.isEmpty() || !info.isFile()) {
        avisa(TextoRecurso(5004, { QStringLiteral("|1"), archivo }));
        return false;
    }
    QString programa;
    // A slash marks a path, relative ones starting from the current directory; a bare name is
    // searched for in PATH. The whole string names the program, so arguments are not split off.
    if (editor.contains(QLatin1Char('/'))) {
        const QFileInfo ejecutable(editor);
        if (ejecutable.isFile() && ejecutable.isExecutable())
            programa = ejecutable.absoluteFilePath();
    } else if (!editor.isEmpty()) {
        programa = QStandardPaths::findExecutable(editor);
    }
    if (programa.isEmpty()) {
        avisa(TextoRecurso(5005, { QStringLiteral("|1"), editor }));
        return false;
    }
    QProcess proceso;
    proceso.setProgram(programa);
    // An absolute path never starts with "-", so no editor takes it for an option.
    proceso.setArguments({ info.absoluteFilePath() });
    proceso.setStandardInputFile(QProcess::nullDevice());
    // The editor outlives this object, and success means only that it started.
    if (!proceso.startDetached()) {
        avisa(proceso.errorString());
        return false;
    }
    return true;
}
