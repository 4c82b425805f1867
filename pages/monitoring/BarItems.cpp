/*
 * Moves new states into the QML-facing status bar and button objects, and dumps their current
 * state. Each show compares the whole next state with the stored one and returns on equality.
 * Otherwise it passes each field to Publish with that field's own change signal, so bindings
 * re-evaluate field by field. toMap returns the stored state as a variant map keyed by property
 * names.
 */
#include "pages/monitoring/BarItems.h"

void StatusBarView::show(const StatusBarState &n)
{
    // A single whole-struct comparison settles the common case where nothing changed.
    if (n == s)
        return;
    // Each field goes to Publish together with its stored copy and its own signal, in the order
    // the properties are declared.
    Publish(this, s.Label10, n.Label10, &StatusBarView::Label10Changed);
    Publish(this, s.Label11, n.Label11, &StatusBarView::Label11Changed);
    Publish(this, s.Label13, n.Label13, &StatusBarView::Label13Changed);
    Publish(this, s.LabelHeureWX, n.LabelHeureWX, &StatusBarView::LabelHeureWXChanged);
    Publish(this, s.colourAL, n.colourAL, &StatusBarView::colourALChanged);
    Publish(this, s.colourPa, n.colourPa, &StatusBarView::colourPaChanged);
    Publish(this, s.colourAF, n.colourAF, &StatusBarView::colourAFChanged);
    Publish(this, s.colourBP, n.colourBP, &StatusBarView::colourBPChanged);
    Publish(this, s.colourCom, n.colourCom, &StatusBarView::colourComChanged);
    Publish(this, s.AFVisible, n.AFVisible, &StatusBarView::AFVisibleChanged);
    Publish(this, s.BPVisible, n.BPVisible, &StatusBarView::BPVisibleChanged);
    Publish(this, s.visible, n.visible, &StatusBarView::visibleChanged);
}

QVariantMap StatusBarView::toMap() const
{
    // Keys match the Q_PROPERTY names, so a map reader and a QML binding see the same values.
    return QVariantMap{
        {QStringLiteral("Label10"), s.Label10},     {QStringLiteral("Label11"), s.Label11},
        {QStringLiteral("Label13"), s.Label13},     {QStringLiteral("LabelHeureWX"), s.LabelHeureWX},
        {QStringLiteral("colourAL"), s.colourAL},   {QStringLiteral("colourPa"), s.colourPa},
        {QStringLiteral("colourAF"), s.colourAF},   {QStringLiteral("colourBP"), s.colourBP},
        {QStringLiteral("colourCom"), s.colourCom}, {QStringLiteral("AFVisible"), s.AFVisible},
        {QStringLiteral("BPVisible"), s.BPVisible}, {QStringLiteral("visible"), s.visible},
    };
}

ActionButton::ActionButton(int number, bool sticky, QObject *parent)
    : QObject(parent), m_name(QStringLiteral("SpeedButton%1").arg(number)), m_number(number), m_sticky(sticky)
{
    setObjectName(m_name);
}

void ActionButton::show(const ActionButtonState &n)
{
    if (n == s)
        return;
    // The same pattern as the status bar: each field with its own signal.
    Publish(this, s.visible, n.visible, &ActionButton::visibleChanged);
    Publish(this, s.enabled, n.enabled, &ActionButton::enabledChanged);
    Publish(this, s.pressed, n.pressed, &ActionButton::pressedChanged);
    Publish(this, s.tint, n.tint, &ActionButton::tintChanged);
    Publish(this, s.picture, n.picture, &ActionButton::pictureChanged);
    Publish(this, s.text, n.text, &ActionButton::textChanged);
    Publish(this, s.fontSize, n.fontSize, &ActionButton::fontSizeChanged);
    Publish(this, s.accessibleName, n.accessibleName, &ActionButton::accessibleNameChanged);
}

QVariantMap ActionButton::toMap() const
{
    // Besides the changing state, the map carries the fixed name, number and sticky flag.
    return QVariantMap{
        {QStringLiteral("name"), m_name},         {QStringLiteral("number"), m_number},
        {QStringLiteral("visible"), s.visible},   {QStringLiteral("enabled"), s.enabled},
        {QStringLiteral("pressed"), s.pressed},   {QStringLiteral("sticky"), m_sticky},
        {QStringLiteral("tint"), s.tint},         {QStringLiteral("picture"), s.picture},
        {QStringLiteral("text"), s.text},         {QStringLiteral("fontSize"), s.fontSize},
        {QStringLiteral("accessibleName"), s.accessibleName},
    };
}
