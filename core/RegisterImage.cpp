#include "core/RegisterImage.h"

#include <algorithm>

void RegisterImage::setWord(int reg, quint16 value)
{
    if (contains(reg)) {
        m_words[reg - FirstRegister] = value;
        m_known.set(size_t(reg - FirstRegister));
    }
}

void RegisterImage::store(int firstReg, const QVector<quint16> &words)
{
    for (int i = 0; i < words.size(); ++i)
        setWord(firstReg + i, words[i]);
}

void RegisterImage::clear()
{
    m_words.fill(0);
    m_known.reset();
}

void RegisterImage::clearSchedule()
{
    std::fill(m_words.begin() + (ScheduleFirst - FirstRegister), m_words.end(), quint16(0));
    for (int reg = ScheduleFirst; reg <= LastRegister; ++reg)
        m_known.reset(size_t(reg - FirstRegister));
}
