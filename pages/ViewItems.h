#pragma once
// How page models publish to their QML views. A model computes a plain C++ view (structs of
// QString, int, bool) and hands it to the items below; each item compares field by field and
// emits the change signal of the one property that changed. A refresh that changes a label's
// text re-evaluates only the bindings of that text; a refresh that changes nothing emits nothing.
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The one way a model sets what its view shows: the value is stored and its signal emitted only
// when it differs from what is shown.
template <typename Owner, typename T>
inline bool Publish(Owner *owner, T &shown, const T &value, void (Owner::*notify)())
{
    if (shown == value)
        return false;
    shown = value;
    emit(owner->*notify)();
    return true;
}

enum class ViewAlign { Leading, Center, Trailing };

// A text of a page: what it says and where and how it is drawn.
struct ViewLabelState {
    QString text;
    bool visible = false;
    int x = 0, y = 0, width = 0, height = 0;
    ViewAlign align = ViewAlign::Leading;
    QString color;          // "#RRGGBB"; empty: the theme's text colour
    int fontSize = 0;       // 0: the page's size
    bool bold = false;
    bool stale = false;     // its register's block keeps failing: the value is getting old
    bool operator==(const ViewLabelState &) const = default;
};

class ViewLabel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)
    Q_PROPERTY(int x READ x NOTIFY xChanged)
    Q_PROPERTY(int y READ y NOTIFY yChanged)
    Q_PROPERTY(int width READ width NOTIFY widthChanged)
    Q_PROPERTY(int height READ height NOTIFY heightChanged)
    // "leading", "center" or "trailing"
    Q_PROPERTY(QString align READ align NOTIFY alignChanged)
    Q_PROPERTY(QString color READ color NOTIFY colorChanged)
    Q_PROPERTY(int fontSize READ fontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(bool bold READ bold NOTIFY boldChanged)
    Q_PROPERTY(bool stale READ stale NOTIFY staleChanged)
public:
    explicit ViewLabel(const ViewLabelState &state, QObject *parent = nullptr) : QObject(parent), s(state) {}

    QString text() const { return s.text; }
    bool visible() const { return s.visible; }
    int x() const { return s.x; }
    int y() const { return s.y; }
    int width() const { return s.width; }
    int height() const { return s.height; }
    QString align() const;
    QString color() const { return s.color; }
    int fontSize() const { return s.fontSize; }
    bool bold() const { return s.bold; }
    bool stale() const { return s.stale; }
    const ViewLabelState &state() const { return s; }

    void show(const ViewLabelState &next);
    // The label as a map of its properties (tests and tools read it so).
    QVariantMap toMap() const;

signals:
    void textChanged();
    void visibleChanged();
    void xChanged();
    void yChanged();
    void widthChanged();
    void heightChanged();
    void alignChanged();
    void colorChanged();
    void fontSizeChanged();
    void boldChanged();
    void staleChanged();

private:
    ViewLabelState s;
};

// The labels of a page by name, made once from the page's design; the view builds one item per
// name and binds it to label(name).
class ViewLabels {
public:
    ViewLabels(const QMap<QString, ViewLabelState> &initial, QObject *owner);

    const QStringList &names() const { return m_names; }
    ViewLabel *label(const QString &name) const { return m_items.value(name); }
    // Shows every label of `view` (names the page does not have are ignored).
    void show(const QMap<QString, ViewLabelState> &view);
    // Name -> the label's properties as a map.
    QVariantMap toMap() const;

private:
    QStringList m_names;
    QHash<QString, ViewLabel *> m_items;
};
