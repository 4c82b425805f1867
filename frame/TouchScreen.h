#pragma once
#include <QString>

// Whether the input devices listed by the kernel (the text of /proc/bus/input/devices) include
// a touch screen; the terminal then brings its own on-screen keyboard.
bool HasTouchScreen(const QString &inputDevices);
// Reads the machine's list; false when it cannot be read.
bool MachineHasTouchScreen();
