/*
 * Fills each setting editor's control from the register image and reads the controls back by name.
 * refresh looks an entry up by name and picks what to push from its row variant (NumberField,
 * SwitchField, CodeCombo or TagCombo). The value goes through setText, setChecked or
 * setCurrentIndex, each of which writes nothing and returns false while the control has the focus
 * or the name is unknown. refreshAll refreshes the entries in m_order's order. The other setters
 * and the readers pass straight to the control, falling back to empty text, false, -1 or 0 for
 * unknown names.
 */
#include "pages/config/SettingEditors.h"


// The page's side of the setting editors: what the refresh shows in each control, under the
// one rule that a control with the focus keeps what the operator has made of it.

using namespace Editors;

// ---- the page refresh ----

// The item of the register's value: the first item whose writes the image holds, unless the
// combo has a rule of its own; for tag combos the item carrying the register's value.
int SettingEditors::shownIndex(const Entry &e) const
{
    // A combo's own shown callback takes precedence over any matching of writes against the image.
    if (const auto *c = std::get_if<CodeCombo>(&e.row)) {
        if (c->shown)
            return c->shown(t.image);
        // The number of candidates comes from table, else codes, else the control's items; with an
        // empty table and three codes, items 0..2 are tried.
        const qsizetype count = !c->table.isEmpty() ? c->table.size()
                              : !c->codes.isEmpty() ? c->codes.size()
                                                    : e.field->items().size();
        for (int i = 0; i < count; ++i) {
            const QList<RegisterWrite> writes = writesOf(e, *c, i);
            // An item with no writes can never match; otherwise every one of its writes must equal
            // the image word, so writes {(r1,1),(r2,0)} match only if both words agree.
            bool held = !writes.isEmpty();
            for (const RegisterWrite &w : writes)
                held = held && t.image.word(w.reg) == w.value;
            // The first matching item wins, so when two items' writes hold at once the lower index
            // is shown.
            if (held)
                return i;
        }
        // No item matched: -1 clears the combo's selection.
        return -1;
    }
    if (const auto *c = std::get_if<TagCombo>(&e.row))
        return int(e.tags.lastIndexOf(t.image.word(c->reg)));
    return -1;
}

void SettingEditors::refresh(const QString &name)
{
    Entry *e = find(name);
    if (!e)
        return;
    if (const auto *f = std::get_if<NumberField>(&e->row)) {
        // The read-only state follows gateOpen even while the field has the focus; only the text
        // is held back by setText.
        if (std::holds_alternative<Gated>(f->role))
            e->field->setReadOnly(!gateOpen(*f));
        setText(name, shownText(*f));
    } else if (const auto *f = std::get_if<SwitchField>(&e->row)) {
        // Any nonzero word checks the switch, e.g. 2 shows as on.
        setChecked(name, t.image.word(f->reg) != 0);
        // The dependents follow what the switch shows, the operator's choice while it has the focus.
        if (const auto *d = std::get_if<Switch::DependentsFirst>(&f->rule))
            showDependents(d->dependents, e->field->checked());
        else if (const auto *d = std::get_if<Switch::DependentsAfter>(&f->rule))
            showDependents(d->dependents, e->field->checked());
    } else if (std::holds_alternative<CodeCombo>(e->row) || std::holds_alternative<TagCombo>(e->row)) {
        // The index goes through setCurrentIndex, so a focused combo keeps the operator's choice.
        setCurrentIndex(name, shownIndex(*e));
    }
}

void SettingEditors::refreshAll()
{
    // std::as_const keeps the range loop from detaching the shared Qt container.
    for (const QString &name : std::as_const(m_order))
        refresh(name);
}

bool SettingEditors::setText(const QString &name, const QString &text)
{
    Entry *e = find(name);
    // A false return tells the caller that the control was left as it was.
    if (!e || e->field->focused())
        return false;
    e->field->setText(text);
    return true;
}

bool SettingEditors::setChecked(const QString &name, bool checked)
{
    Entry *e = find(name);
    if (!e || e->field->focused())
        return false;
    e->field->setChecked(checked);
    return true;
}

bool SettingEditors::setCurrentIndex(const QString &name, int index)
{
    Entry *e = find(name);
    if (!e || e->field->focused())
        return false;
    // comboChosen runs only on a real change, so refreshing with the index already shown triggers
    // nothing.
    if (index != e->field->currentIndex())
        comboChosen(*e, index, false);
    return true;
}

bool SettingEditors::setItems(const QString &name, const QStringList &texts, const QList<int> &tags)
{
    Entry *e = find(name);
    if (!e || e->field->focused())
        return false;
    // Identical texts and tags change nothing, and the selection stays.
    if (texts == e->field->items() && tags == e->tags)
        return true;
    // Other items lose the selection; the same items in another language keep it.
    if (tags != e->tags || texts.size() != e->field->items().size())
        e->field->setCurrentIndex(-1);
    e->tags = tags;
    e->field->setItems(texts);
    return true;
}

void SettingEditors::setVisible(const QString &name, bool visible)
{
    // Unlike the value setters, this and the next three apply while the control has the focus; an
    // unknown name is ignored.
    if (Entry *e = find(name))
        e->field->setVisible(visible);
}

void SettingEditors::setEnabled(const QString &name, bool enabled)
{
    if (Entry *e = find(name))
        e->field->setEnabled(enabled);
}

void SettingEditors::setReadOnly(const QString &name, bool readOnly)
{
    if (Entry *e = find(name))
        e->field->setReadOnly(readOnly);
}

void SettingEditors::setLabel(const QString &name, const QString &label)
{
    if (Entry *e = find(name))
        e->field->setLabel(label);
}

// ---- reading back ----

QString SettingEditors::text(const QString &name) const
{
    const Entry *e = find(name);
    // An unknown name reads as an empty string.
    return e ? e->field->text() : QString();
}

bool SettingEditors::checked(const QString &name) const
{
    const Entry *e = find(name);
    return e && e->field->checked();
}

int SettingEditors::currentIndex(const QString &name) const
{
    const Entry *e = find(name);
    return e ? e->field->currentIndex() : -1;
}

int SettingEditors::currentTag(const QString &name) const
{
    const Entry *e = find(name);
    if (!e)
        return -1;
    const int i = e->field->currentIndex();
    // Both a cleared selection and an index beyond the tags list read as -1, e.g. index 2 with
    // only two tags.
    return i >= 0 && i < e->tags.size() ? e->tags.at(i) : -1;
}

bool SettingEditors::visible(const QString &name) const
{
    const Entry *e = find(name);
    return e && e->field->visible();
}

bool SettingEditors::enabled(const QString &name) const
{
    const Entry *e = find(name);
    return e && e->field->enabled();
}

bool SettingEditors::readOnly(const QString &name) const
{
    const Entry *e = find(name);
    return e && e->field->readOnly();
}

bool SettingEditors::hasFocus(const QString &name) const
{
    const Entry *e = find(name);
    return e && e->field->focused();
}

int SettingEditors::targetRegister(const QString &name) const
{
    const Entry *e = find(name);
    const auto *f = e ? std::get_if<NumberField>(&e->row) : nullptr;
    // 0 when the name is unknown or the entry is not a number field.
    return f ? targetOf(*f) : 0;
}

QString SettingEditors::shownText(const QString &name) const
{
    const Entry *e = find(name);
    const auto *f = e ? std::get_if<NumberField>(&e->row) : nullptr;
    // Empty when the name is unknown or the entry is not a number field.
    return f ? shownText(*f) : QString();
}
