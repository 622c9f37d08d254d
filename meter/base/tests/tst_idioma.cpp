// The program's locale: the system's own, Spanish where the system names none.

#include "base/idioma.h"

#include <QLocale>
#include <QTest>

class TestIdioma : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void localeDelPrograma_data()
    {
        QTest::addColumn<QString>("sistema");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("C gives Spanish") << "C" << "es_ES";
        QTest::newRow("POSIX gives Spanish") << "POSIX" << "es_ES";
        QTest::newRow("Spanish kept") << "es_ES" << "es_ES";
        QTest::newRow("Mexican Spanish kept") << "es_MX" << "es_MX";
        QTest::newRow("English kept") << "en_GB" << "en_GB";
    }

    void localeDelPrograma()
    {
        QFETCH(QString, sistema);
        QFETCH(QString, esperado);
        QCOMPARE(LocaleDelPrograma(QLocale(sistema)).name(), esperado);
    }

    void fechasEnCastellanoBajoC()
    {
        // Under the C locale a short date reads as Spanish users expect.
        const QLocale l = LocaleDelPrograma(QLocale::c());
        QCOMPARE(l.toString(QDate(2027, 1, 2), QStringLiteral("dd-MMM-yy")), QStringLiteral("02-ene-27"));
        QCOMPARE(l.toString(13.22, 'f', 2), QStringLiteral("13,22"));
    }
};

QTEST_GUILESS_MAIN(TestIdioma)
#include "tst_idioma.moc"
