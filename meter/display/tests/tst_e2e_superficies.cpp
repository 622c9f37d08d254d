// The real telvora32 under Xvfb with openbox and an XEmbed tray (trayer):
// it starts as an icon in the tray, opens with a double click on it, goes
// into the floating bar when minimised (the bar on top, the window gone),
// meters a call while only the bar shows its figures, and comes back with a
// double click on the bar's clock.

#include "testing/escritorio.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

/// A top-level window of the program as xwininfo reports it.
struct Ventana {
    QString id;
    QRect geometria; ///< in screen coordinates
    bool enBandeja = false; ///< embedded in the tray's panel
};

} // namespace

class TestE2ESuperficies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void bandejaYBarraFlotante();

private:
    QProcessEnvironment Entorno() const;
    int Pulsa(const QStringList &ordenes) { return EscritorioX::Pulsa(QStringLiteral(XPULSA), Entorno(), ordenes); }
    QString Salida(const QString &programa, const QStringList &argumentos) const;
    /// The program's windows on screen now (the main window, the floating
    /// bar, the tray icon), found by their class: how xwininfo prints a
    /// title beyond ASCII depends on the locale it finds.
    QList<Ventana> Visibles() const;
    QString Traza() const { return QString::fromUtf8(m_traza); }

    QTemporaryDir m_dir;
    EscritorioX m_x;
    QProcess m_bandeja, m_meter;
    QByteArray m_traza;
};

void TestE2ESuperficies::initTestCase()
{
    for (const char *programa : {"trayer", "xprop"})
        if (QStandardPaths::findExecutable(QLatin1String(programa)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (./test.sh installs it)").arg(QLatin1String(programa))));
    const QString falta = m_x.Arranca();
    if (!falta.isEmpty())
        QSKIP(qPrintable(falta));
    m_bandeja.setProcessEnvironment(Entorno());
    m_bandeja.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                                                  QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                                                  QStringLiteral("--height"), QStringLiteral("24")});
    QVERIFY(m_bandeja.waitForStarted());
    QTest::qWait(500);
}

void TestE2ESuperficies::cleanupTestCase()
{
    m_x.Para({&m_meter, &m_bandeja});
}

QProcessEnvironment TestE2ESuperficies::Entorno() const
{
    QProcessEnvironment e = m_x.EntornoTelvora(m_dir.path());
    e.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("telvora.principal.debug=true"));
    return e;
}

QString TestE2ESuperficies::Salida(const QString &programa, const QStringList &argumentos) const
{
    QProcess p;
    p.setProcessEnvironment(Entorno());
    // A walk of the tree fails when a window goes away under it: ask again.
    for (int intento = 0; intento < 5; ++intento) {
        p.start(programa, argumentos);
        if (p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return QString::fromUtf8(p.readAllStandardOutput());
    }
    return QString();
}

QList<Ventana> TestE2ESuperficies::Visibles() const
{
    const QString arbol = Salida(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    static const QRegularExpression linea(QStringLiteral(
        R"(^(\s*)(0x[0-9a-f]+) .*: \("telvora32" "telvora32"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+))"));
    static const QRegularExpression panel(QStringLiteral(R"(^(\s*)0x[0-9a-f]+ "panel": \("panel" "trayer"\))"));
    QList<Ventana> visibles;
    int sangriaPanel = -1;
    for (const QString &l : arbol.split(QLatin1Char('\n'))) {
        const int sangria = int(l.indexOf(QRegularExpression(QStringLiteral("\\S"))));
        if (sangriaPanel >= 0 && sangria <= sangriaPanel)
            sangriaPanel = -1;
        if (const auto m = panel.match(l); m.hasMatch())
            sangriaPanel = int(m.capturedLength(1));
        const auto m = linea.match(l);
        if (!m.hasMatch())
            continue;
        const QString estado = Salida(QStringLiteral("xwininfo"), {QStringLiteral("-id"), m.captured(2)});
        if (!estado.contains(QStringLiteral("IsViewable")))
            continue;
        visibles.append({m.captured(2),
            QRect(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(3).toInt(), m.captured(4).toInt()),
            sangriaPanel >= 0});
    }
    return visibles;
}

void TestE2ESuperficies::bandejaYBarraFlotante()
{
    if (Pulsa({}) != 0)
        QSKIP("the X test extension (libXtst) is not available");
    // The sample store, starting in the tray, into the floating bar when
    // minimised, the bar on top showing the call's steps, cost and connection.
    const QByteArray ajustes = "\r\n[HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Inicio]\r\n"
                               "\"WinEstadoInicial\"=\"3\"\r\n\r\n"
                               "[HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Pantalla]\r\n"
                               "\"BarraFlotanteAlMinimizar\"=\"-1\"\r\n"
                               "\"SiempreVisibleBarraFlotante\"=\"-1\"\r\n"
                               "\"MuestraPasos\"=\"-1\"\r\n"
                               "\"MuestraCoste\"=\"-1\"\r\n"
                               "\"MuestraConexion\"=\"-1\"\r\n"
                               "\"PosicionBF\"=\"3000,1500\"\r\n";
    const QString preparado = PreparaMundoTelvora(
        m_dir.path(), QStringLiteral(MUESTRA_REG), QStringLiteral(TELVORA_REG), Entorno(), ajustes);
    QVERIFY2(preparado.isEmpty(), qPrintable(preparado));

    m_meter.setProcessEnvironment(Entorno());
    connect(&m_meter, &QProcess::readyReadStandardError, this, [this] { m_traza += m_meter.readAllStandardError(); });
    m_meter.start(QStringLiteral(TELVORA32), {});
    QVERIFY(m_meter.waitForStarted());

    // In the tray, and nothing else on screen.
    QList<Ventana> v;
    QVERIFY2(Espera([&] {
        v = Visibles();
        return v.size() == 1 && v.first().enBandeja;
    }),
        qPrintable(Traza()));
    const QPoint icono = v.first().geometria.center();

    // A double click on the icon opens the window.
    QCOMPARE(Pulsa({QStringLiteral("@%1,%2").arg(icono.x()).arg(icono.y()), QStringLiteral("doble1")}), 0);
    Ventana principal;
    QVERIFY(Espera([&] {
        for (const Ventana &w : Visibles())
            if (!w.enBandeja)
                principal = w;
        return !principal.id.isEmpty();
    }));
    // The start button takes the Return once the window has the keyboard.
    QVERIFY2(Espera([this] { return m_x.Activa(QStringLiteral("Telvora")); }), qPrintable(Traza()));

    // A manual call, then the window minimised: the bar comes up on top at
    // its stored place, and the window goes away.
    QCOMPARE(Pulsa({QStringLiteral("Return")}), 0);
    QVERIFY2(Espera([this] { return Traza().contains(QStringLiteral("cmdInicio Parar")); }), qPrintable(Traza()));
    QCOMPARE(Pulsa({QStringLiteral("iconifica:") + principal.id}), 0);
    Ventana barra;
    QVERIFY2(Espera([&] {
        const QList<Ventana> ahora = Visibles();
        barra = {};
        bool hayPrincipal = false;
        for (const Ventana &w : ahora) {
            if (w.id == principal.id)
                hayPrincipal = true;
            else if (!w.enBandeja)
                barra = w;
        }
        return !barra.id.isEmpty() && !hayPrincipal;
    }),
        qPrintable(Traza()));
    QVERIFY(barra.geometria.height() < principal.geometria.height());
    QCOMPARE(barra.geometria.topLeft(), QPoint(200, 100)); // 3000,1500 twips at 96 dpi
    const QString estado = Salida(QStringLiteral("xprop"), {QStringLiteral("-id"), barra.id, QStringLiteral("_NET_WM_STATE")});
    QVERIFY2(estado.contains(QStringLiteral("_NET_WM_STATE_ABOVE")), qPrintable(estado));

    // The call goes on, shown on the bar alone.
    const qsizetype desde = m_traza.size();
    QVERIFY2(Espera([&] { return Traza().indexOf(QStringLiteral("barra Pasos 2"), desde) >= 0; }, 5000), qPrintable(Traza()));
    QVERIFY2(Traza().indexOf(QStringLiteral("barra Coste 13,22"), desde) >= 0, qPrintable(Traza()));

    // A double click on the bar's clock brings the window back.
    const QPoint reloj = barra.geometria.topLeft() + QPoint(20, barra.geometria.height() / 2);
    QCOMPARE(Pulsa({QStringLiteral("@%1,%2").arg(reloj.x()).arg(reloj.y()), QStringLiteral("doble1")}), 0);
    QVERIFY(Espera([&] {
        bool hayPrincipal = false, hayBarra = false;
        for (const Ventana &w : Visibles()) {
            hayPrincipal = hayPrincipal || w.id == principal.id;
            hayBarra = hayBarra || w.id == barra.id;
        }
        return hayPrincipal && !hayBarra;
    }));

    m_meter.terminate();
    QVERIFY(m_meter.waitForFinished(10000));
    QCOMPARE(m_meter.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestE2ESuperficies)
#include "tst_e2e_superficies.moc"
