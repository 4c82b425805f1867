#include "core/RegisterImage.h"

#include <algorithm>

void RegisterImage::setWord(int reg, quint16 value)
{
    if (contains(reg))
        m_words[reg - FirstRegister] = value;
}

void RegisterImage::store(int firstReg, const QVector<quint16> &words)
{
    for (int i = 0; i < words.size(); ++i)
        setWord(firstReg + i, words[i]);
}

void RegisterImage::clear()
{
    m_words.fill(0);
}

void RegisterImage::clearSchedule()
{
    std::fill(m_words.begin() + (ScheduleFirst - FirstRegister), m_words.end(), quint16(0));
}
