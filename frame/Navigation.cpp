/*
 * Pure helpers for the main screen's side menu and layout: which of the ten entries are usable,
 * stepping to the neighbouring visible tab, and how far a focused control must move up to clear
 * the on-screen keyboard.
 */
#include "frame/Navigation.h"

#include <algorithm>

QList<MenuEntryState> MenuStates(bool aboveNormal, bool connected, bool severalDevices)
{
    QList<MenuEntryState> s(10);
    s[1].enabled = connected;                       // Visualization
    s[2].enabled = connected;                       // Setpoints
    s[3] = {aboveNormal, connected};                // Configuration
    s[4] = {aboveNormal, connected};                // Timetable
    s[5].enabled = connected;                       // Diagnostic
    s[7].enabled = connected && severalDevices;     // Network
    return s;                                       // Home, Communication, Maintenance, Version: usable
}

int GetNextVisibleTab(const QList<bool> &visible, int current)
{
    // An index outside the list, or the last entry, stays as it is; otherwise the first visible
    // entry after it, or current when none follows.
    if (current < 0 || current >= visible.size() - 1)
        return current;
    for (int i = current + 1; i < visible.size(); ++i)
        if (visible[i])
            return i;
    return current;
}

int GetPrevVisibleTab(const QList<bool> &visible, int current)
{
    if (current <= 0 || current >= visible.size())
        return current;
    for (int i = current - 1; i >= 0; --i)
        if (visible[i])
            return i;
    return current;
}

double KeyboardOffset(double keyboardTop, double controlTop, double controlHeight, double windowHeight,
                      bool hasFocus)
{
    if (!hasFocus || keyboardTop >= windowHeight)
        return 0;
    // Example: keyboard top 400, control top 350 and height 40 give limit 334 and bottom 392, so
    // the offset is −58; a control already clear gets 0.
    const double limit = keyboardTop - 66;
    const double bottom = controlTop + controlHeight + 2;
    return std::min(0.0, limit - bottom);
}
