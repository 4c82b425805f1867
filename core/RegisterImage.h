#pragma once
// The in-memory copy of the controller's holding registers 40000..42000. Pages read it, never
// the device; the polls fill it and accepted writes patch it.
#include <QVector>
#include <array>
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

    void setWord(int reg, quint16 value);
    // Stores the words of a block read from `firstReg` on; words past the image are dropped.
    void store(int firstReg, const QVector<quint16> &words);
    void clear();
    void clearSchedule();

    const quint16 *data() const { return m_words.data(); }

private:
    std::array<quint16, Size> m_words{};
};
