/*
 * Drives the dialog through its named child widgets with simulated keys and clicks, then reads the
 * stored list back to see what "Aceptar" or Escape left in the store. Each test builds its own
 * MundoNucleo and lends its store, root key and prompter to the dialog through an EntornoPrograma.
 * The dialog keeps a reference to that struct, which itself holds references, so the three are
 * declared in that order and destroyed in reverse.
 */
#include "programs/frmprograma.h"

#include "connections/tests/mundonucleo.h"
#include "testing/hijo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestFrmPrograma : public QObject
{
    Q_OBJECT

    static QStringList lista(MundoNucleo &m)
    {
        QStringList l;
        // The three texts go in with one arg() call; the two later calls fill %4 and then %5, the
        // lowest marker left each time. The flag prints as 1 or 0.
        for (const ProgramaLanzado &p : ListaProgramas(m.store, m.config.ClaveRaiz))
            l << QStringLiteral("%1|%2|%3|%4|%5").arg(p.Nombre, p.Path, p.Parametros).arg(p.Modo).arg(p.CerrarAlDesconectar);
        return l;
    }

private Q_SLOTS:
    void nuevo()
    {
        MundoNucleo m;
        EntornoPrograma e{m.store, m.config.ClaveRaiz, m.prompter, {}};
        frmPrograma d(e, QString());
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("Programa"));
        auto *nombre = Hijo<QLineEdit>(&d, "txtNombre");
        auto *aceptar = Hijo<QPushButton>(&d, "cmdAceptar");
        auto *modo = Hijo<QComboBox>(&d, "cboModoInicio");
        QCOMPARE((QStringList{modo->itemText(0), modo->itemText(1), modo->itemText(2)}),
            (QStringList{"Normal", "Minimizado", "Maximizado"}));

        // A blank name leaves everything but the name disabled, and Enter does nothing.
        for (const char *c : {"txtPath", "cmdPrograma", "txtParametros", "cboModoInicio", "chkCerrarAlDesconectar", "cmdAceptar"})
            QVERIFY2(!Hijo<QWidget>(&d, c)->isEnabled(), c);
        // Blanks alone make the box non-empty, yet the name still counts as blank.
        QTest::keyClicks(nombre, QStringLiteral("   "));
        QTest::keyClick(nombre, Qt::Key_Return);
        QVERIFY(d.isVisible());
        QVERIFY(!aceptar->isEnabled());

        // The three blanks go first, so the stored name is compared without depending on any
        // trimming.
        nombre->clear();
        QTest::keyClicks(nombre, QStringLiteral("Correo"));
        QVERIFY(aceptar->isEnabled());
        QTest::keyClicks(Hijo<QLineEdit>(&d, "txtPath"), QStringLiteral("/usr/bin/correo"));
        QTest::keyClicks(Hijo<QLineEdit>(&d, "txtParametros"), QStringLiteral("-n"));
        // The list index is the stored mode: 2 is "Maximizado" and comes back as the 2 in "|2|1".
        modo->setCurrentIndex(2);
        Hijo<QCheckBox>(&d, "chkCerrarAlDesconectar")->click();
        // Enter anywhere is "Aceptar".
        QTest::keyClick(modo, Qt::Key_Enter);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(lista(m), QStringList{"Correo|/usr/bin/correo|-n|2|1"});
    }

    void existente()
    {
        MundoNucleo m;
        QVERIFY(CreaPrograma(m.store, m.config.ClaveRaiz,
            {QStringLiteral("Correo"), QStringLiteral("/usr/bin/correo"), QStringLiteral("-n"), 1, true}));
        EntornoPrograma e{m.store, m.config.ClaveRaiz, m.prompter, {}};

        // Cancel stores nothing.
        {
            // The inner block destroys this dialog before the next one opens, so the second reads
            // the program from the store again.
            frmPrograma d(e, QStringLiteral("Correo"));
            d.show();
            QCOMPARE(Hijo<QComboBox>(&d, "cboModoInicio")->currentIndex(), 1);
            QVERIFY(Hijo<QCheckBox>(&d, "chkCerrarAlDesconectar")->isChecked());
            Hijo<QLineEdit>(&d, "txtPath")->setText(QStringLiteral("/otro"));
            QTest::keyClick(&d, Qt::Key_Escape);
            QVERIFY(!d.isVisible());
        }
        QCOMPARE(lista(m), QStringList{"Correo|/usr/bin/correo|-n|1|1"});

        // An emptied path keeps the path; emptied parameters clear them; a
        // new name moves the program.
        frmPrograma d(e, QStringLiteral("Correo"));
        d.show();
        Hijo<QLineEdit>(&d, "txtPath")->clear();
        Hijo<QLineEdit>(&d, "txtParametros")->clear();
        Hijo<QLineEdit>(&d, "txtNombre")->setText(QStringLiteral("Mail"));
        Hijo<QPushButton>(&d, "cmdAceptar")->click();
        // A single entry shows that the old key went; mode 1 and the close flag moved along
        // untouched.
        QCOMPARE(lista(m), QStringList{"Mail|/usr/bin/correo||1|1"});
    }

    void elegirPrograma()
    {
        MundoNucleo m;
        QString inicio;
        int filtro = 0;
        EntornoPrograma e{m.store, m.config.ClaveRaiz, m.prompter,
            [&](QWidget *, const QString &desde, int tipo) {
                inicio = desde;
                filtro = tipo;
                return QStringLiteral("/usr/bin/env");
            }};
        frmPrograma d(e, QString());
        d.show();
        // The name has to come first: cmdPrograma is disabled while it is blank, and click() on a
        // disabled button does nothing.
        Hijo<QLineEdit>(&d, "txtNombre")->setText(QStringLiteral("x"));
        Hijo<QLineEdit>(&d, "txtPath")->setText(QStringLiteral("/bin"));
        Hijo<QPushButton>(&d, "cmdPrograma")->click();
        QCOMPARE(inicio, QStringLiteral("/bin"));
        // filtro starts at 0, so a picker that was never called would fail here.
        QCOMPARE(filtro, 3);
        QCOMPARE(Hijo<QLineEdit>(&d, "txtPath")->text(), QStringLiteral("/usr/bin/env"));
        // The chosen path reaches the working copy at once, before any "Aceptar".
        QCOMPARE(d.Programa().Path, QStringLiteral("/usr/bin/env"));
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestFrmPrograma)
#include "tst_frmprograma.moc"
