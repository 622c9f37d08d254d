// Why the dialer's modem port did not open: no device, a device the user
// may not open, or one another program holds.

#include "platform/serialmodemport.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

class TestSerialModemPort : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { qunsetenv("TELVORA_COM3"); }
    void sinDispositivo();
    void enUso();
    void examinaDispositivo();
};

void TestSerialModemPort::sinDispositivo()
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("ttyUSB9");
    qputenv("TELVORA_COM3", QFile::encodeName(ruta));
    SerialModemPort puerto;
    QCOMPARE(puerto.Dispositivo(3), ruta);
    QVERIFY(!puerto.Abre(3));
    QCOMPARE(puerto.UltimoFallo(), ModemPort::Fallo::NoExiste);
}

void TestSerialModemPort::enUso()
{
    const int maestro = posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(maestro >= 0);
    QVERIFY(grantpt(maestro) == 0 && unlockpt(maestro) == 0);
    qputenv("TELVORA_COM3", ptsname(maestro));

    SerialModemPort primero;
    QVERIFY(primero.Abre(3));
    QCOMPARE(primero.UltimoFallo(), ModemPort::Fallo::Ninguno);
    // The first one holds the device (and its lock): the second is told so.
    SerialModemPort segundo;
    QVERIFY(!segundo.Abre(3));
    QCOMPARE(segundo.UltimoFallo(), ModemPort::Fallo::EnUso);
    primero.Cierra();
    QVERIFY(segundo.Abre(3));
    QCOMPARE(segundo.UltimoFallo(), ModemPort::Fallo::Ninguno);
    segundo.Cierra();
    ::close(maestro);
}

void TestSerialModemPort::examinaDispositivo()
{
    QTemporaryDir dir;
    QCOMPARE(ExaminaDispositivo(dir.filePath("no-existe")), ModemPort::Fallo::NoExiste);
    QFile fichero(dir.filePath("tty"));
    QVERIFY(fichero.open(QIODevice::WriteOnly));
    fichero.close();
    QCOMPARE(ExaminaDispositivo(fichero.fileName()), ModemPort::Fallo::Ninguno);
    // Root may open whatever the mode says, so only others see the refusal.
    if (::geteuid() != 0) {
        QVERIFY(fichero.setPermissions(QFileDevice::ReadOwner));
        QCOMPARE(ExaminaDispositivo(fichero.fileName()), ModemPort::Fallo::SinPermiso);
    }
}

QTEST_GUILESS_MAIN(TestSerialModemPort)
#include "tst_serialmodemport.moc"
