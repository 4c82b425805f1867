#include "pages/config/EditorFields.h"

#include "core/Conversions.h"
#include "i18n/Language.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace Editors {

namespace {

int scaleOf(const NumberField &f)
{
    return f.encoding == Encoding::Tenths ? 10 : 1;
}

// Beyond this a typed number is out of every range; it also keeps the rounding well defined.
constexpr double Huge = 1e15;

// An integer as the integer encodings read it: optional sign, digits, nothing else.
Conversion readInteger(const QString &text)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = text.trimmed();
    if (!integer.match(t).hasMatch())
        return {Conversion::NotANumber, 0};
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok)   // digits, but more than 64 bits of them
        return {Conversion::OutOfRange, 0};
    return {Conversion::Ok, v};
}

// A decimal number in the locale's notation, times `scale`, rounded ties to even. Group
// separators are refused: "1.000" in a comma locale is a mistake more often than a thousand.
Conversion readDecimal(const QString &text, int scale, const QLocale &locale)
{
    QLocale strict = locale;
    strict.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double d = strict.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(d))
        return {Conversion::NotANumber, 0};
    const double scaled = d * scale;
    if (std::fabs(scaled) > Huge)
        return {Conversion::OutOfRange, 0};
    return {Conversion::Ok, RoundHalfEven(scaled)};
}

} // namespace

bool IsSigned(const NumberField &f)
{
    return f.minimum < 0;
}

ValueRange AcceptedValues(const NumberField &f)
{
    const int scale = scaleOf(f);
    // The declared bounds carry at most the box's decimals: scaling them is exact after rounding.
    const qint64 boxLow = RoundHalfEven(f.minimum * scale);
    const qint64 boxHigh = RoundHalfEven(f.maximum * scale);
    qint64 regLow = 0, regHigh = 65535;
    if (f.encoding == Encoding::Split)
        regHigh = 0xFFFFFFFFLL;
    else if (IsSigned(f))
        regLow = -32768, regHigh = 32767;
    return {std::max(boxLow, regLow), std::min(boxHigh, regHigh)};
}

Conversion ConvertText(const NumberField &f, const QString &text, const QLocale &locale)
{
    Conversion c;
    switch (f.encoding) {
    case Encoding::Integer:
    case Encoding::Split:
        c = readInteger(text);
        break;
    case Encoding::Tenths:
        c = readDecimal(text, 10, locale);
        break;
    case Encoding::Rounded:
    case Encoding::Value:
        c = readDecimal(text, 1, locale);
        break;
    }
    if (c.status != Conversion::Ok)
        return c;
    const ValueRange r = AcceptedValues(f);
    if (c.value < r.low || c.value > r.high)
        c.status = Conversion::OutOfRange;
    return c;
}

QString FormatValue(const NumberField &f, qint64 value, const QLocale &locale)
{
    if (f.encoding == Encoding::Tenths)
        return locale.toString(double(value) / 10.0, 'f', 1);
    // Plain digits, as the operator types them: no group separators.
    return QString::number(value);
}

QString SteppedText(const NumberField &f, const QString &text, int steps, const QLocale &locale)
{
    const int scale = scaleOf(f);
    const ValueRange r = AcceptedValues(f);
    Conversion c = ConvertText(f, text, locale);
    qint64 v = c.status == Conversion::NotANumber ? r.low : std::clamp(c.value, r.low, r.high);
    v += RoundHalfEven(f.step * scale) * steps;
    return FormatValue(f, std::clamp(v, r.low, r.high), locale);
}

// One multi-argument arg(): a '%' in a label or in the typed text is never read as a placeholder.
QString NotANumberMessage(const Language &language, const QString &subject, const QString &text)
{
    return language.GetTrad(1001).arg(subject, text);
}

QString NotReadMessage(const Language &language, const QString &subject)
{
    return language.GetTrad(1014).arg(subject);
}

QList<int> RuleRegisters(const NumberField &f)
{
    // The model and the fan arrangement decide SF2I; the firmware and the regulation choice
    // decide COMPATIBLE_24 and the neutral band.
    static const QList<int> Sf2i{40003, 40423, 40443};
    static const QList<int> Firmware{40003, 40005, 40006, 40007, 40589};
    QList<int> regs;
    if (const auto *b = std::get_if<Target::ByImage>(&f.target))
        regs << b->selector;
    else if (std::holds_alternative<Target::ByFirmwareOption>(f.target))
        regs << Firmware;
    if (std::holds_alternative<Gated>(f.role))
        regs << Sf2i;
    else if (std::holds_alternative<Linked>(f.role))
        regs << Sf2i << 40427;
    return regs;
}

QString NotConnectedMessage(const Language &language, const QString &subject)
{
    return language.GetTrad(1003).arg(subject);
}

QString OutOfRangeMessage(const Language &language, const QString &subject, const QString &text, const QString &low,
                          const QString &high)
{
    return language.GetTrad(1002).arg(subject, text.trimmed(), low, high);
}

} // namespace Editors
