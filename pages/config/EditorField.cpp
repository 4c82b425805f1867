/*
 * Holds one control's view-facing state, so the view can bind to it and send operator events back
 * to its host SettingEditors. Each setter stores a value and signals only on a real change. Each
 * event method forwards to the host under the control's name; the field itself decides nothing.
 */
#include "pages/config/EditorField.h"

#include "pages/config/SettingEditors.h"

// The host is also the QObject parent, so the field is deleted with it.
EditorField::EditorField(SettingEditors *host, const QString &name, const QString &kind, EditorLimits limits)
    : QObject(host), m_host(host), m_name(name), m_kind(kind), m_limits(limits)
{
}

void EditorField::setLabel(const QString &label)
{
    // Returning early on an equal value keeps poll-rate refreshes from re-evaluating the view's
    // bindings.
    if (label == m_label)
        return;
    m_label = label;
    emit labelChanged();
}

void EditorField::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

void EditorField::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    emit checkedChanged();
}

void EditorField::setCurrentIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit currentIndexChanged();
}

void EditorField::setItems(const QStringList &items)
{
    if (items == m_items)
        return;
    m_items = items;
    emit itemsChanged();
}

// Visible, enabled, readOnly and focused share stateChanged, so a change to any one makes the view
// reread all four.
void EditorField::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit stateChanged();
}

void EditorField::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit stateChanged();
}

void EditorField::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    emit stateChanged();
}

void EditorField::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    emit stateChanged();
}

void EditorField::enter(const QString &text)
{
    // The host finds the declared row by m_name and applies its rules.
    m_host->enter(m_name, text);
}

void EditorField::commit(const QString &text)
{
    m_host->commit(m_name, text);
}

void EditorField::exit(const QString &text)
{
    m_host->exit(m_name, text);
}

void EditorField::switched(bool checked)
{
    m_host->switched(m_name, checked);
}

void EditorField::activated(int index)
{
    m_host->activated(m_name, index);
}

void EditorField::clicked()
{
    m_host->clicked(m_name);
}

void EditorField::focusChanged(bool focused)
{
    // The view's focus event reaches only the host; m_focused changes only when setFocused is
    // called.
    m_host->setFocused(m_name, focused);
}

QString EditorField::stepped(const QString &text, int steps) const
{
    // The step is computed by the host, which holds the box's range and encoding.
    return m_host->stepped(m_name, text, steps);
}

void EditorField::setPending(bool pending)
{
    // Marks a write to the unit that has not finished yet.
    if (pending == m_pending)
        return;
    m_pending = pending;
    emit pendingChanged();
}
