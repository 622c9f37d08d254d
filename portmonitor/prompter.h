#pragma once

#include <QString>

// Message boxes of OvrelMon go through this, so tests can script the answers
// and check the exact texts asked. The Qt one is QtPrompter (ovrelmon_ui).
class Prompter
{
public:
    enum Kind { Warning, Error, Information, Confirmation };
    enum Button { Yes = 0x1, No = 0x2, Ok = 0x4, Cancel = 0x8 };

    virtual ~Prompter() = default;
    // buttons is an or of Button values; gives back the one pressed
    // (Cancel, or No when there is no Cancel, for a box closed otherwise).
    virtual Button Ask(const QString &text, Kind kind, int buttons) = 0;
};
