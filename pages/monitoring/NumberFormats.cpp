/*
 * Formats a scaled integer (numerator / 10^scale) as fixed-point text, or as scientific text when
 * the integer part has more digits than `precision`. All the arithmetic is done on integers, so
 * rounding works on the exact decimal value. FixedText does the work with powerOfTen and
 * digitCount as helpers, and hands the magnitude to scientificText when the integer part is too
 * long, whether before rounding or after it.
 */
#include "pages/monitoring/NumberFormats.h"

#include <QtGlobal>

namespace {

// Computes 10^n by repeated multiplication, so n of 0 or below gives 1.
qint64 powerOfTen(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Zero has no digits, so an integer part of 0 counts as 0 digits and leaves the whole precision to
// the decimals.
int digitCount(quint64 v)
{
    int n = 0;
    for (; v; v /= 10)
        ++n;
    return n;
}

// `precision` significant digits, trailing zeros dropped: 1.235E4, 1E3.
QString scientificText(quint64 magnitude, int scale, int precision, const QLocale &locale)
{
    const int digits = digitCount(magnitude);
    int exponent = digits - 1 - scale;
    quint64 mantissa = magnitude;
    if (digits > precision) {
        const quint64 d = quint64(powerOfTen(digits - precision));
        // Example: 12345 with precision 4 gives d = 10 and mantissa (12345 + 5) / 10 = 1235, so
        // the result is "1.235E4".
        mantissa = (magnitude + d / 2) / d;
        // A carry can add a digit. For 99999 with precision 4, the mantissa rounds to 10000 and
        // becomes 1000 with exponent 5, which reads "1E5" once the zeros are chopped.
        if (digitCount(mantissa) > precision) {
            mantissa /= 10;
            ++exponent;
        }
    }
    QString m = QString::number(mantissa);
    while (m.size() > 1 && m.endsWith(QLatin1Char('0')))
        m.chop(1);
    if (m.size() > 1)
        m.insert(1, locale.decimalPoint());
    return m + QLatin1Char('E') + QString::number(exponent);
}

} // namespace

QString FixedText(qint64 numerator, int scale, int precision, int decimals, const QLocale &locale)
{
    // The sign is taken off before rounding, so every rounding below is half up on the magnitude,
    // which means half away from zero.
    const quint64 magnitude = quint64(numerator < 0 ? -numerator : numerator);
    const quint64 unit = quint64(powerOfTen(scale));
    const int integerDigits = digitCount(magnitude / unit);
    if (integerDigits > precision)
        return (numerator < 0 ? locale.negativeSign() : QString()) + scientificText(magnitude, scale, precision, locale);

    // Decimals that hold significant digits; the rest are written as zeros.
    const int kept = qMin(decimals, precision - integerDigits);
    quint64 rounded;
    // Example: 1099.89 is numerator 109989 with scale 2. With precision 4 it has 4 integer digits,
    // so kept = 0, d = 100 and rounded = 1100, and the text becomes "1100.0".
    if (scale >= kept) {
        const quint64 d = quint64(powerOfTen(scale - kept));
        rounded = (magnitude + d / 2) / d;
    } else {
        rounded = magnitude * quint64(powerOfTen(kept - scale));
    }
    const quint64 keptUnit = quint64(powerOfTen(kept));
    const quint64 integer = rounded / keptUnit;
    // Example: 9999.6 with precision 4 rounds to 10000, which has five digits and so goes to
    // scientific text "1E4".
    if (digitCount(integer) > precision)   // rounding carried into one more digit
        return (numerator < 0 ? locale.negativeSign() : QString()) + scientificText(magnitude, scale, precision, locale);

    QString text = QString::number(integer);
    if (decimals > 0) {
        QString fraction = kept > 0 ? QString::number(rounded % keptUnit).rightJustified(kept, QLatin1Char('0'))
                                    : QString();
        text += locale.decimalPoint() + fraction.leftJustified(decimals, QLatin1Char('0'));
    }
    // The sign is written only when something nonzero is left, so -0.04 with one decimal reads
    // "0.0".
    return rounded != 0 && numerator < 0 ? locale.negativeSign() + text : text;
}
