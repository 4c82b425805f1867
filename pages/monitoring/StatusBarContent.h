#pragma once
// What the status bar shows: the control source, the unit's type code, five indicators and the
// controller's clock or run time. A function of the register image, the derived flags, the
// connection and the language; the bars' model publishes it.
#include <QString>

class RegisterImage;
class Language;
struct DerivedState;

struct StatusBarContent {
    enum Lamp { AL, Pa, AF, BP, Com, Lamps };

    QString Label11;        // control source
    QString Label13;        // unit type code
    QString LabelHeureWX;   // clock or run time
    QString colour[Lamps] = {White, White, White, White, Red};
    bool AFVisible = true, BPVisible = true;

    static inline const QString Green = QStringLiteral("#008000");
    static inline const QString Orange = QStringLiteral("#FFA500");
    static inline const QString Red = QStringLiteral("#FF0000");
    static inline const QString White = QStringLiteral("#FFFFFF");
    // Neither OK nor fault: the indicator's registers were not read from this unit.
    static inline const QString Grey = QStringLiteral("#A0A0A0");

    // Recomputes the content; what a rule does not set keeps its value (the clock while the
    // controller's time is invalid, the indicators' visibility while disconnected).
    void refresh(const RegisterImage &image, const DerivedState &state, bool connected, const Language &language);
    // Disconnected: indicators white, "Com" red, the texts empty.
    void showDisconnected();
};
