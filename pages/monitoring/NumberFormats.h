#pragma once
// The fixed-point number formats of the monitoring pages, worked on exact decimals so that a
// value computed from register words rounds the way it reads.
#include <QLocale>
#include <QString>
#include <QtGlobal>

// Fixed-point text of numerator / 10^scale with `decimals` decimals and at most `precision`
// significant digits (digits beyond them are written as zeros: 1099.89 with precision 4 and one
// decimal is "1100.0"); rounded half away from zero. A value with more integer digits than
// `precision` is written as mantissa "E" exponent (12345 with precision 4: "1.235E4").
// The locale gives the decimal separator.
QString FixedText(qint64 numerator, int scale, int precision, int decimals, const QLocale &locale);
