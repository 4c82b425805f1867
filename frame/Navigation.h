#pragma once
// Side-menu entries and their states, and the swipe targets of tab controls with hidden pages.
#include <QList>
#include <QString>

struct MenuEntryState {
    bool visible = true;
    bool enabled = true;
    bool operator==(const MenuEntryState &) const = default;
};

// States of the ten entries (navigation index 0..9) when the menu opens.
// aboveNormal: signed in above normal user; connected: the connection is open;
// severalDevices: the device list has more than one entry.
QList<MenuEntryState> MenuStates(bool aboveNormal, bool connected, bool severalDevices);

// Next / previous visible tab for a swipe; the current one when there is none.
int GetNextVisibleTab(const QList<bool> &visible, int current);
int GetPrevVisibleTab(const QList<bool> &visible, int current);

// How far (<= 0) the page must move up so that the focused control stays visible above the
// on-screen keyboard. 66 units stay reserved above the keyboard and a 2-unit gap is kept.
// keyboardTop: the keyboard's top edge in window coordinates (>= windowHeight when hidden).
double KeyboardOffset(double keyboardTop, double controlTop, double controlHeight, double windowHeight,
                      bool hasFocus);
