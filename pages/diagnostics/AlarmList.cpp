#include "pages/diagnostics/AlarmList.h"

namespace {

AlarmEntry entry(const QString &text)
{
    AlarmEntry e;
    e.text = text;
    e.height = AlarmEntryHeight(text);
    return e;
}

} // namespace

int AlarmEntryHeight(const QString &text)
{
    return int(text.size() / 40) * 25 + 50;
}

AlarmList ComputeAlarmList(const RegisterImage &image, const std::function<QString(int)> &GetTrad)
{
    AlarmList list;
    const int lastWord = Alarms::FirstWord + Alarms::Words - 1;
    bool known = true;
    for (int reg = Alarms::FirstWord; reg <= lastWord; ++reg)
        known = known && image.known(reg);
    // Zeros never read are no news from the unit: "No alarm activated" would be a guess.
    if (!known) {
        list.state = AlarmListState::Unknown;
        list.entries << entry(GetTrad(Alarms::UnknownText));
        return list;
    }
    // The alarms last read still say what was wrong then; the notice first says that nothing
    // newer is known.
    const bool stale = image.anyStale(Alarms::FirstWord, lastWord);
    list.state = stale ? AlarmListState::Stale : AlarmListState::Read;
    if (stale) {
        list.entries << entry(GetTrad(Alarms::UnknownText));
        list.entries.last().stale = true;
    }

    for (int reg = Alarms::FirstWord; reg <= lastWord; ++reg) {
        const quint16 word = image.word(reg);
        for (int bit = 0; bit < 16; ++bit) {
            if (!((word >> bit) & 1))
                continue;
            const int n = 16 * (reg - Alarms::FirstWord) + bit;
            AlarmEntry e = entry(QString::number(reg) + QLatin1Char('-') + QString::number(bit) + QChar(13)
                                 + GetTrad(Alarms::FirstText + n));
            e.reg = reg;
            e.bit = bit;
            e.stale = stale;
            list.entries << e;
        }
    }
    if (!stale && list.entries.isEmpty())
        list.entries << entry(GetTrad(Alarms::NoAlarmText));
    return list;
}
