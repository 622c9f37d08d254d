/*
 * Turns the chosen calls into files and printed pages. InformeElegido gathers the title, the calls
 * and, while a comparison stands, its new prices; CSV and HTML are made from that and written by
 * Guarda. Imprime puts totals and chart images into the same HTML and prints it, and GuardaPdf
 * calls it with a printer that writes to a file. The printed totals are taken from the window's
 * labels, so these must be up to date first.
 */
#include "reports/frminformes.h"

#include "platform/prompter.h"
#include "reports/exportacion.h"
#include "reports/graficobarras.h"

#include <QCheckBox>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>

// What the reports window writes out: the chosen calls as CSV or HTML, and
// the totals, the charts and the calls printed or saved as PDF.

Informe frmInformes::InformeElegido() const
{
    Informe in;
    in.Titulo = Titulo();
    in.Llamadas = m_elegidas;
    if (!m_reprecio.Tarifa.isEmpty()) {
        in.Nuevos = m_reprecio.Centimos;
        in.TarifaNueva = m_reprecio.Tarifa;
    }
    return in;
}

void frmInformes::Aviso(const QString &texto)
{
    Prompter::Mensaje m;
    m.texto = texto;
    m.icono = Prompter::IconoExclamacion;
    m_entorno.prompter.Pregunta(m);
}

bool frmInformes::Guarda(const QString &ruta, const QByteArray &datos)
{
    QSaveFile f(ruta);
    // QSaveFile writes to a temporary file and commit puts it in place, so a failed or short write
    // leaves an earlier file at that path as it was.
    if (f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size() && f.commit())
        return true;
    Aviso(QStringLiteral("No se ha podido guardar %1\n(%2)").arg(ruta, f.errorString()));
    return false;
}

bool frmInformes::GuardaCsv(const QString &ruta)
{
    return Guarda(ruta, ExportaCsv(InformeElegido(), chkComaDecimal->isChecked()));
}

bool frmInformes::GuardaHtml(const QString &ruta)
{
    return Guarda(ruta, ExportaHtml(InformeElegido()));
}

void frmInformes::PideArchivo(const QString &titulo, const QString &filtro, const QString &extension,
    bool (frmInformes::*guarda)(const QString &))
{
    QString ruta = QFileDialog::getSaveFileName(this, titulo, QString(), filtro);
    if (ruta.isEmpty())
        return;
    // A name typed without a suffix gets the default one, "enero" becoming "enero.csv" for ".csv";
    // a suffix the user typed is kept, whatever it is.
    if (QFileInfo(ruta).suffix().isEmpty())
        ruta += extension;
    (this->*guarda)(ruta);
}

void frmInformes::Imprime(QPrinter &impresora)
{
    QTextDocument documento;
    QString cabecera
        = QStringLiteral("<p>Importe: <b>%1</b> &nbsp; Tiempo: <b>%2</b> &nbsp; Llamadas: <b>%3</b> &nbsp; "
                         "Pasos: <b>%4</b> &nbsp; Previsión al cierre del periodo: <b>%5</b> %6</p>\n")
              .arg(lblImporte->text(), lblTiempo->text(), lblLlamadas->text(), lblPasos->text(),
                  lblPrevision->text(), lblModoPrevision->text().toHtmlEscaped());
    int n = 0;
    for (QChartView *v : { chtMeses, chtPeriodo, chtHoras }) {
        // Drawn at a fixed size, whether its tab is shown or not.
        QImage imagen(900, 380, QImage::Format_ARGB32);
        imagen.fill(Qt::white);
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        // This is the chart shown in the window, so its size is kept and put back after drawing.
        // In between it has the image's size, which makes the scene area rendered match the image
        // one to one.
        const QSizeF antes = v->chart()->size();
        v->chart()->resize(imagen.size());
        v->chart()->scene()->render(&p, QRectF(imagen.rect()), QRectF(QPointF(0, 0), QSizeF(imagen.size())));
        v->chart()->resize(antes);
        p.end();
        const QString nombre = QStringLiteral("grafico%1.png").arg(++n);
        // The name must equal the src of the img tag below, because the document finds the picture
        // by it.
        documento.addResource(QTextDocument::ImageResource, QUrl(nombre), imagen);
        cabecera += QStringLiteral("<p><img src=\"%1\" width=\"600\"></p>\n").arg(nombre);
    }
    documento.setHtml(QString::fromUtf8(ExportaHtml(InformeElegido(), cabecera)));
    documento.print(&impresora);
}

bool frmInformes::GuardaPdf(const QString &ruta)
{
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(ruta);
    Imprime(impresora);
    // Imprime returns nothing, so the result is judged by the file: size() is 0 for a missing file
    // as well as an empty one, and both count as failure.
    if (QFileInfo(ruta).size() > 0)
        return true;
    Aviso(QStringLiteral("No se ha podido guardar %1").arg(ruta));
    return false;
}
