#pragma once

#include <QDialog>

class Monitor;
class Prompter;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

/**
 * \brief The set-up dialog: the watched port, starting minimised, the
 * counter resets and the set-up lock.
 *
 * Made once and shown modeless from the main window's "&Set Up". Every
 * change takes effect when it is clicked; there is nothing to confirm on
 * closing.
 */
class TConfiguration : public QDialog
{
    Q_OBJECT

public:
    TConfiguration(Monitor &monitor, Prompter &prompter, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private Q_SLOTS:
    void Button2Click(); // "C&ancel"
    void Button3Click(); // "&Go"
    void CheckBox5Click(bool checked);
    void CheckBox7Click(bool checked);

private:
    void FormActivate();
    void ChangePort(int index);
    void untickResetBoxes();

    Monitor &m_monitor;
    Prompter &m_prompter;

    QGroupBox *RadioGroup1;
    QRadioButton *RadioButton[4];
    QCheckBox *CheckBox5;
    QGroupBox *RadioGroup2;
    QCheckBox *CheckBox1;
    QCheckBox *CheckBox2;
    QCheckBox *CheckBox4;
    QCheckBox *CheckBox6;
    QCheckBox *CheckBox3;
    QPushButton *Button3;
    QPushButton *Button2;
    QCheckBox *CheckBox7;
    QPushButton *Button1;
};
