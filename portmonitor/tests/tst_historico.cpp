/*
 * Drives the log window over a log file in a temporary directory and checks what it shows, how it
 * follows a growing log, how it starts a new one and how it prints. Before each test, init
 * supplies a new directory, a Monitor on it and the path of its Log.txt, where a test that needs
 * calls copies a fixture before making the window. The tests click and type as a user would, then
 * read back the labels, the memo, the files and the Monitor's LogViewOpen and LineOpen flags.
 * Message boxes go to a scripted prompter, and the help and about windows get a short test of
 * their own.
 */
#include "historico.h"
#include "logview.h"
#include "logprinter.h"
#include "monitor.h"
#include "printpages.h"
#include "prompter.h"
#include "taboutbox.h"
#include "thelp.h"
#include "tests/child.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tests are declared from the folder above tests/, so TEST_DATA_DIR names
// its data/; the fixtures lie in tests/data/.
const QString DataDir = QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../tests/data")) + u'/';

// Answers message boxes from a script and records what was asked.
class ScriptedPrompter : public Prompter
{
public:
    struct Asked
    {
        QString text;
        Kind kind;
        int buttons;
        bool operator==(const Asked &) const = default;
    };
    QList<Asked> asked;
    // Taken from the front, one for each box, so they must stand in the order the boxes come up.
    QList<Button> answers;

    Button Ask(const QString &text, Kind kind, int buttons) override
    {
        asked << Asked{text, kind, buttons};
        // With the script used up the answer is Ok, so an unexpected box does not block the run
        // but still shows in asked. The "no rights" row of newLog gives no answers and relies on
        // this.
        return answers.isEmpty() ? Ok : answers.takeFirst();
    }
};

// A file that cannot be opened reads as "<missing>", so a comparison with an empty array tells an
// emptied log from one that is gone.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString LabelText(const QWidget &w, const char *name)
{
    const auto *label = Child<QLabel>(&w, QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// The memo's whole text, as a user selecting all of it copies it.
QString MemoText(const QWidget &w)
{
    // Reading goes through the selection, so the call leaves the memo selected; a test that
    // compares pictures of the memo should not call this in between.
    auto *memo = Child<LogView>(&w, QStringLiteral("Memo1"));
    memo->SelectAll();
    return memo->SelectedText();
}

} // namespace

class TestHistorico : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void showsTheLogAndItsStatistics();
    void aMissingLogShowsOnlyTheClosingLines();
    void memoShowsNoTextCursor();
    void reloadsWhileOpenAndClosesByEscape();
    void newLog_data();
    void newLog();
    void printsTheLogToPdf();
    void helpAndAboutClose();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Monitor> m_monitor;
    QString m_log;
};

// Qt Test runs this before each test function. Replacing both pointers drops the previous test's
// directory and Monitor, so no log, Old.txt or open call carries over.
void TestHistorico::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_monitor = std::make_unique<Monitor>(MonitorSetup{.directory = m_dir->path()});
    // Only the path is set. QFile::copy does not overwrite, so the tests that bring a fixture
    // count on no Log.txt being there yet.
    m_log = m_dir->filePath(QStringLiteral("Log.txt"));
}

void TestHistorico::showsTheLogAndItsStatistics()
{
    QVERIFY(QFile::copy(DataDir + QStringLiteral("log_two_calls.txt"), m_log));
    THistorico w(*m_monitor);
    w.show();

    QCOMPARE(w.windowTitle(), QStringLiteral("Log"));
    QVERIFY(m_monitor->LogViewOpen);
    QCOMPARE(LabelText(w, "Label1"),
             QStringLiteral("Port Call   From       To       Date      Time    User"));
    // Two calls give four lines: the memo ends with a line holding one space and the <EOF> line,
    // which are not calls.
    QCOMPARE(MemoText(w),
             QStringLiteral("  2     1  10:00:00  10:00:10  21/12/97  00:00:10  operator\n"
                            "  2     2  11:00:00  11:00:21  21/12/97  00:00:21  Jos\u00e9\n"
                            " \n"
                            " <EOF>"));
    // The calls last 10 and 21 seconds, 31 together; the average of 15.5 is shown as 15, the
    // fraction dropped. Both are under two minutes, so the other two groups stay at 0.
    QCOMPARE(LabelText(w, "Label3"), QStringLiteral("Total Time:  00:00:31"));
    QCOMPARE(LabelText(w, "Label5"), QStringLiteral("Calls < 2 Min.:   2"));
    QCOMPARE(LabelText(w, "Label2"), QStringLiteral("Num. Calls:   2"));
    QCOMPARE(LabelText(w, "Label6"), QStringLiteral("Calls > 1 Hour:   0"));
    QCOMPARE(LabelText(w, "Label4"), QStringLiteral("Average Call:  00:00:15"));
    QCOMPARE(LabelText(w, "Label7"), QStringLiteral("Rest of Calls:   0"));
}

void TestHistorico::aMissingLogShowsOnlyTheClosingLines()
{
    THistorico w(*m_monitor);
    w.show();
    QCOMPARE(MemoText(w), QStringLiteral(" \n <EOF>"));
    QCOMPARE(LabelText(w, "Label2"), QStringLiteral("Num. Calls:   0"));
    // With no calls there is nothing to divide by, and the average has to come out as zero.
    QCOMPARE(LabelText(w, "Label4"), QStringLiteral("Average Call:  00:00:00"));
    // Once the window has been shown, an empty Log.txt exists where there was none.
    QVERIFY(QFile::exists(m_log));
    QCOMPARE(QFileInfo(m_log).size(), 0);
}

// Nothing can be typed in the memo, so it shows no blinking cursor: with
// the focus in it, it looks the same from one moment to the next and as it
// did without the focus.
void TestHistorico::memoShowsNoTextCursor()
{
    QVERIFY(QFile::copy(DataDir + QStringLiteral("log_two_calls.txt"), m_log));
    THistorico w(*m_monitor);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *memo = Child<LogView>(&w, QStringLiteral("Memo1"));
    // The focus is put on a button first, so that the first picture is sure to be taken without it
    // in the memo.
    Child<QPushButton>(&w, QStringLiteral("Button2"))->setFocus();
    const QImage unfocused = memo->viewport()->grab().toImage();
    w.activateWindow();
    memo->setFocus();
    // Focus arrives through the event loop after the window is activated, so this waits for it
    // before the next picture.
    QTRY_VERIFY(memo->hasFocus());
    const QImage focused = memo->viewport()->grab().toImage();
    // Half the flash time is one phase of the blink. Waiting a little longer crosses at least one
    // change: with a flash time of 1000 ms the wait is 600 ms.
    QTest::qWait(QApplication::cursorFlashTime() / 2 + 100);
    QCOMPARE(memo->viewport()->grab().toImage(), focused);
    QCOMPARE(focused, unfocused);
    // The text itself is drawn: its first line is not blank.
    const QImage firstLine = focused.copy(0, LogView::Margin, focused.width(), memo->fontMetrics().lineSpacing());
    // Two pictures of an empty memo would be equal as well, so the comparisons above prove
    // something only if text was drawn. The top left pixel serves as the background, and the first
    // pixel that differs ends the search.
    bool inked = false;
    for (int x = 0; x < firstLine.width() && !inked; ++x) {
        for (int y = 0; y < firstLine.height() && !inked; ++y)
            inked = firstLine.pixel(x, y) != firstLine.pixel(0, 0);
    }
    QVERIFY(inked);
}

void TestHistorico::reloadsWhileOpenAndClosesByEscape()
{
    THistorico w(*m_monitor);
    w.show();

    m_monitor->LineOpen = true;
    // The start of a call is passed with false and its end with true. Nothing is called on the
    // window in between, so the new memo text shows that it follows the Monitor by itself.
    m_monitor->AppendLogPart(QStringLiteral("  1     1  12:00:00 "), false);
    // An unfinished call shows its start part and counts no call.
    QCOMPARE(MemoText(w), QStringLiteral("  1     1  12:00:00 \n \n <EOF>"));
    QCOMPARE(LabelText(w, "Label2"), QStringLiteral("Num. Calls:   0"));

    m_monitor->AppendLogPart(QStringLiteral(" 12:00:42  21/12/97  00:00:42"), true);
    // Only the beginning is compared, because the user column comes next and this test does not
    // set the user's name.
    QVERIFY(MemoText(w).startsWith(
        QStringLiteral("  1     1  12:00:00  12:00:42  21/12/97  00:00:42  ")));
    QCOMPARE(LabelText(w, "Label2"), QStringLiteral("Num. Calls:   1"));

    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QVERIFY(!m_monitor->LogViewOpen);

    // Closed, the window no longer follows the log; opened again, it does.
    m_monitor->LineOpen = true;
    m_monitor->AppendLogPart(QStringLiteral("  1     2  13:00:00 "), false);
    // The hidden window keeps its old text, although the call has already gone to the log, as
    // showing it again proves.
    QVERIFY(!MemoText(w).contains(QStringLiteral("13:00:00")));
    w.show();
    QVERIFY(MemoText(w).contains(QStringLiteral("13:00:00")));
    Child<QPushButton>(&w, QStringLiteral("Button2"))->click();
    QVERIFY(!w.isVisible());
    QVERIFY(!m_monitor->LogViewOpen);
}

// Each row gives the situation, the scripted answers, the texts expected in order and whether the
// log is renewed. A confirmed renewal puts up two boxes, the question and then the result, so it
// needs two answers.
void TestHistorico::newLog_data()
{
    QTest::addColumn<bool>("rights");
    QTest::addColumn<bool>("rotationFails");
    QTest::addColumn<QList<Prompter::Button>>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("renewed");

    // The texts are compared exactly, so the spaces at both ends are part of what is checked.
    const QString denied = QStringLiteral(" You are not Allowed to Set Up Options   ");
    const QString sure = QStringLiteral("Are you sure to Initialize the Log File ?   ");
    const QString saved = QStringLiteral(" Old Log File has been Saved as \"Old.txt\"  ");
    const QString failed = QStringLiteral(
        " The Log File could not be Saved as \"Old.txt\"; it has been left as it was  ");

    QTest::newRow("no rights") << false << false << QList<Prompter::Button>{}
                               << QStringList{denied} << false;
    QTest::newRow("cancelled") << true << false << QList<Prompter::Button>{Prompter::Cancel}
                               << QStringList{sure} << false;
    QTest::newRow("confirmed") << true << false
                               << QList<Prompter::Button>{Prompter::Yes, Prompter::Ok}
                               << QStringList{sure, saved} << true;
    // Old.txt cannot be replaced: the log must be neither emptied nor called saved.
    QTest::newRow("old log cannot be replaced")
        << true << true << QList<Prompter::Button>{Prompter::Yes, Prompter::Ok}
        << QStringList{sure, failed} << false;
}

void TestHistorico::newLog()
{
    QFETCH(bool, rights);
    QFETCH(bool, rotationFails);
    QFETCH(QList<Prompter::Button>, answers);
    QFETCH(QStringList, asked);
    QFETCH(bool, renewed);

    QVERIFY(QFile::copy(DataDir + QStringLiteral("log_two_calls.txt"), m_log));
    // These bytes must turn up again in either case: in Old.txt after a renewal, otherwise still
    // in Log.txt.
    const QByteArray before = ReadAll(m_log);
    const QString old = m_dir->filePath(QStringLiteral("Old.txt"));
    if (rotationFails) {
        // A directory that is not empty, under the name Old.txt, can be neither removed as a file
        // nor replaced by renaming one over it, which makes saving the old log fail.
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Old.txt/kept")));
    }
    m_monitor->UserName = QStringLiteral("guest");
    // The owner "All" lets any user renew the log; "operator" shuts out "guest".
    m_monitor->Owner = rights ? QStringLiteral("All") : QStringLiteral("operator");
    m_monitor->LineOpen = true; // a call is in progress

    // Declared before the window, which is given its address, so it outlives the window.
    ScriptedPrompter prompter;
    prompter.answers = answers;
    THistorico w(*m_monitor);
    w.SetPrompter(&prompter);
    w.show();
    Child<QPushButton>(&w, QStringLiteral("Button1"))->click();

    QStringList texts;
    for (const auto &a : prompter.asked)
        texts << a.text;
    QCOMPARE(texts, asked);
    // Index 0 exists here: each row expects at least one text, and the comparison above has
    // already returned if the lists differ.
    if (!rights)
        QCOMPARE(prompter.asked[0].buttons, int(Prompter::Cancel));
    else
        QCOMPARE(prompter.asked[0].buttons, int(Prompter::Yes | Prompter::Cancel));

    if (renewed) {
        QCOMPARE(ReadAll(old), before);
        QCOMPARE(ReadAll(m_log), QByteArray());
        QVERIFY(!w.isVisible());
        QVERIFY(!m_monitor->LogViewOpen);
        // The end part of the running call goes to the new log on its own.
        QVERIFY(!m_monitor->LineOpen);
    } else {
        QCOMPARE(ReadAll(m_log), before);
        QVERIFY(w.isVisible());
        QVERIFY(m_monitor->LineOpen);
    }
}

void TestHistorico::printsTheLogToPdf()
{
    QVERIFY(QFile::copy(DataDir + QStringLiteral("log_49_calls.txt"), m_log));
    THistorico w(*m_monitor);
    w.show();
    // The 49 calls and the two closing lines make 51.
    QCOMPARE(w.MemoLines().size(), 51);
    QCOMPARE(w.Statistics().Calls, 49);
    const QList<QStringList> pages = BuildPrintPages(w.MemoLines(), w.Statistics());
    QCOMPARE(pages.size(), 2);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QStringLiteral(TEST_BINARY_DIR "/ovrelmon-log-51-lines.pdf");
    // A file left by an earlier run would make the check that zero copies print nothing fail.
    QFile::remove(pdf);
    printer.setOutputFileName(pdf);

    // A copy count of 0 prints nothing.
    printer.setCopyCount(0);
    QCOMPARE(PrintLog(printer, pages, w.windowTitle()), 0);
    QVERIFY(!QFile::exists(pdf));

    printer.setCopyCount(1);
    // The result is 1 although two pages are printed, so it is not a page count.
    QCOMPARE(PrintLog(printer, pages, w.windowTitle()), 1);
    QCOMPARE(printer.docName(), QStringLiteral("Log"));
    const QByteArray bytes = ReadAll(pdf);
    QVERIFY(bytes.startsWith("%PDF"));
    // The lookahead keeps /Type /Pages, the node of the page tree, out of the count. Latin-1 turns
    // each byte into one character, so the binary parts of the file do no harm to the search.
    const auto sheets = QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))
                            .globalMatch(QString::fromLatin1(bytes));
    int count = 0;
    for (auto it = sheets; it.hasNext(); it.next())
        ++count;
    QCOMPARE(count, 2);
}

void TestHistorico::helpAndAboutClose()
{
    THelp help;
    help.show();
    QCOMPARE(help.windowTitle(), QStringLiteral("Help"));
    QCOMPARE(LabelText(help, "Label1"), QStringLiteral("Ovrel Port Monitor "));
    // The log window has a Memo1 too, but of type LogView; Child looks for type and name together,
    // so the type asked for has to fit the window.
    const QString text = Child<QPlainTextEdit>(&help, QStringLiteral("Memo1"))->toPlainText();
    QVERIFY(text.contains(QStringLiteral("dialling")));
    QVERIFY(text.contains(QStringLiteral("minimised")));
    Child<QPushButton>(&help, QStringLiteral("Button1"))->click();
    QVERIFY(!help.isVisible());

    TAboutBox about;
    about.show();
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(LabelText(about, "ProductName"), QStringLiteral("Ovrel Port Monitor"));
    auto *ok = Child<QPushButton>(&about, QStringLiteral("OKButton"));
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    ok->click();
    QVERIFY(!about.isVisible());
}

// Makes the QApplication that widgets need, then runs the private slots as tests.
QTEST_MAIN(TestHistorico)
#include "tst_historico.moc"
