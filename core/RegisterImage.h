#pragma once
// The in-memory copy of the controller's holding registers 40000..42000. Pages read it, never
// the device; the polls fill it and accepted writes patch it.
#include <QList>
#include <QVector>
#include <array>
#include <bitset>
#include <QtGlobal>

class RegisterImage {
public:
    static constexpr int FirstRegister = 40000;
    static constexpr int LastRegister = 42000;
    static constexpr int Size = LastRegister - FirstRegister + 1;   // 2001 words
    static constexpr int ScheduleFirst = 41000;                     // the time tables start here

    static bool contains(int reg) { return reg >= FirstRegister && reg <= LastRegister; }

    // A register outside the image reads as 0 and is never written.
    quint16 word(int reg) const
    {
        if (!contains(reg))
            return 0;
        noteRead(reg);
        return m_words[reg - FirstRegister];
    }
    qint16 signedWord(int reg) const { return qint16(word(reg)); }
    bool bit(int reg, int n) const { return (word(reg) >> n) & 1; }
    // 32-bit value of two registers, low word at the lower number.
    qint32 long32(int lowReg) const { return qint32(quint32(word(lowReg)) | (quint32(word(lowReg + 1)) << 16)); }

    // Whether the register holds a value that came from the unit (read, or written and accepted)
    // since the image was last cleared. A zero that was never read is no fact about the unit.
    bool known(int reg) const
    {
        if (!contains(reg))
            return false;
        noteRead(reg);
        return m_readCycle[size_t(reg - FirstRegister)] != 0;
    }
    bool allKnown(std::initializer_list<int> regs) const
    {
        for (int reg : regs)
            if (!known(reg))
                return false;
        return true;
    }
    bool allKnownOf(const QList<int> &regs) const
    {
        for (int reg : regs)
            if (!known(reg))
                return false;
        return true;
    }
    // Known, but last read more than StaleAfterCycles poll cycles ago: its block keeps failing.
    static constexpr quint32 StaleAfterCycles = 3;
    bool stale(int reg) const
    {
        return known(reg) && m_cycle - m_readCycle[size_t(reg - FirstRegister)] > StaleAfterCycles;
    }
    bool anyStale(int firstReg, int lastReg) const;
    // The poll cycle in which the register was last read (0: never).
    quint32 readCycle(int reg) const
    {
        if (!contains(reg))
            return 0;
        noteRead(reg);
        return m_readCycle[size_t(reg - FirstRegister)];
    }
    // Milliseconds since the register was read; -1 when it is not known.
    qint64 ageMs(int reg) const;

    // The poll counts its cycles here; every read stamps its words with the cycle and the time.
    void beginCycle() { ++m_cycle; }
    quint32 cycle() const { return m_cycle; }

    void setWord(int reg, quint16 value);
    // Stores the words of a block read from `firstReg` on; words past the image are dropped.
    void store(int firstReg, const QVector<quint16> &words);
    // Zeroes every word; none is known any more.
    void clear();
    void clearSchedule();

    const quint16 *data() const { return m_words.data(); }

    // While a set of marks is given, every register asked for (its word, whether it is known or
    // stale) is marked in it: a page learns which registers its refresh depends on (InputWatch).
    using ReadMarks = std::bitset<Size>;
    ReadMarks *markReadsIn(ReadMarks *marks) const
    {
        ReadMarks *before = m_marks;
        m_marks = marks;
        return before;
    }

private:
    void noteRead(int reg) const
    {
        if (m_marks) [[unlikely]]
            m_marks->set(size_t(reg - FirstRegister));
    }

    std::array<quint16, Size> m_words{};
    std::array<quint32, Size> m_readCycle{};    // 0: never read since the last clear
    std::array<qint64, Size> m_readAt{};        // monotonic ms of that read
    quint32 m_cycle = 1;
    mutable ReadMarks *m_marks = nullptr;
};
