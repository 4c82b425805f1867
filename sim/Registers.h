#pragma once
// The controller's holding registers 40000..42000 as one block of words, with the few
// conversions the unit's own logic needs (signed tenths, 32-bit pairs low word first, bits).
#include <QtGlobal>
#include <array>

namespace sim {

class Registers {
public:
    static constexpr int First = 40001;     // first register a client may address
    static constexpr int Last = 42000;      // last register a client may address
    static constexpr int Count = Last - 40000 + 1;   // 40000 is kept, never served

    static bool valid(int reg) { return reg >= First && reg <= Last; }

    quint16 get(int reg) const { return valid(reg) ? m_words[reg - 40000] : 0; }
    void set(int reg, quint16 value)
    {
        if (valid(reg))
            m_words[reg - 40000] = value;
    }
    void setInt(int reg, int value) { set(reg, quint16(value)); }   // two's complement for negatives

    qint16 getSigned(int reg) const { return qint16(get(reg)); }

    quint32 get32(int lowReg) const { return quint32(get(lowReg)) | (quint32(get(lowReg + 1)) << 16); }
    void set32(int lowReg, quint32 value)
    {
        set(lowReg, quint16(value & 0xFFFF));
        set(lowReg + 1, quint16(value >> 16));
    }

    bool bit(int reg, int n) const { return (get(reg) >> n) & 1; }
    void setBit(int reg, int n, bool on)
    {
        const quint16 mask = quint16(1u << n);
        set(reg, on ? quint16(get(reg) | mask) : quint16(get(reg) & ~mask));
    }

    void clear() { m_words.fill(0); }

private:
    std::array<quint16, Count> m_words{};
};

} // namespace sim
