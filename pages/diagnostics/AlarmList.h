#pragma once
// The alarm list of the Diagnostics page: one entry per alarm bit set in 40300..40304, or one
// entry saying there is none; and, while the alarm words were never read or their block keeps
// failing, an entry that says the alarms are unknown instead of claiming there is none.
#include "core/RegisterImage.h"

#include <QList>
#include <QString>
#include <functional>

namespace Alarms {
constexpr int FirstWord = 40300;
constexpr int Words = 5;
constexpr int Count = 16 * Words;       // alarms 0..79
constexpr int FirstText = 200;          // alarm n has the text 200 + n
constexpr int NoAlarmText = 304;        // "No alarm activated"
constexpr int UnknownText = 1008;       // "Alarms unknown: not read from the unit"
constexpr int FontSize = 14;
} // namespace Alarms

struct AlarmEntry {
    QString text;
    int height = 0;
    int reg = 0;      // the alarm word, 0 for the entries that are no alarm
    int bit = -1;
    bool stale = false;
    bool operator==(const AlarmEntry &) const = default;
};

enum class AlarmListState {
    Read,      // the list is the unit's alarms as last read
    Unknown,   // an alarm word was never read from this unit: nothing is known
    Stale,     // the alarm block keeps failing: the alarms listed are the last ones read
};

struct AlarmList {
    AlarmListState state = AlarmListState::Unknown;
    QList<AlarmEntry> entries;
    bool operator==(const AlarmList &) const = default;
};

// Height of a list entry: a word-wrapped row that grows by 25 for every 40 characters.
int AlarmEntryHeight(const QString &text);

// Alarms by word then bit: "40300-6", a carriage return, the alarm's text.
AlarmList ComputeAlarmList(const RegisterImage &image, const std::function<QString(int)> &GetTrad);
