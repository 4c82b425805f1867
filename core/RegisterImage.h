#pragma once
// The in-memory copy of the controller's holding registers 40000..42000. Pages read it, never
// the device; the polls fill it and accepted writes patch it.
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
    quint16 word(int reg) const { return contains(reg) ? m_words[reg - FirstRegister] : 0; }
    qint16 signedWord(int reg) const { return qint16(word(reg)); }
    bool bit(int reg, int n) const { return (word(reg) >> n) & 1; }
    // 32-bit value of two registers, low word at the lower number.
    qint32 long32(int lowReg) const { return qint32(quint32(word(lowReg)) | (quint32(word(lowReg + 1)) << 16)); }

    // Whether the register holds a value that came from the unit (read, or written and accepted)
    // since the image was last cleared. A zero that was never read is no fact about the unit.
    bool known(int reg) const { return contains(reg) && m_known.test(size_t(reg - FirstRegister)); }
    bool allKnown(std::initializer_list<int> regs) const
    {
        for (int reg : regs)
            if (!known(reg))
                return false;
        return true;
    }

    void setWord(int reg, quint16 value);
    // Stores the words of a block read from `firstReg` on; words past the image are dropped.
    void store(int firstReg, const QVector<quint16> &words);
    // Zeroes every word; none is known any more.
    void clear();
    void clearSchedule();

    const quint16 *data() const { return m_words.data(); }

private:
    std::array<quint16, Size> m_words{};
    std::bitset<Size> m_known;
};
