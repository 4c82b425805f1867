#pragma once
// One declared control as its view sees it: what it shows (text, state, selection, items),
// whether it is shown, enabled and editable, and whether it has the focus. Only its
// SettingEditors changes it; the view hands the operator's events back through it.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class SettingEditors;

// A number box's range in its own unit, its decimals and the step of its arrow keys.
struct EditorLimits {
    double minimum = 0, maximum = 0;
    int decimals = 0;
    double step = 0;
};

class EditorField : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Declared by a page's setting editors")
    Q_PROPERTY(QString name READ name CONSTANT)
    // "number", "text", "switch", "combo" or "button".
    Q_PROPERTY(QString kind READ kind CONSTANT)
    // The row label: the accessible name of the control.
    Q_PROPERTY(QString label READ label NOTIFY labelChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool checked READ checked NOTIFY checkedChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(QStringList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(bool visible READ visible NOTIFY stateChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY stateChanged)
    Q_PROPERTY(bool readOnly READ readOnly NOTIFY stateChanged)
    Q_PROPERTY(bool focused READ focused NOTIFY stateChanged)
    // A write of this control is on its way to the unit.
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)
    // Number boxes: the range in the box's unit, its decimals and the step of the arrow keys.
    Q_PROPERTY(double minimum READ minimum CONSTANT)
    Q_PROPERTY(double maximum READ maximum CONSTANT)
    Q_PROPERTY(int decimals READ decimals CONSTANT)
    Q_PROPERTY(double step READ step CONSTANT)

public:
    EditorField(SettingEditors *host, const QString &name, const QString &kind, EditorLimits limits = {});

    QString name() const { return m_name; }
    QString kind() const { return m_kind; }
    QString label() const { return m_label; }
    QString text() const { return m_text; }
    bool checked() const { return m_checked; }
    int currentIndex() const { return m_index; }
    QStringList items() const { return m_items; }
    bool visible() const { return m_visible; }
    bool enabled() const { return m_enabled; }
    bool readOnly() const { return m_readOnly; }
    bool focused() const { return m_focused; }
    bool pending() const { return m_pending; }
    double minimum() const { return m_limits.minimum; }
    double maximum() const { return m_limits.maximum; }
    int decimals() const { return m_limits.decimals; }
    double step() const { return m_limits.step; }

    // Set by SettingEditors only; each tells the view when the value changed.
    void setLabel(const QString &label);
    void setText(const QString &text);
    void setChecked(bool checked);
    void setCurrentIndex(int index);
    void setItems(const QStringList &items);
    void setVisible(bool visible);
    void setEnabled(bool enabled);
    void setReadOnly(bool readOnly);
    void setFocused(bool focused);
    void setPending(bool pending);

    // The view's events, passed to SettingEditors under this control's name.
    Q_INVOKABLE void enter(const QString &text);
    Q_INVOKABLE void commit(const QString &text);
    Q_INVOKABLE void exit(const QString &text);
    Q_INVOKABLE void switched(bool checked);
    Q_INVOKABLE void activated(int index);
    Q_INVOKABLE void clicked();
    Q_INVOKABLE void focusChanged(bool focused);
    Q_INVOKABLE QString stepped(const QString &text, int steps) const;

signals:
    void labelChanged();
    void textChanged();
    void checkedChanged();
    void currentIndexChanged();
    void itemsChanged();
    void stateChanged();
    void pendingChanged();
    // The view should leave the box (its typing was dropped).
    void leaveRequested();

private:
    SettingEditors *m_host;
    QString m_name, m_kind, m_label, m_text;
    EditorLimits m_limits;
    bool m_checked = false;
    int m_index = -1;
    QStringList m_items;
    bool m_visible = true, m_enabled = true, m_readOnly = false, m_focused = false, m_pending = false;
};
