#include "ui/selectores.h"

#include "platform/prompter.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace {

const QString Todos = QStringLiteral("Todos los archivos (*.*)");

// The platform's name buffer holds 128 characters; a longer starting path
// is cut there rather than refused.
constexpr int LargoNombre = 128;

/// While the programs' filter is chosen, the dialog lists only folders,
/// executable files and desktop entries.
class SoloProgramas : public QSortFilterProxyModel
{
public:
    explicit SoloProgramas(QFileDialog *dialogo)
        : QSortFilterProxyModel(dialogo)
        , m_dialogo(dialogo)
    {
        connect(dialogo, &QFileDialog::filterSelected, this, [this] { invalidateFilter(); });
    }

protected:
    bool filterAcceptsRow(int fila, const QModelIndex &padre) const override
    {
        const auto *modelo = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!modelo || m_dialogo->selectedNameFilter() != m_dialogo->nameFilters().constFirst())
            return true;
        return EsPrograma(modelo->fileInfo(modelo->index(fila, 0, padre)));
    }

private:
    QFileDialog *m_dialogo;
};

} // namespace

bool EsPrograma(const QFileInfo &fichero)
{
    if (fichero.isDir())
        return true;
    return fichero.isFile()
        && (fichero.isExecutable() || fichero.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0);
}

QStringList FiltrosArchivo(int tipo)
{
    QStringList filtros;
    switch (tipo) {
    case FiltroLog: filtros << QStringLiteral("Archivos Log (*.log)"); break;
    case FiltroSonido: filtros << QStringLiteral("Sonidos (.wav) (*.wav)"); break;
    // Programs have no extension of their own on Linux: the dialog filters
    // them by kind (EsPrograma).
    case FiltroPrograma: filtros << QStringLiteral("Programas  (*)"); break;
    default: break;
    }
    // Qt reads the patterns from the last parentheses; "*" matches every
    // file on Linux, where names need not hold a dot.
    filtros << Todos + QStringLiteral(" (*)");
    return filtros;
}

void ConfiguraSelectorArchivo(QFileDialog &dialogo, const QString &inicio, int tipo)
{
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setOption(QFileDialog::ReadOnly, false);
    // Show the labels as written; the patterns stay in force behind them.
    dialogo.setOption(QFileDialog::HideNameFilterDetails);
    dialogo.setNameFilters(FiltrosArchivo(tipo));
    if (tipo == FiltroPrograma) {
        // Only the toolkit's own dialog takes a filter by kind.
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        dialogo.setProxyModel(new SoloProgramas(&dialogo));
    }
    dialogo.selectNameFilter(dialogo.nameFilters().constFirst());
    const QString ruta = inicio.left(LargoNombre);
    if (!ruta.isEmpty()) {
        const QFileInfo info(ruta);
        if (info.isDir()) {
            dialogo.setDirectory(ruta);
        } else {
            dialogo.setDirectory(info.absolutePath());
            dialogo.selectFile(info.fileName());
        }
    }
}

QString ResultadoSelectorArchivo(const QString &elegido)
{
    QString nombre = elegido;
    const int nulo = nombre.indexOf(QChar(0));
    if (nulo >= 0)
        nombre.truncate(nulo);
    if (nombre.isEmpty())
        return nombre;
    // Files without an extension are common on Linux (programs above all):
    // a file that is there is returned as chosen, and only a name that
    // names no file gets the default extension.
    const QFileInfo info(nombre);
    if (!info.exists() && info.suffix().isEmpty() && !nombre.endsWith(QLatin1Char('.')))
        nombre += QStringLiteral(".log");
    return nombre;
}

QString SelectorArchivo(QWidget *padre, const QString &inicio, int tipo, Prompter &prompter)
{
    DialogoModal abierto(prompter);
    QFileDialog dialogo(padre);
    dialogo.setObjectName(QStringLiteral("dlgArchivo"));
    ConfiguraSelectorArchivo(dialogo, inicio, tipo);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    return ResultadoSelectorArchivo(dialogo.selectedFiles().constFirst());
}

QString CustomColorsATexto()
{
    QStringList partes;
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        partes << QString::number(ColorABGR(QColorDialog::customColor(i)));
    return partes.join(QLatin1Char(','));
}

void CustomColorsDeTexto(const QString &texto)
{
    const QStringList partes = texto.split(QLatin1Char(','));
    for (int i = 0; i < qMin(int(partes.size()), QColorDialog::customCount()); ++i) {
        bool ok = false;
        const uint v = partes.at(i).trimmed().toUInt(&ok);
        if (ok && v <= 0xffffff)
            QColorDialog::setCustomColor(i, BGRAColor(v));
    }
}

quint32 SelectorColor(QWidget *padre, quint32 actual, QString &customColors, Prompter &prompter)
{
    DialogoModal abierto(prompter);
    CustomColorsDeTexto(customColors);
    QColorDialog dialogo(BGRAColor(actual), padre);
    dialogo.setObjectName(QStringLiteral("dlgColor"));
    if (dialogo.exec() != QDialog::Accepted)
        return actual;
    customColors = CustomColorsATexto();
    return ColorABGR(dialogo.selectedColor());
}
