/*
 * Records, for every stored word, the poll cycle and the monotonic millisecond time of its read;
 * known(), stale() and ageMs() later compare against these stamps, and clearing zeroes all three
 * arrays so no register counts as known.
 */
#include "core/RegisterImage.h"

#include <QDeadlineTimer>

#include <algorithm>

namespace {
qint64 now()
{
    // QDeadlineTimer reads a steady clock, so ages stay right when the wall clock is changed.
    return QDeadlineTimer::current().deadline();
}
} // namespace

void RegisterImage::setWord(int reg, quint16 value)
{
    // A block running past 42000 keeps only its words inside the image.
    if (!contains(reg))
        return;
    const size_t i = size_t(reg - FirstRegister);
    m_words[i] = value;
    m_readCycle[i] = m_cycle;
    m_readAt[i] = now();
}

void RegisterImage::store(int firstReg, const QVector<quint16> &words)
{
    for (int i = 0; i < words.size(); ++i)
        setWord(firstReg + i, words[i]);
}

void RegisterImage::clear()
{
    m_words.fill(0);
    m_readCycle.fill(0);
    m_readAt.fill(0);
}

void RegisterImage::clearSchedule()
{
    // Index 1000 onward, 1001 registers from 41000 to 42000, lose their value and known status;
    // the registers below keep theirs.
    const size_t from = size_t(ScheduleFirst - FirstRegister);
    std::fill(m_words.begin() + from, m_words.end(), quint16(0));
    std::fill(m_readCycle.begin() + from, m_readCycle.end(), quint32(0));
    std::fill(m_readAt.begin() + from, m_readAt.end(), qint64(0));
}

bool RegisterImage::anyStale(int firstReg, int lastReg) const
{
    for (int reg = firstReg; reg <= lastReg; ++reg)
        if (stale(reg))
            return true;
    return false;
}

qint64 RegisterImage::ageMs(int reg) const
{
    if (!known(reg))
        return -1;
    return now() - m_readAt[size_t(reg - FirstRegister)];
}
