#pragma once
// What a page declares for each of its setting editors, as a row of a table: the control's
// name, its register, how its content becomes a register value, which register receives it
// and what follows the write. SettingEditors applies the same rules to every declared row, so
// a page never writes a register itself. For example:
//
//   { "NumberBox2",  40428, Encoding::Integer, 0, 99999, 0, 100, Target::Fixed, Linked{ "NumberBox85" } },
//   { "NumberBox85", 40451, Encoding::Integer, 0, 99999, 0, 100, Target::Fixed, Gated{ 40428 } },
//   { "NumberBox26", 40447, Encoding::Tenths,  0, 99.9,  1, 0.5, Target::ByFirmwareOption{ 40590 } },
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <initializer_list>
#include <optional>
#include <variant>

class Language;
class QLocale;
class RegisterImage;

namespace Editors {

// How the text of a number box becomes a register value.
enum class Encoding {
    Integer,   // a decimal integer: optional sign, digits
    Tenths,    // a decimal number in the locale's notation, times 10, ties to even
    Rounded,   // a decimal number rounded to an integer (ties to even), not scaled
    Value,     // the box's number, rounded to an integer (the planner's day boxes)
    Split,     // a non-negative integer over two registers: low word at R, high word at R + 1
};

// Which register receives the value, decided at the moment of the write.
namespace Target {
struct FixedRegister {};
inline constexpr FixedRegister Fixed{};
// Register B while `selector` holds `selects` (the fan arrangement 40443 holding 1), else the
// declared register.
struct ByImage {
    int registerB;
    int selector = 40443;
    quint16 selects = 1;
};
// Register B on firmware with COMPATIBLE_24 while 40589 holds 1 (neutral-band regulation),
// else the declared register.
struct ByFirmwareOption {
    int registerB;
};
// A register worked out when the value is written (a planner day and slot); the declared
// register is not used.
struct Computed {
    std::function<int()> reg;
};
using Rule = std::variant<FixedRegister, ByImage, ByFirmwareOption, Computed>;
} // namespace Target

// A number box that only writes.
struct Plain {};
// After each write (accepted or refused), the named exhaust boxes show their supply value
// times the exhaust/supply ratio 40427, unless SF2I holds (then they edit registers of their own).
struct Linked {
    Linked(std::initializer_list<QString> names) : dependents(names) {}
    QStringList dependents;
};
// Acts only while SF2I holds. While it does not, the box is read-only and shows the supply
// register `supply` times the ratio 40427.
struct Gated {
    int supply;
};
using NumberRole = std::variant<Plain, Linked, Gated>;

// A number box. Minimum and maximum are in the box's own unit (°C for a tenths box); a box
// whose minimum is negative edits a signed register.
struct NumberField {
    QString name;
    int reg;
    Encoding encoding;
    double minimum;
    double maximum;
    int decimals;              // 0 or 1
    double step;               // the increment of the arrow keys
    Target::Rule target = Target::Fixed;
    NumberRole role = Plain{};
};

// Switches write 1 when on, 0 when off, to a whole register.
namespace Switch {
struct Plain {};
// The named controls are shown while the switch is on: before the write (even when it fails)...
struct DependentsFirst {
    DependentsFirst(std::initializer_list<QString> names) : dependents(names) {}
    QStringList dependents;
};
// ... or after it (not when it raised).
struct DependentsAfter {
    DependentsAfter(std::initializer_list<QString> names) : dependents(names) {}
    QStringList dependents;
};
// The screen's texts are applied again after the write (not when it raised).
struct Retranslate {};
// Switched on, it also writes 0 to a second register.
struct FollowUp {
    int reg;
};
using Rule = std::variant<Plain, DependentsFirst, DependentsAfter, Retranslate, FollowUp>;
} // namespace Switch

struct SwitchField {
    QString name;
    int reg;
    Switch::Rule rule = Switch::Plain{};
};

struct RegisterWrite {
    int reg;
    quint16 value;
    bool operator==(const RegisterWrite &o) const { return reg == o.reg && value == o.value; }
};

// A combo box with fixed items. By default item i writes i to `reg`; `codes` gives the value
// per item instead; `table` gives the writes of each item when one item writes several
// registers (they share one error block: when one raises, the rest are not attempted).
// An item outside the table writes nothing.
struct CodeCombo {
    QString name;
    int reg;
    QList<int> codes = {};
    QList<QList<RegisterWrite>> table = {};
    // Runs on every change of the selection, the operator's or the refresh's, after the write.
    std::function<void(int index)> dependents = {};
    // The item the refresh selects (-1: none). By default the first item whose writes the image
    // already holds.
    std::function<int(const RegisterImage &)> shown = {};
};

// A combo box filled at run time, every item carrying a tag. The refresh selects the item
// whose tag the register holds.
struct TagCombo {
    QString name;
    int reg;
    // The value an item writes; by default its tag.
    std::function<int(int tag)> value = {};
    // Runs on every change of the selection, the operator's or the refresh's, before the write.
    std::function<void(int tag)> dependents = {};
};

// Writes the image value of `source` to `target` before the command.
struct CopyThenStart {
    int source;
    int target;
};

// Writes 1 to `command` and then stays disabled until its page enables it again.
struct CommandButton {
    QString name;
    int command;
    std::optional<CopyThenStart> copy = std::nullopt;
    bool staysEnabled = false;
};

// A box whose value its page handles itself (the device port, the unit name, the register
// search): it follows the entry rule only, and with restoreOnExit gets its old text back when
// it is left empty.
struct TextEntry {
    QString name;
    bool restoreOnExit = false;
};

// ---- conversions between a number box's text and its register value ----

// Register values a number box accepts: its own range, in register units, within what its
// register (two registers for Split) can hold.
struct ValueRange {
    qint64 low = 0;
    qint64 high = 0;
};
ValueRange AcceptedValues(const NumberField &f);

struct Conversion {
    enum Status { Ok, NotANumber, OutOfRange };
    Status status = NotANumber;
    qint64 value = 0;          // the register value (Split: both words, high word above bit 15)
};
// The text of a box read by its encoding, in the locale's notation.
Conversion ConvertText(const NumberField &f, const QString &text, const QLocale &locale);

bool IsSigned(const NumberField &f);
// The register value (Split: both words) as the box shows it.
QString FormatValue(const NumberField &f, qint64 value, const QLocale &locale);
// The text one or more steps up (or down, negative) from `text`, kept within the box's range.
QString SteppedText(const NumberField &f, const QString &text, int steps, const QLocale &locale);

// The messages of a refused text, in the operator's language (texts 1001 and 1002).
// `subject` names the box: its label and register, "Airflow I [40428]".
QString NotANumberMessage(const Language &language, const QString &subject, const QString &text);
// A write refused because the registers its rule reads were not read from the unit yet.
QString NotReadMessage(const Language &language, const QString &subject);
// The registers a number box's target rule and role read before it writes.
QList<int> RuleRegisters(const NumberField &f);
// A write tried without a connection: nothing was written.
QString NotConnectedMessage(const Language &language, const QString &subject);
QString OutOfRangeMessage(const Language &language, const QString &subject, const QString &text, const QString &low,
                          const QString &high);

} // namespace Editors
