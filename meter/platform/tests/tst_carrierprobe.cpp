/*
 * Checks how the I/O addresses of the PC serial ports map to port numbers and Linux device paths,
 * and that a read answers 0 when the device cannot be asked. The tests steer the probe through the
 * TELVORA_COM1 and TELVORA_COM2 environment variables, which the whole process shares, so a test
 * that sets one unsets it at its end.
 */
#include "platform/carrierprobe.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

class TestCarrierProbe : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void registros_data();
    void registros();
    void dispositivo();
    void sinDispositivoNiRespuesta();
};

void TestCarrierProbe::registros_data()
{
    QTest::addColumn<int>("direccion");
    QTest::addColumn<int>("puerto");
    // The modem status register sits 6 above a UART's base address: 0x3F8 + 6 = 0x3FE for COM1.
    // Neighbouring registers of the same UART, such as 0x3FD, give 0.
    QTest::newRow("COM1") << 0x3FE << 1;
    QTest::newRow("COM2") << 0x2FE << 2;
    QTest::newRow("COM3") << 0x3EE << 3;
    QTest::newRow("COM4") << 0x2EE << 4;
    QTest::newRow("estado de linea") << 0x3FD << 0;
    QTest::newRow("base") << 0x3F8 << 0;
}

void TestCarrierProbe::registros()
{
    QFETCH(int, direccion);
    QFETCH(int, puerto);
    QCOMPARE(PuertoDeRegistroModem(static_cast<quint16>(direccion)), puerto);
}

void TestCarrierProbe::dispositivo()
{
    qunsetenv("TELVORA_COM2");
    QCOMPARE(LinuxCarrierProbe::DispositivoPuerto(2), QString("/dev/ttyS1"));
    qputenv("TELVORA_COM2", "/dev/ttyUSB0");
    QCOMPARE(LinuxCarrierProbe::DispositivoPuerto(2), QString("/dev/ttyUSB0"));
    // The override is per port: COM2's variable is still set here, and COM1 keeps its default.
    QCOMPARE(LinuxCarrierProbe::DispositivoPuerto(1), QString("/dev/ttyS0"));
    qunsetenv("TELVORA_COM2");
}

void TestCarrierProbe::sinDispositivoNiRespuesta()
{
    LinuxCarrierProbe sonda;
    QTemporaryDir dir;
    qputenv("TELVORA_COM1", QFile::encodeName(dir.filePath("no-existe")));
    QCOMPARE(sonda.Inpw(0x3FE), quint16(0));

    // A pseudo-terminal has no modem lines: the question fails and reads as
    // no carrier, without blocking on the open.
    const int maestro = posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(maestro >= 0);
    QVERIFY(grantpt(maestro) == 0 && unlockpt(maestro) == 0);
    qputenv("TELVORA_COM1", ptsname(maestro));
    QCOMPARE(sonda.Inpw(0x3FE), quint16(0));
    ::close(maestro);

    // An ordinary file is no terminal at all.
    QFile fichero(dir.filePath("fichero"));
    QVERIFY(fichero.open(QIODevice::WriteOnly));
    fichero.close();
    qputenv("TELVORA_COM1", QFile::encodeName(fichero.fileName()));
    QCOMPARE(sonda.Inpw(0x3FE), quint16(0));
    // This address belongs to none of the four ports, so no device is asked.
    QCOMPARE(sonda.Inpw(0x1234), quint16(0));
    qunsetenv("TELVORA_COM1");
}

QTEST_GUILESS_MAIN(TestCarrierProbe)
#include "tst_carrierprobe.moc"
