#pragma once

#include "monitor.h"

#include <QWidget>

class Prompter;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class TConfiguration;
class THelp;
class THistorico;
class TAboutBox;

/**
 * \brief The main window: two counter displays, the watched port and the
 * buttons to the other windows.
 *
 * Runs the watch tick (Timer1, every second) and the periodic save (Timer2,
 * every 15 seconds) on the monitor, and shows what the monitor reports.
 * While minimised its title is the upper display's counter, so the taskbar
 * entry shows the counted time.
 */
class TPrincipal : public QWidget, public MonitorWindow
{
    Q_OBJECT

public:
    TPrincipal(Monitor &monitor, Prompter &prompter, QWidget *parent = nullptr);
    ~TPrincipal() override;

    // MonitorWindow
    QPoint WindowPosition() const override;
    void MoveWindow(QPoint topLeft) override;
    void ShowDisplays(const DisplayTexts &texts) override;
    void ShowIcon(MonitorIcon icon) override;
    void MinimiseApplication() override;

    // Ends the program without asking (end of the session, a signal): the
    // counters are saved and the line of a call in progress is completed.
    void CloseWithoutAsking();

    TConfiguration *Configuration() const { return m_configuration; }
    THistorico *Historico() const { return m_historico; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private Q_SLOTS:
    void Button1Click(); // "&?"
    void Button2Click(); // "&About"
    void Button3Click(); // "&Set Up"
    void Button6Click(); // "&Log"

private:
    void showTitle();
    void placeFrame();

    Monitor &m_monitor;
    Prompter &m_prompter;
    QString m_applicationTitle;
    QString m_caption;
    bool m_closing = false;
    bool m_framePending = false; // the frame is to be put at m_framePosition once known
    QPoint m_framePosition;

    QGroupBox *GroupBox1;
    QLabel *Label1;
    QPushButton *Button4;
    QPushButton *Button5;
    QGroupBox *GroupBox2;
    QLabel *Label3;
    QPushButton *Button7;
    QPushButton *Button8;
    QLabel *Label2;
    QPushButton *Button6;
    QPushButton *Button3;
    QPushButton *Button2;
    QPushButton *Button1;
    QTimer *Timer1;
    QTimer *Timer2;

    THelp *m_help;
    TAboutBox *m_about;
    TConfiguration *m_configuration;
    THistorico *m_historico;
};
