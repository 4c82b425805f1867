#pragma once
#include <QtGlobal>

// Pauses while the user interface stays alive: runs an event loop until `ms` have passed.
// With ms <= 0, pending events are processed once.
void Delay(qint64 ms);
