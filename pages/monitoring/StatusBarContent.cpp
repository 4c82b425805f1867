#include "pages/monitoring/StatusBarContent.h"

#include "core/DerivedState.h"
#include "core/RegisterImage.h"
#include "i18n/Language.h"
#include "pages/monitoring/QuickCommands.h"

#include <QTime>

using namespace QuickCommands;

void StatusBarContent::showDisconnected()
{
    colour[AL] = colour[Pa] = colour[AF] = colour[BP] = White;
    colour[Com] = Red;
    Label11.clear();
    Label13.clear();
    LabelHeureWX.clear();
}

void StatusBarContent::refresh(const RegisterImage &im, const DerivedState &s, bool connected, const Language &language)
{
    if (!connected) {
        showDisconnected();
        return;
    }
    // A register never read from this unit is no fact: its text is "–", its indicator grey.
    const QString unknownText = QStringLiteral("–");

    // The code always follows in parentheses, also after the "(code)" of an unknown source.
    if (im.known(ControlSource)) {
        const quint16 source = im.word(ControlSource);
        const int text = ControlSourceText(source);
        const QString code = QStringLiteral("(%1)").arg(source);
        Label11 = (text ? language.GetTrad(text) : code) + QLatin1Char(' ') + code;
    } else {
        Label11 = unknownText;
    }

    if (!im.known(40003))
        Label13 = unknownText;
    else if (s.REC_HR)
        Label13 = QString::number(s.RECTYPE);
    else if (s.SF)
        Label13 = QString::number(s.FANTYPE);

    bool alarm = false, alarmsKnown = true;
    for (int reg = Registers::FirstAlarm; reg < Registers::FirstAlarm + Registers::AlarmWords; ++reg) {
        alarm = alarm || im.word(reg) != 0;
        alarmsKnown = alarmsKnown && im.known(reg);
    }
    colour[AL] = !alarmsKnown ? Grey : alarm ? Red : Green;
    colour[Pa] = !im.known(StatusWord) ? Grey : im.bit(StatusWord, 6) ? Red : Green;

    // Frost protection and bypass belong to units with heat recovery.
    AFVisible = BPVisible = s.REC_HR;
    const quint16 frost = im.word(FrostState);
    colour[AF] = !im.known(FrostState) ? Grey : frost == 1 ? Red : frost == 2 ? Orange : White;
    const quint16 bypass = im.word(BypassState);
    colour[BP] = !im.known(BypassState) ? Grey : bypass == 1 ? Green : bypass == 2 ? Orange : White;
    colour[Com] = Green;

    if (im.known(ShowRunTime1) && im.known(ShowRunTime2) && im.word(ShowRunTime1) == 1 && im.word(ShowRunTime2) == 1) {
        const quint32 hours = quint32(im.long32(RunTimeLow));
        LabelHeureWX = language.GetTrad(290) + QLatin1Char(' ') + QString::number(hours) + QLatin1Char(' ')
            + language.GetTrad(57);
    } else if (!im.allKnown({ClockSeconds, ClockMinutes, ClockHours, ClockWeekday})) {
        LabelHeureWX = unknownText;
    } else {
        // A time the controller cannot hold leaves the last good one on screen.
        const QTime time(im.word(ClockHours), im.word(ClockMinutes), im.word(ClockSeconds));
        // Weekdays 0 (Monday) to 6 have names; any other number would borrow the next texts.
        const quint16 weekday = im.word(ClockWeekday);
        const QString day = weekday <= 6 ? language.GetTrad(165 + weekday).left(2) : QStringLiteral("?");
        if (time.isValid())
            LabelHeureWX = day + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
    }
}
