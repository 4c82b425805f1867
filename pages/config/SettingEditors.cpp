#include "pages/config/SettingEditors.h"

#include "core/Conversions.h"
#include "core/RegisterWriter.h"

#include <QJSEngine>
#include <QLocale>
#include <QtDebug>

using namespace Editors;

namespace {
constexpr int RatioRegister = 40427;         // exhaust/supply airflow ratio, %
constexpr int NeutralBandRegister = 40589;   // neutral-band regulation chosen (COMPATIBLE_24 firmware)

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

QString registerSuffix(int reg)
{
    return QStringLiteral(" [%1]").arg(reg);
}
} // namespace

SettingEditors::SettingEditors(const PageContext &context, QObject *parent)
    : QObject(parent), t(context), m_last(context.lastEditorText)
{
    connect(&t.unit, &UnitSession::connectionLost, this, &SettingEditors::connectionLost);
}

void SettingEditors::connectionLost()
{
    // What the operator was typing was meant for the unit that went away: it is dropped, not
    // written to whatever unit is connected when the box is finally left.
    ++m_revision;
    for (const QString &name : std::as_const(m_order)) {
        Entry &e = m_entries[name];
        if (!e.field->focused() || !std::holds_alternative<NumberField>(e.row))
            continue;
        m_dropTyping = name;
        emit e.field->leaveRequested();
    }
}

// ---- declaring ----

void SettingEditors::declare(const QString &name, Row row, const QString &kind, EditorLimits limits)
{
    if (m_entries.contains(name)) {
        qWarning("setting editors: %s declared twice", qPrintable(name));
        return;
    }
    auto *field = new EditorField(this, name, kind, limits);
    // The views receive it from an invokable: it must stay ours, not the JavaScript heap's.
    QJSEngine::setObjectOwnership(field, QJSEngine::CppOwnership);
    m_entries.insert(name, Entry{std::move(row), field, {}});
    m_order.append(name);
}

void SettingEditors::add(const NumberField &f)
{
    declare(f.name, f, QStringLiteral("number"), {f.minimum, f.maximum, f.decimals, f.step});
}

void SettingEditors::add(const SwitchField &f)
{
    declare(f.name, f, QStringLiteral("switch"));
}

void SettingEditors::add(const CodeCombo &f)
{
    declare(f.name, f, QStringLiteral("combo"));
}

void SettingEditors::add(const TagCombo &f)
{
    declare(f.name, f, QStringLiteral("combo"));
}

void SettingEditors::add(const CommandButton &f)
{
    declare(f.name, f, QStringLiteral("button"));
}

void SettingEditors::add(const TextEntry &f)
{
    declare(f.name, f, QStringLiteral("text"));
}

SettingEditors::Entry *SettingEditors::find(const QString &name)
{
    auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : &it.value();
}

const SettingEditors::Entry *SettingEditors::find(const QString &name) const
{
    auto it = m_entries.constFind(name);
    return it == m_entries.cend() ? nullptr : &it.value();
}

EditorField *SettingEditors::field(const QString &name) const
{
    const Entry *e = find(name);
    if (!e) {
        qWarning("setting editors: no control named %s", qPrintable(name));
        return nullptr;
    }
    return e->field;
}

void SettingEditors::guarded(const std::function<void()> &handler)
{
    ++m_revision;
    Guarded(t.messageBox, handler);
}

// ---- the operator's events ----

void SettingEditors::enter(const QString &name, const QString &text)
{
    guarded([&] {
        Entry *e = find(name);
        if (!e)
            return;
        e->field->setFocused(true);
        if (name == m_dropTyping)
            m_dropTyping.clear();
        if (!std::holds_alternative<NumberField>(e->row) && !std::holds_alternative<TextEntry>(e->row))
            return;
        // The operator types a fresh value into an empty box; its old text is remembered.
        m_last = text;
        e->field->setText(text);
        e->field->setText(QString());
    });
}

void SettingEditors::commit(const QString &name, const QString &text)
{
    guarded([&] {
        Entry *e = find(name);
        if (!e)
            return;
        if (name == m_dropTyping)
            return;
        e->field->setText(text);
        if (const auto *f = std::get_if<NumberField>(&e->row))
            numberEditor(*e, *f, true);
    });
}

void SettingEditors::exit(const QString &name, const QString &text)
{
    guarded([&] {
        Entry *e = find(name);
        if (!e)
            return;
        e->field->setFocused(false);
        if (name == m_dropTyping) {
            m_dropTyping.clear();
            e->field->setText(m_last);
            return;
        }
        e->field->setText(text);
        if (const auto *f = std::get_if<NumberField>(&e->row))
            numberEditor(*e, *f, false);
        else if (const auto *f = std::get_if<TextEntry>(&e->row); f && f->restoreOnExit && text.isEmpty())
            e->field->setText(m_last);
    });
}

void SettingEditors::switched(const QString &name, bool on)
{
    guarded([&] {
        Entry *e = find(name);
        const auto *f = e ? std::get_if<SwitchField>(&e->row) : nullptr;
        // A switch that already shows this state is no change (as an item chosen again).
        if (f && on != e->field->checked())
            switchEditor(*e, *f, on);
    });
}

void SettingEditors::activated(const QString &name, int index)
{
    guarded([&] {
        Entry *e = find(name);
        // Choosing the item already selected is no change.
        if (e && index != e->field->currentIndex())
            comboChosen(*e, index, true);
    });
}

void SettingEditors::clicked(const QString &name)
{
    guarded([&] {
        Entry *e = find(name);
        if (const auto *f = e ? std::get_if<CommandButton>(&e->row) : nullptr)
            buttonPressed(*e, *f);
    });
}

void SettingEditors::setFocused(const QString &name, bool focused)
{
    ++m_revision;
    if (Entry *e = find(name))
        e->field->setFocused(focused);
}

QString SettingEditors::stepped(const QString &name, const QString &text, int steps) const
{
    const Entry *e = find(name);
    const auto *f = e ? std::get_if<NumberField>(&e->row) : nullptr;
    if (!f)
        return text;
    // Entering emptied the box: the steps start from what it showed then, not from the minimum.
    const QString from = text.trimmed().isEmpty() && e->field->focused() ? m_last : text;
    return SteppedText(*f, from, steps, QLocale());
}

// ---- number boxes ----

void SettingEditors::numberEditor(Entry &e, const NumberField &f, bool focused)
{
    if (!gateOpen(f))
        return;
    const QString text = e.field->text();
    if (text.isEmpty())
        return;
    const QString name = e.field->name();
    // Left with the text it was entered with, or that was just written: nothing to do. A text
    // whose write is still on its way is not sent twice.
    if (!focused && text == m_last)
        return;
    if (m_writing.value(name) == text)
        return;
    const int reg = targetOf(f);
    const Conversion c = ConvertText(f, text, QLocale());
    if (c.status != Conversion::Ok) {
        refuse(e, f, reg, c, text);
        return;
    }
    // The rule that picks the register (or whether the box writes at all) reads registers of
    // the unit: while those are unknown the write could land in the wrong place.
    if (t.unit.connected() && !t.image.allKnownOf(RuleRegisters(f))) {
        const QString restored = shownText(f);
        e.field->setText(restored);
        m_last = restored;
        t.ShowPopupMsg(NotReadMessage(t.language, subjectOf(e, reg)));
        return;
    }
    // Leaving the box now writes nothing more; a write that cannot be made gives the old text
    // back (see writeFailed), so that leaving tries once more.
    const QString before = m_last;
    m_last = text;
    m_writing.insert(name, text);
    e.field->setPending(true);
    if (f.encoding == Encoding::Split) {
        // Two writes, each with its own failure message; a failed low word does not stop the high.
        auto failed = std::make_shared<bool>(false);
        writeOrSay(name, reg, c.value & 0xFFFF, [failed](bool raised) { *failed = *failed || raised; });
        writeOrSay(name, reg + 1, (c.value >> 16) & 0xFFFF, [this, name, text, before, failed](bool raised) {
            writeDone(name, text, before, *failed || raised, nullptr);
        });
        return;
    }
    // Whatever the unit answered, unless the write could not be made: the image holds the value
    // or still the old one, which the next poll confirms.
    const Linked *linked = std::get_if<Linked>(&f.role);
    const std::optional<Linked> link = linked ? std::optional<Linked>(*linked) : std::nullopt;
    writeOrSay(name, reg, c.value, [this, name, text, before, link](bool raised) {
        writeDone(name, text, before, raised, link ? &*link : nullptr);
    });
}

void SettingEditors::writeDone(const QString &name, const QString &text, const QString &before, bool raised,
                               const Linked *linked)
{
    Entry *e = find(name);
    if (m_writing.value(name) == text)
        m_writing.remove(name);
    if (e && !m_writing.contains(name))
        e->field->setPending(false);
    if (!raised) {
        m_retryLeft.remove(name);
        if (linked)
            recomputeLinked(*linked);
        return;
    }
    // The write could not be made: it is tried once more when the box is left (now, if it was
    // left while the write was on its way).
    if (m_last == text)
        m_last = before;
    if (m_retryLeft.contains(name)) {
        m_retryLeft.remove(name);
        return;
    }
    m_retryLeft.insert(name);
    if (e && !e->field->focused() && e->field->text() == text)
        numberEditor(*e, std::get<NumberField>(e->row), false);
}
void SettingEditors::refuse(Entry &e, const NumberField &f, int reg, const Conversion &c, const QString &text)
{
    // Writing such a text as 0 could stop the fans: the box takes the register's value back, and
    // leaving it then writes nothing.
    const QString restored = shownText(f);
    e.field->setText(restored);
    m_last = restored;
    const QLocale locale;
    const QString subject = subjectOf(e, reg);
    if (c.status == Conversion::NotANumber) {
        t.ShowPopupMsg(NotANumberMessage(t.language, subject, text));
    } else {
        const ValueRange r = AcceptedValues(f);
        t.ShowPopupMsg(OutOfRangeMessage(t.language, subject, text, FormatValue(f, r.low, locale),
                                         FormatValue(f, r.high, locale)));
    }
}

QString SettingEditors::subjectOf(const Entry &e, int reg) const
{
    const QString label = e.field->label().trimmed();
    return (label.isEmpty() ? t.GetTrad(1013) : label) + registerSuffix(reg);
}

void SettingEditors::writeOrSay(const QString &name, int reg, qint64 value, std::function<void(bool raised)> then)
{
    const Entry *e = find(name);
    if (!e || !connectedOrSay(*e, reg)) {
        if (then)
            then(true);
        return;
    }
    ++m_pendingWrites;
    // The low 16 bits travel: a negative value of a signed register in two's complement.
    t.unit.write(reg, qint16(quint16(value & 0xFFFF)),
                        [this, reg, then = std::move(then)](const ModbusResult &r) {
                            --m_pendingWrites;
                            ++m_revision;
                            const bool raised = r.unreachable();
                            // A write dropped because the operator closed the connection is no
                            // problem to report.
                            if (raised && r.status != ModbusResult::Dropped)
                                t.ShowRegisterProblem(registerSuffix(reg));
                            if (then)
                                then(raised);
                            if (m_pendingWrites == 0)
                                emit writesSettled();
                        });
}
bool SettingEditors::connectedOrSay(const Entry &e, int reg)
{
    if (t.unit.connected())
        return true;
    // Without a connection nothing is tried: the operator learns that, and which field was not
    // written, rather than of a problem with a register.
    t.ShowPopupMsg(NotConnectedMessage(t.language, subjectOf(e, reg)));
    return false;
}

void SettingEditors::recomputeLinked(const Linked &linked)
{
    // With SF2I the exhaust boxes are editors of their own.
    if (t.state().SF2I)
        return;
    for (const QString &name : linked.dependents) {
        Entry *d = find(name);
        const auto *f = d ? std::get_if<NumberField>(&d->row) : nullptr;
        if (!f || !std::holds_alternative<Gated>(f->role)) {
            qWarning("setting editors: %s is linked but not a gated box", qPrintable(name));
            continue;
        }
        setText(name, shownText(*f));
    }
}

bool SettingEditors::gateOpen(const NumberField &f) const
{
    return !std::holds_alternative<Gated>(f.role) || t.state().SF2I;
}

int SettingEditors::targetOf(const NumberField &f) const
{
    return std::visit(
        Overloaded{
            [&](const Target::FixedRegister &) { return f.reg; },
            [&](const Target::ByImage &b) { return t.image.word(b.selector) == b.selects ? b.registerB : f.reg; },
            [&](const Target::ByFirmwareOption &o) {
                return t.state().COMPATIBLE_24 && t.image.word(NeutralBandRegister) == 1 ? o.registerB : f.reg;
            },
            [&](const Target::Computed &c) { return c.reg ? c.reg() : f.reg; },
        },
        f.target);
}

QString SettingEditors::shownText(const NumberField &f) const
{
    // A value not read from this unit is shown as unknown, never as 0.
    static const QString Unknown = QStringLiteral("–");
    if (!gateOpen(f)) {
        const int supply = std::get<Gated>(f.role).supply;
        if (!t.image.allKnown({supply, RatioRegister}))
            return Unknown;
        return QString::number(RoundHalfEven(double(t.image.word(supply)) * t.image.word(RatioRegister) * 0.01));
    }
    const int reg = targetOf(f);
    if (!t.image.known(reg) || (f.encoding == Encoding::Split && !t.image.known(reg + 1)))
        return Unknown;
    qint64 value = t.image.word(reg);
    if (f.encoding == Encoding::Split)
        value = qint64(quint32(t.image.long32(reg)));
    else if (IsSigned(f))
        value = t.image.signedWord(reg);
    return FormatValue(f, value, QLocale());
}

// ---- switches ----

void SettingEditors::switchEditor(Entry &e, const SwitchField &f, bool on)
{
    e.field->setChecked(on);
    if (const auto *d = std::get_if<Switch::DependentsFirst>(&f.rule))
        showDependents(d->dependents, on);
    const QString name = e.field->name();
    const SwitchField row = f;
    e.field->setPending(true);
    writeOrSay(name, f.reg, on ? 1 : 0, [this, name, row, on](bool raised) {
        Entry *e = find(name);
        if (e)
            e->field->setPending(false);
        if (raised)
            return;
        // Accepted or refused alike: the next poll tells which.
        if (const auto *d = std::get_if<Switch::DependentsAfter>(&row.rule))
            showDependents(d->dependents, on);
        if (std::holds_alternative<Switch::Retranslate>(row.rule) && retranslate)
            retranslate();
        if (const auto *fu = std::get_if<Switch::FollowUp>(&row.rule); fu && on)
            writeOrSay(name, fu->reg, 0, {});
    });
}
void SettingEditors::writeInOrder(const QString &name, const QList<RegisterWrite> &writes, int index)
{
    // One after the other; when one cannot be made, the writes after it are not attempted.
    const RegisterWrite w = writes.at(index);
    writeOrSay(name, w.reg, qint16(w.value), [this, name, writes, index](bool raised) {
        if (!raised && index + 1 < writes.size())
            writeInOrder(name, writes, index + 1);
    });
}

void SettingEditors::showDependents(const QStringList &names, bool on)
{
    for (const QString &name : names)
        setVisible(name, on);
}

// ---- combo boxes ----

QList<RegisterWrite> SettingEditors::writesOf(const Entry &e, const CodeCombo &c, int index) const
{
    if (!c.table.isEmpty())
        return index >= 0 && index < c.table.size() ? c.table.at(index) : QList<RegisterWrite>{};
    if (!c.codes.isEmpty())
        return index >= 0 && index < c.codes.size() ? QList<RegisterWrite>{{c.reg, quint16(c.codes.at(index))}}
                                                    : QList<RegisterWrite>{};
    return index >= 0 && index < e.field->items().size() ? QList<RegisterWrite>{{c.reg, quint16(index)}}
                                                         : QList<RegisterWrite>{};
}

void SettingEditors::comboChosen(Entry &e, int index, bool byOperator)
{
    e.field->setCurrentIndex(index);
    if (const auto *c = std::get_if<CodeCombo>(&e.row)) {
        if (byOperator) {
            // One error block: when a write raises, the writes after it are not attempted.
            int reg = c->reg;
            const QList<RegisterWrite> writes = writesOf(e, *c, index);
            if (!writes.isEmpty())
                writeInOrder(e.field->name(), writes, 0);
        }
        if (c->dependents)
            c->dependents(index);
    } else if (const auto *c = std::get_if<TagCombo>(&e.row)) {
        if (index < 0 || index >= e.tags.size())
            return;
        const int tag = e.tags.at(index);
        if (c->dependents)
            c->dependents(tag);
        if (byOperator)
            writeOrSay(e.field->name(), c->reg, c->value ? c->value(tag) : tag, {});
    }
}

// ---- command buttons ----

void SettingEditors::buttonPressed(Entry &e, const CommandButton &f)
{
    if (!e.field->enabled() || e.field->pending())
        return;
    const bool disable = !f.staysEnabled;
    const QString name = e.field->name();
    // Disabled whatever the unit answered; a write that could not be made leaves it enabled.
    const auto written = [this, name, disable](bool raised) {
        Entry *e = find(name);
        if (e && !raised && disable)
            e->field->setEnabled(false);
    };
    e.field->setPending(true);
    if (f.copy)
        writeOrSay(name, f.copy->target, t.image.word(f.copy->source), written);
    writeOrSay(name, f.command, 1, [this, name, written](bool raised) {
        if (Entry *e = find(name))
            e->field->setPending(false);
        written(raised);
    });
}