/*
 * Converts between 16-bit register words and the forms pages show: signed reinterpretation, binary
 * text, bit arrays and ties-to-even rounding.
 */
#include "core/Conversions.h"

#include <cmath>

qint16 WordToSmallInt(quint16 w)
{
    return qint16(w);
}

quint16 SmallIntToWord(qint16 v)
{
    return quint16(v);
}

QString IntToBinary(quint32 value, int length)
{
    // Zero yields no digits at all, so length 0 gives "" and length 4 gives "0000". For example, 5
    // with length 8 gives "00000101".
    QString digits = value == 0 ? QString() : QString::number(value, 2);
    if (digits.size() < length)
        digits.prepend(QString(length - digits.size(), QLatin1Char('0')));
    return digits;
}

QVector<int> BinArray16Swapped(const QString &text)
{
    QString t = text;
    if (t.size() < 16)
        t.prepend(QString(16 - t.size(), QLatin1Char('0')));
    QVector<int> bits(16, 0);
    for (int i = 0; i < 16; ++i)
        bits[i] = t.at(16 - 1 - i) == QLatin1Char('1') ? 1 : 0;
    return bits;
}

qint64 RoundHalfEven(double value)
{
    const double r = std::nearbyint(value); // the default rounding mode rounds ties to even
    return qint64(r);
}
