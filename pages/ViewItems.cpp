/*
 * A ViewLabel holds one label state and, on show, publishes each changed field with that field's
 * own signal. ViewLabels builds one item per name once and then forwards a whole page view to
 * those items by name. toMap returns the same data as nested maps.
 */
#include "pages/ViewItems.h"

QString ViewLabel::align() const
{
    switch (s.align) {
    case ViewAlign::Center:
        return QStringLiteral("center");
    case ViewAlign::Trailing:
        return QStringLiteral("trailing");
    case ViewAlign::Leading:
        break;
    }
    return QStringLiteral("leading");
}

void ViewLabel::show(const ViewLabelState &n)
{
    // An equal state returns before any field is published, so an unchanged refresh emits nothing.
    if (n == s)
        return;
    // Each Publish stores its field before emitting, so a handler of textChanged still reads the
    // old values of the fields published after text.
    Publish(this, s.text, n.text, &ViewLabel::textChanged);
    Publish(this, s.visible, n.visible, &ViewLabel::visibleChanged);
    Publish(this, s.x, n.x, &ViewLabel::xChanged);
    Publish(this, s.y, n.y, &ViewLabel::yChanged);
    Publish(this, s.width, n.width, &ViewLabel::widthChanged);
    Publish(this, s.height, n.height, &ViewLabel::heightChanged);
    Publish(this, s.align, n.align, &ViewLabel::alignChanged);
    Publish(this, s.color, n.color, &ViewLabel::colorChanged);
    Publish(this, s.fontSize, n.fontSize, &ViewLabel::fontSizeChanged);
    Publish(this, s.bold, n.bold, &ViewLabel::boldChanged);
    Publish(this, s.stale, n.stale, &ViewLabel::staleChanged);
}

QVariantMap ViewLabel::toMap() const
{
    QVariantMap m{
        {QStringLiteral("text"), s.text},     {QStringLiteral("visible"), s.visible},
        {QStringLiteral("x"), s.x},           {QStringLiteral("y"), s.y},
        {QStringLiteral("width"), s.width},   {QStringLiteral("height"), s.height},
        {QStringLiteral("align"), align()},   {QStringLiteral("bold"), s.bold},
        {QStringLiteral("stale"), s.stale},
    };
    // Colour and font size are left out when they hold their defaults (empty colour, size 0), so
    // the key appears only when the label overrides them.
    if (!s.color.isEmpty())
        m.insert(QStringLiteral("color"), s.color);
    if (s.fontSize)
        m.insert(QStringLiteral("fontSize"), s.fontSize);
    return m;
}

ViewLabels::ViewLabels(const QMap<QString, ViewLabelState> &initial, QObject *owner)
{
    // A QMap iterates in key order, so names() lists the labels sorted by name; each item is a
    // child of owner and is deleted with it.
    for (auto it = initial.cbegin(); it != initial.cend(); ++it) {
        m_names.append(it.key());
        auto *item = new ViewLabel(it.value(), owner);
        item->setObjectName(it.key());
        m_items.insert(it.key(), item);
    }
}

void ViewLabels::show(const QMap<QString, ViewLabelState> &view)
{
    // A name this page lacks gives a null item and is skipped; labels absent from view keep their
    // state.
    for (auto it = view.cbegin(); it != view.cend(); ++it)
        if (ViewLabel *item = m_items.value(it.key()))
            item->show(it.value());
}

QVariantMap ViewLabels::toMap() const
{
    QVariantMap m;
    for (const QString &name : m_names)
        m.insert(name, m_items.value(name)->toMap());
    return m;
}
