#pragma once
#include "core/DerivedState.h"
#include "core/Poller.h"
#include "core/RegisterImage.h"

#include <QString>
#include <QStringList>

class Catalogue;

// The name of a working-mode code of the current-mode register (40052).
QString WorkingModeName(quint16 code);
// Alarm n = 16 * (register - 40300) + bit has text number 200 + n.
int AlarmTextNumber(int reg, int bit);
// Active alarm bits of 40300..40304, as "register.bit", followed by the English text when a
// catalogue is given.
QStringList ActiveAlarms(const RegisterImage &image, const Catalogue *catalogue = nullptr);
// The blocks of a poll whose registers were not read, as "block 3 (40300-40406)".
QStringList UnreadBlocks(const RegisterImage &image, const QList<PollBlock> &blocks);
// What the probe prints for a unit after one normal poll.
QString ProbeReport(const RegisterImage &image, const DerivedState &state, const Catalogue *catalogue = nullptr);
