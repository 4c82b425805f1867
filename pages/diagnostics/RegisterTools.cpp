/*
 * Turns the register tools' input texts and the register image into decisions and display strings.
 * A search text becomes a table row, the start and count texts become a read request, and the
 * register and value texts become a write request with its confirmation question. A read or write
 * that cannot go out becomes a refusal message instead. Both validators parse through integer, so
 * surrounding blanks are ignored and any qint64 is accepted before the range checks. The table
 * side copies the image into a RegisterTableSnapshot after each refresh, so that
 * ChangedRegisterRows can compare two snapshots and report only the runs of rows that differ.
 */
#include "pages/diagnostics/RegisterTools.h"

#include <optional>

namespace {

// Column 1 shows this for a register that was never read, so an unread word can never be mistaken
// for a real 0.
const QString Unknown = QStringLiteral("–");

// Together with MaxWriteValue this spans both 16-bit ranges: signed from -32768, and unsigned up
// to 65535.
constexpr int MinWriteValue = -32768;
constexpr int MaxWriteValue = 65535;

// Caption texts of the manual commands tab.
constexpr int StartCaption = 325, CountCaption = 326, RegisterCaption = 328, ValueCaption = 329;

// Empty text, non-numeric text or text too large for qint64 gives nullopt, so "" is refused rather
// than taken as 0.
std::optional<qint64> integer(const QString &text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

QString hex4(quint16 w)
{
    // Always four upper-case hex digits, zero-padded: 2 gives "0002" and 65535 gives "FFFF".
    return QStringLiteral("%1").arg(w, 4, 16, QLatin1Char('0')).toUpper();
}

// The read side says so in plain words: the catalogue's refusals speak of writing.
QString notANumberForRead(const QString &subject, const QString &text)
{
    // The read side's own text, instead of the catalogue entries that ValidateWrite uses.
    return QStringLiteral("%1: \"%2\" is not a number; nothing was read.").arg(subject, text.trimmed());
}
QString outsideForRead(const QString &subject, qint64 value, qint64 low, qint64 high)
{
    return QStringLiteral("%1: %2 is outside %3 to %4; nothing was read.")
        .arg(subject, QString::number(value), QString::number(low), QString::number(high));
}

} // namespace

QString SearchFieldEntered(const QString &text, QString &lastEditorText)
{
    // Hands the typed text out through lastEditorText and returns the empty string the field then
    // shows.
    lastEditorText = text;
    return QString();
}

RegisterSearch SearchRegister(const QString &text)
{
    // Only exactly five characters are tried, so "4042" selects nothing while the number is still
    // being typed.
    if (text.size() != Inspector::SearchLength)
        return {};
    bool ok = false;
    const int reg = text.toInt(&ok);
    // A five-digit number outside 40000..41999 is not found. For example "42000" parses but is
    // past the last row, while "40427" gives row 427.
    if (!ok || reg < Inspector::TableFirst || reg >= Inspector::TableFirst + Inspector::TableRows)
        return {};
    return RegisterSearch{true, reg - Inspector::TableFirst};
}

// The count is checked before the start. A bad count is therefore reported even when the start is
// bad too, and a count of 0 or less returns Nothing with no message.
ReadRequest ValidateRead(const QString &startText, const QString &countText, const std::function<QString(int)> &tr)
{
    const auto refused = [](const QString &message) {
        ReadRequest r;
        r.outcome = ReadRequest::Refused;
        r.message = message;
        return r;
    };
    const auto count = integer(countText);
    if (!count)
        return refused(notANumberForRead(tr(CountCaption), countText));
    if (*count <= 0)
        return {};
    if (*count > Inspector::MaxRead)
        return refused(outsideForRead(tr(CountCaption), *count, 1, Inspector::MaxRead));
    const auto start = integer(startText);
    if (!start)
        return refused(notANumberForRead(tr(StartCaption), startText));
    // The whole block must lie within the addresses a request can name.
    const qint64 lastStart = Inspector::LastAddressable - *count + 1;
    // The last register read is start + count - 1, and it must not pass LastAddressable (105536).
    // For a count of 125 the highest start is 105412.
    if (*start < Inspector::FirstAddressable || *start > lastStart)
        return refused(outsideForRead(tr(StartCaption), *start, Inspector::FirstAddressable, lastStart));
    ReadRequest r;
    r.outcome = ReadRequest::Read;
    // Both casts fit in int because both values were range-checked above.
    r.start = int(*start);
    r.count = int(*count);
    return r;
}

QString ReadResultMessage(int start, const QVector<quint16> &words)
{
    QString m = QStringLiteral("Register value(s) read:");
    // Each register gets its own line. With start 40005 and words {2}, the line is "     40005:
    // 0x0002  Dec :2".
    for (int i = 0; i < words.size(); ++i)
        m += QStringLiteral("\n     %1: 0x%2  Dec :%3").arg(start + i).arg(hex4(words[i])).arg(words[i]);
    return m;
}

QString ReadFailedMessage()
{
    return QStringLiteral("PLC read operation failed!");
}

WriteRequest ValidateWrite(const QString &registerText, const QString &valueText, const std::function<QString(int)> &tr)
{
    // ok stays false on every refusal, and message then holds catalogue text 1001 filled with
    // caption and text, or 1002 filled with caption, value and bounds.
    WriteRequest w;
    const auto reg = integer(registerText);
    if (!reg) {
        w.message = tr(1001).arg(tr(RegisterCaption), registerText.trimmed());
        return w;
    }
    if (*reg < Inspector::FirstAddressable || *reg > Inspector::LastAddressable) {
        w.message = tr(1002).arg(tr(RegisterCaption), QString::number(*reg), QString::number(Inspector::FirstAddressable),
                                 QString::number(Inspector::LastAddressable));
        return w;
    }
    const auto value = integer(valueText);
    if (!value) {
        w.message = tr(1001).arg(tr(ValueCaption), valueText.trimmed());
        return w;
    }
    // Only what fits 16 bits, read signed or unsigned: 70000 would otherwise go out as 4464.
    if (*value < MinWriteValue || *value > MaxWriteValue) {
        // An unsigned value such as 70000 is refused here instead of being masked to a different
        // register value below.
        w.message = tr(1002).arg(tr(ValueCaption), QString::number(*value), QString::number(MinWriteValue),
                                 QString::number(MaxWriteValue));
        return w;
    }
    w.ok = true;
    w.reg = int(*reg);
    // The mask keeps the bit pattern, so -1 goes out as 0xFFFF and 40000 as 0x9C40.
    w.value = quint16(*value & 0xFFFF);
    // The typed number is kept beside its hex pattern: register 40427 with value -1 gives "40427
    // := -1 (0xFFFF)".
    w.assignment = QStringLiteral("%1 := %2 (0x%3)").arg(QString::number(w.reg), QString::number(*value), hex4(w.value));
    w.question = tr(1011).arg(w.assignment);
    return w;
}

QString WriteResultMessage(bool written)
{
    return written ? QStringLiteral("PLC register write successful!") : QStringLiteral("PLC register write failed!");
}

QString RegisterTableHeader(int column)
{
    return column == 0 ? QStringLiteral("Reg") : column == 1 ? QStringLiteral("Val") : QString();
}

// Copies three values for every table row, reading registers 40000..41999: the word, whether it is
// known, and whether it is stale.
RegisterTableSnapshot RegisterTableSnapshot::from(const RegisterImage &image)
{
    RegisterTableSnapshot t;
    for (int r = 0; r < Inspector::TableRows; ++r) {
        const int reg = Inspector::TableFirst + r;
        t.words[size_t(r)] = image.word(reg);
        t.known[size_t(r)] = image.known(reg);
        t.stale[size_t(r)] = image.stale(reg);
    }
    return t;
}

QString RegisterTableCell(const RegisterTableSnapshot &table, int row, int column)
{
    // A row outside 0..1999 or a column other than 0 or 1 gives an empty cell, never an error.
    if (row < 0 || row >= Inspector::TableRows)
        return QString();
    if (column == 0)
        return QLatin1Char(' ') + QString::number(Inspector::TableFirst + row);
    if (column == 1)
        return table.known[size_t(row)] ? QString::number(table.words[size_t(row)]) : Unknown;
    return QString();
}

QString RegisterTableCell(const RegisterImage &image, int row, int column)
{
    // Gives the same texts as the snapshot overload, read straight from the image without copying
    // it.
    if (row < 0 || row >= Inspector::TableRows)
        return QString();
    const int reg = Inspector::TableFirst + row;
    if (column == 0)
        return QLatin1Char(' ') + QString::number(reg);
    if (column == 1)
        return image.known(reg) ? QString::number(image.word(reg)) : Unknown;
    return QString();
}

QList<RowSpan> ChangedRegisterRows(const RegisterTableSnapshot &before, const RegisterTableSnapshot &after)
{
    QList<RowSpan> spans;
    for (int r = 0; r < Inspector::TableRows; ++r) {
        const size_t i = size_t(r);
        // A word that was never read shows "–" whatever it holds.
        const bool differs = before.known[i] != after.known[i] || before.stale[i] != after.stale[i]
                             || (after.known[i] && before.words[i] != after.words[i]);
        if (!differs)
            continue;
        // Neighbouring changed rows merge into one span. Changed rows 3, 4, 5 and 9 give {3,5} and
        // {9,9}.
        if (!spans.isEmpty() && spans.last().last == r - 1)
            spans.last().last = r;
        else
            spans << RowSpan{r, r};
    }
    return spans;
}
