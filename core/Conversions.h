#pragma once
// Conversions between register words and the values pages show.
#include <QString>
#include <QVector>
#include <QtGlobal>

// The 16-bit pattern read as two's complement (65535 is -1).
qint16 WordToSmallInt(quint16 w);
quint16 SmallIntToWord(qint16 v);
// Base 2, most significant digit first, left-padded with "0" to at least `length` digits.
QString IntToBinary(quint32 value, int length);
// Element i is the digit at position 16 - i (1-based) of a 16-digit text, i.e. bit i of the word
// the text was made from. Characters other than '1' count as 0; a shorter text is padded on the left.
QVector<int> BinArray16Swapped(const QString &text);
// Round to the nearest integer, ties to even (2.5 -> 2, 3.5 -> 4).
qint64 RoundHalfEven(double value);
