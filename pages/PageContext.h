#pragma once
// What every page model and its editors are given: the unit (UnitSession), the texts in the
// operator's language, the message box, the level the operator works at, and the one
// LastEditorText of the main screen. Nothing here reaches the terminal or another page.
#include "access/UserLevel.h"
#include "core/UnitSession.h"
#include "frame/MessageBox.h"
#include "i18n/Language.h"

#include <QString>
#include <functional>

struct PageContext {
    UnitSession &unit;
    RegisterImage &image;   // the unit's image (unit.image)
    Language &language;
    MessageBox &messageBox;
    // The level view in force (the main screen decides it at every cycle).
    std::function<UserView()> level;
    // Judges the level against the PINs read, at once (not waiting for the next cycle).
    std::function<void()> refreshLevel;
    QString &lastEditorText;

    const DerivedState &state() const { return unit.state(); }
    QString GetTrad(int number) const { return language.GetTrad(number); }
    QString GetTradCATQ(int ca, int tq) const { return language.GetTradCATQ(ca, tq, unit.state()); }
    void ShowPopupMsg(const QString &text) const { messageBox.ShowPopupMsg(text); }
    // Text 142 "Problem with register" + suffix, as every failed write says it.
    void ShowRegisterProblem(const QString &suffix) const { messageBox.ShowPopupMsg(language.GetTrad(142) + suffix); }
    UserView view() const { return level ? level() : UserView::Normal; }
};
