#include "platform/qtsoundplayer.h"
#include "testing/hijo.h"

#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>

namespace {

/// A short mono 8-bit wave file: 20 ms of silence.
QByteArray OndaCorta()
{
    const quint32 muestras = 160;
    QByteArray d;
    const auto u32 = [&d](quint32 v) {
        for (int i = 0; i < 4; ++i)
            d.append(char((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [&d](quint16 v) {
        d.append(char(v & 0xFF));
        d.append(char(v >> 8));
    };
    d.append("RIFF");
    u32(36 + muestras);
    d.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(8000); // samples a second
    u32(8000); // bytes a second
    u16(1); // block
    u16(8); // bits
    d.append("data");
    u32(muestras);
    d.append(QByteArray(int(muestras), char(0x80)));
    return d;
}

} // namespace

class TestQtSoundPlayer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ficheroQueNoExisteNoSuena();
    void sonidoNoQuedaVivo();
};

void TestQtSoundPlayer::ficheroQueNoExisteNoSuena()
{
    QtSoundPlayer p;
    QTemporaryDir dir;
    p.Reproduce(dir.filePath("no-existe.wav"));
    p.Reproduce(QString());
    p.Reproduce(dir.path()); // a folder
    QVERIFY(p.findChildren<QSoundEffect *>().isEmpty());
}

void TestQtSoundPlayer::sonidoNoQuedaVivo()
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("corto.wav");
    const auto escribe = [&ruta] {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(OndaCorta());
    };
    escribe();

    QtSoundPlayer p;
    p.Reproduce(ruta); // returns at once
    QCOMPARE(p.findChildren<QSoundEffect *>().size(), 1);
    // Played again and again, the file is loaded once: nothing piles up,
    // also where there is no audio device and an effect never ends.
    for (int i = 0; i < 20; ++i)
        p.Reproduce(ruta);
    QCOMPARE(p.findChildren<QSoundEffect *>().size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(Hijo<QSoundEffect>(&p)->status(), QSoundEffect::Ready, 10000);

    // The file was replaced: loaded afresh, the old effect goes.
    QFile::remove(ruta);
    QTest::qWait(1100); // a later modification time
    escribe();
    p.Reproduce(ruta);
    QTRY_COMPARE(p.findChildren<QSoundEffect *>().size(), 1);
    QFile::remove(ruta);
    p.Reproduce(ruta); // gone from the disk: nothing
    QTRY_COMPARE(p.findChildren<QSoundEffect *>().size(), 1);
}

QTEST_MAIN(TestQtSoundPlayer)
#include "tst_qtsoundplayer.moc"
