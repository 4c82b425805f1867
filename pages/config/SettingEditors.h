#pragma once
// The setting editors of one page: the page declares its controls as rows (EditorFields.h),
// the views report the operator's events by control name, and this one implementation turns
// them into register writes by the same rules for every control:
//
// - Writes are queued behind the exchange in flight; what follows a write (the image patch,
//   linked values, messages, the retry on leaving) happens when the unit answers.
// - Entry: entering a number box remembers its text in LastEditorText and empties it.
// - A number box writes when Return commits it, and on leaving when its text differs from
//   LastEditorText; an empty box writes nothing. After a write LastEditorText holds the text,
//   so the exit after a commit writes nothing more.
// - A write that raises shows "Problem with register [R]" and leaves LastEditorText as it was:
//   leaving the box tries once more. A refused write (false) is silent; the next poll brings
//   the unit's value back.
// - A text that does not convert, or a value outside the box's range or its register's, is
//   not written: the box shows the register's value again and the message box says why.
// - Switches, combo boxes and buttons write only on the operator's own action.
// - The page refresh sets a control only while it does not have the focus, and never writes.
// - When the connection closes, a value typed and not yet committed is dropped: the box is
//   left and shows its old text. A write tried without a connection says so, naming the field.
//
// Every entry point from the views is guarded: nothing raised reaches the event loop.
#include "pages/PageContext.h"
#include "pages/config/EditorField.h"
#include "pages/config/EditorFields.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <initializer_list>
#include <variant>


class SettingEditors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A page model owns its setting editors")
signals:
    // The last write sent has been answered.
    void writesSettled();

public:
    // The context's lastEditorText is the one LastEditorText of the main screen, shared by all
    // its pages.
    explicit SettingEditors(const PageContext &context, QObject *parent = nullptr);

    // Declaring the page's controls; a name declared twice keeps its first row.
    void add(const Editors::NumberField &f);
    void add(const Editors::SwitchField &f);
    void add(const Editors::CodeCombo &f);
    void add(const Editors::TagCombo &f);
    void add(const Editors::CommandButton &f);
    void add(const Editors::TextEntry &f);
    template <class Row>
    void add(std::initializer_list<Row> rows)
    {
        for (const Row &r : rows)
            add(r);
    }

    // Applies the screen texts again (switches with the Retranslate rule).
    std::function<void()> retranslate;

    // The view of a control; null (and a warning) for a name that was never declared.
    Q_INVOKABLE EditorField *field(const QString &name) const;
    QStringList names() const { return m_order; }

    // ---- the operator's events (views, tests) ----
    // A box received the focus, showing `text` (entry rule); other controls: focus only.
    Q_INVOKABLE void enter(const QString &name, const QString &text);
    // Return was pressed in a box holding `text`, which still has the focus.
    Q_INVOKABLE void commit(const QString &name, const QString &text);
    // A box lost the focus, holding `text`.
    Q_INVOKABLE void exit(const QString &name, const QString &text);
    // The operator toggled a switch / chose an item / pressed a button.
    Q_INVOKABLE void switched(const QString &name, bool checked);
    Q_INVOKABLE void activated(const QString &name, int index);
    Q_INVOKABLE void clicked(const QString &name);
    // A switch, combo box or button gained or lost the focus (boxes use enter and exit).
    Q_INVOKABLE void setFocused(const QString &name, bool focused);
    // Writes sent and not yet answered.
    int pendingWrites() const { return m_pendingWrites; }
    // Counts the operator's events, the answers to writes and lost connections: a page whose
    // inputs include it refreshes again after any of them.
    quint64 revision() const { return m_revision; }

    // The connection closed: the box being typed in lets go of its typing (see m_dropTyping).
    void connectionLost();
    // The arrow keys: `text` moved by whole steps within the box's range.
    Q_INVOKABLE QString stepped(const QString &name, const QString &text, int steps) const;

    // ---- the page refresh: a control that has the focus is left alone; nothing writes ----
    // Sets the control from the register image by its row: a number box shows its register
    // (a gated box its derived value while the gate is shut, and is read-only then), a switch
    // is on when its register is non-zero, a combo selects the item of the register's value.
    void refresh(const QString &name);
    void refreshAll();
    // Each returns false when the control had the focus and kept what it shows.
    bool setText(const QString &name, const QString &text);
    bool setChecked(const QString &name, bool checked);
    // A change of selection runs the combo's dependents.
    bool setCurrentIndex(const QString &name, int index);
    // Tag combos give the tag of every item. New items clear the selection; new texts for the
    // same items (another language) keep it.
    bool setItems(const QString &name, const QStringList &texts, const QList<int> &tags = {});
    // Shown, enabled, read-only and label follow the page whatever the focus.
    void setVisible(const QString &name, bool visible);
    void setEnabled(const QString &name, bool enabled);
    void setReadOnly(const QString &name, bool readOnly);
    void setLabel(const QString &name, const QString &label);

    QString text(const QString &name) const;
    bool checked(const QString &name) const;
    int currentIndex(const QString &name) const;
    int currentTag(const QString &name) const;     // -1 with no selection
    bool visible(const QString &name) const;
    bool enabled(const QString &name) const;
    bool readOnly(const QString &name) const;
    bool hasFocus(const QString &name) const;
    // The register a number box writes at this moment (its target rule now).
    int targetRegister(const QString &name) const;
    // What the refresh shows in a number box.
    QString shownText(const QString &name) const;

private:
    using Row = std::variant<Editors::NumberField, Editors::SwitchField, Editors::CodeCombo, Editors::TagCombo,
                             Editors::CommandButton, Editors::TextEntry>;
    struct Entry {
        Row row;
        EditorField *field = nullptr;
        QList<int> tags;
    };

    Entry *find(const QString &name);
    const Entry *find(const QString &name) const;
    void declare(const QString &name, Row row, const QString &kind, EditorLimits limits = {});
    void guarded(const std::function<void()> &handler);

    void numberEditor(Entry &e, const Editors::NumberField &f, bool focused);
    void refuse(Entry &e, const Editors::NumberField &f, int reg, const Editors::Conversion &c, const QString &text);
    // One write with the failure message for its register; false when it raised.
    // One write, queued behind the exchange in flight. `then(raised)` runs when it is over;
    // raised: it could not be made (the failure message was shown).
    void writeOrSay(const QString &name, int reg, qint64 value, std::function<void(bool raised)> then);
    void writeDone(const QString &name, const QString &text, const QString &before, bool raised,
                   const Editors::Linked *linked);
    void writeInOrder(const QString &name, const QList<Editors::RegisterWrite> &writes, int index);
    // True when connected; otherwise says "not connected", naming the field.
    bool connectedOrSay(const Entry &e, int reg);
    void recomputeLinked(const Editors::Linked &linked);
    void switchEditor(Entry &e, const Editors::SwitchField &f, bool on);
    void comboChosen(Entry &e, int index, bool byOperator);
    void buttonPressed(Entry &e, const Editors::CommandButton &f);
    void showDependents(const QStringList &names, bool on);

    bool gateOpen(const Editors::NumberField &f) const;
    int targetOf(const Editors::NumberField &f) const;
    QString shownText(const Editors::NumberField &f) const;
    QList<Editors::RegisterWrite> writesOf(const Entry &e, const Editors::CodeCombo &c, int index) const;
    int shownIndex(const Entry &e) const;
    QString subjectOf(const Entry &e, int reg) const;

    PageContext t;
    QString &m_last;
    // The box whose typing the lost connection dropped: leaving it writes nothing.
    QString m_dropTyping;
    // Boxes with a write on its way, and the text it carries.
    QHash<QString, QString> m_writing;
    // Boxes whose failed write is tried once more.
    QSet<QString> m_retryLeft;
    int m_pendingWrites = 0;
    quint64 m_revision = 0;
    QHash<QString, Entry> m_entries;
    QStringList m_order;
};
