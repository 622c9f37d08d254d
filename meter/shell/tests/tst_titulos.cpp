// The meter's windows on a real X server (Xvfb), with Qt set up as the
// program sets it up: every caption reaches the window manager exactly as
// the program writes it, with nothing appended, and Qt's own dialogs speak
// Spanish whatever the system language.
#include "mundoprincipal.h"

#include "base/textos.h"
#include "display/frmbarraflotante.h"
#include "logs/frmlog.h"
#include "platform/qtprompter.h"
#include "shell/entornoqt.h"
#include "tariffs/frmcal.h"
#include "tariffs/frmtramo.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <functional>

class TestTitulos : public QObject
{
    Q_OBJECT

    MundoPrincipal m;

    /// The caption the window manager is given: the window's _NET_WM_NAME.
    static QString TituloX(QWidget *w)
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()),
                                                 QStringLiteral("_NET_WM_NAME")});
        if (!xprop.waitForFinished(5000))
            return QStringLiteral("<xprop does not answer>");
        const QString salida = QString::fromUtf8(xprop.readAllStandardOutput());
        const QRegularExpressionMatch t = QRegularExpression(QStringLiteral("= \"(.*)\"\\s*$")).match(salida);
        return t.hasMatch() ? t.captured(1) : salida;
    }

    /// Runs \a abre, which shows a modal window, and returns that window's
    /// caption on the X server; the window is then closed.
    static QString TituloModal(const std::function<void()> &abre)
    {
        QString titulo = QStringLiteral("<no modal window>");
        QTimer espera;
        connect(&espera, &QTimer::timeout, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            espera.stop();
            titulo = TituloX(w);
            w->close();
        });
        espera.start(20);
        abre();
        return titulo;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("no X display (run under xvfb-run)");
        if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
            QSKIP("xprop is not installed (./test.sh installs it)");
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        QVERIFY(m.Arranca());
        m.W().show();
        QVERIFY(QTest::qWaitForWindowExposed(&m.W()));
    }

    void titulosDeCadaVentana()
    {
        // The main window, at rest and after being restored.
        QCOMPARE(TituloX(&m.W()), QStringLiteral("Telvora"));
        m.W().showMinimized();
        QTest::qWait(100);
        m.W().showNormal();
        QTRY_COMPARE(TituloX(&m.W()), QStringLiteral("Telvora "));

        // The connection dialog on a connection and on a totals record.
        m.EligeFila(QStringLiteral("Fax Oficina"));
        QCOMPARE(TituloModal([this] { m.app->Ordenes().Ejecuta(QLatin1String(IdsOrdenes::MnuPropiedades)); }), QStringLiteral("Fax Oficina"));
        m.EligeFila(QStringLiteral("Hoy"));
        QCOMPARE(TituloModal([this] { m.app->Ordenes().Ejecuta(QLatin1String(IdsOrdenes::MnuPropiedades)); }), QStringLiteral("Telvora"));
        QCOMPARE(TituloModal([this] { m.app->Ordenes().Ejecuta(QLatin1String(IdsOrdenes::OrdNuevaConexion)); }),
            QStringLiteral("Asistente para nueva Conexión"));
        QCOMPARE(TituloModal([this] { m.app->Ordenes().Ejecuta(QLatin1String(IdsOrdenes::MnuTarifas)); }), QStringLiteral("Tarifas"));

        QString colores;
        frmTramo tramo(colores, m.prompter);
        QCOMPARE(TituloModal([&] { tramo.exec(); }), QStringLiteral("Tramo de Tarifa"));

        const QString log = m.dir.filePath(QStringLiteral("casa.LOG"));
        frmLog visor(m.prompter);
        visor.setArchivoLog(log);
        visor.show();
        QCOMPARE(TituloX(&visor), log);
        visor.close();

        // The date picker has no caption and no title bar.
        frmCal cal;
        QVERIFY(cal.windowTitle().isEmpty());
        QVERIFY(!(cal.windowFlags() & Qt::WindowTitleHint));

        m.W().BarraFlotante(true);
        QVERIFY(m.W().Barra());
        QCOMPARE(TituloX(m.W().Barra()), QStringLiteral("Telvora"));
        m.W().BarraFlotante(false);

        QtPrompter avisos(Aplicacion::Titulo());
        QCOMPARE(TituloModal([&] {
            Prompter::Mensaje aviso;
            aviso.texto = TextoRecurso(5013);
            avisos.Pregunta(aviso);
        }),
            QStringLiteral("Telvora"));
    }

    void selectorDeArchivoEnEspanol()
    {
        QFileDialog selector(&m.W());
        selector.setOption(QFileDialog::DontUseNativeDialog);
        selector.setAcceptMode(QFileDialog::AcceptOpen);
        auto *botones = selector.findChild<QDialogButtonBox *>();
        QVERIFY(botones);
        QStringList textos;
        for (QAbstractButton *b : botones->buttons())
            textos << b->text().remove(u'&');
        textos.sort();
        QCOMPARE(textos, (QStringList{QStringLiteral("Abrir"), QStringLiteral("Cancelar")}));
        auto *buscarEn = selector.findChild<QLabel *>(QStringLiteral("lookInLabel"));
        QVERIFY(buscarEn);
        QCOMPARE(buscarEn->text(), QStringLiteral("Ver en:"));
    }
};

int main(int argc, char *argv[])
{
    // Without a display the test has nothing to run on; it says so and skips.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!PreparaEntornoQt(app))
        qWarning("Qt's Spanish translation was not found");
    TestTitulos test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_titulos.moc"
