#pragma once

#include "logstatistics.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class Monitor;
class Prompter;
class QLabel;
class LogView;
class QPrinter;
class QPushButton;

/**
 * \brief The log window: Log.txt as it is, its statistics, printing and "New".
 *
 * Created once and shown modeless from the main window's "&Log". While it
 * is shown it reloads itself whenever the monitor appends a line part to
 * the log, and it keeps the monitor's LogViewOpen flag in step with its
 * visibility.
 */
class THistorico : public QDialog
{
    Q_OBJECT

public:
    explicit THistorico(Monitor &monitor, QWidget *parent = nullptr);
    ~THistorico() override;

    /// Reloads the memo from Log.txt, adds the two closing lines and
    /// recomputes the six statistics labels.
    void LoadView();

    /// The statistics of the last load; the printed summary uses them.
    const TLogStatistics &Statistics() const { return m_statistics; }

    /// The memo's lines as loaded, the two closing lines included.
    QStringList MemoLines() const;

    /// The column header shown above the memo.
    static QString ColumnHeader();

    /// Where the window's message boxes go; by default message boxes of its
    /// own. The prompter must outlive the window or be replaced first.
    void SetPrompter(Prompter *prompter);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private Q_SLOTS:
    void Button1Click(); // "&New"
    void Button2Click(); // "&Close"
    void Button3Click(); // "&Print"

private:
    void SetLabels();
    Monitor &m_monitor;
    std::unique_ptr<Prompter> m_ownPrompter;
    Prompter *m_prompter = nullptr;
    std::unique_ptr<QPrinter> m_printer; // kept so the dialog remembers its choices
    bool m_centred = false;
    TLogStatistics m_statistics;

    QLabel *Label1 = nullptr;
    LogView *Memo1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
};
