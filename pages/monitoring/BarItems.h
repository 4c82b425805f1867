/*
 * Declares plain value structs for the status bar and for one quick-command button, and the
 * QObject views that expose them to QML property by property. A caller builds a whole state and
 * hands it to show. Getters and bindings only ever see the copy stored by the last show. The
 * defaulted == on each state struct is what show uses to skip unchanged states.
 */
#pragma once
// What the status bar and each quick-command button show, as the QML views bind to them: every
// property with its own change signal (the clock ticking re-evaluates the clock's binding only).
#include "pages/ViewItems.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

struct StatusBarState {
    QString Label10, Label11, Label13, LabelHeureWX;   // heading, control source, type code, clock
    QString colourAL, colourPa, colourAF, colourBP, colourCom;   // "#RRGGBB"
    // Both indicators start visible, which is what a view shows before its first show.
    bool AFVisible = true, BPVisible = true;
    bool visible = false;   // the contents show from the first poll cycle on
    bool operator==(const StatusBarState &) const = default;
};

// QML_ANONYMOUS lets QML use the type's properties without being able to create it by name.
class StatusBarView : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString Label10 READ Label10 NOTIFY Label10Changed)
    Q_PROPERTY(QString Label11 READ Label11 NOTIFY Label11Changed)
    Q_PROPERTY(QString Label13 READ Label13 NOTIFY Label13Changed)
    Q_PROPERTY(QString LabelHeureWX READ LabelHeureWX NOTIFY LabelHeureWXChanged)
    Q_PROPERTY(QString colourAL READ colourAL NOTIFY colourALChanged)
    Q_PROPERTY(QString colourPa READ colourPa NOTIFY colourPaChanged)
    Q_PROPERTY(QString colourAF READ colourAF NOTIFY colourAFChanged)
    Q_PROPERTY(QString colourBP READ colourBP NOTIFY colourBPChanged)
    Q_PROPERTY(QString colourCom READ colourCom NOTIFY colourComChanged)
    Q_PROPERTY(bool AFVisible READ AFVisible NOTIFY AFVisibleChanged)
    Q_PROPERTY(bool BPVisible READ BPVisible NOTIFY BPVisibleChanged)
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)
public:
    using QObject::QObject;
    QString Label10() const { return s.Label10; }
    QString Label11() const { return s.Label11; }
    QString Label13() const { return s.Label13; }
    QString LabelHeureWX() const { return s.LabelHeureWX; }
    QString colourAL() const { return s.colourAL; }
    QString colourPa() const { return s.colourPa; }
    QString colourAF() const { return s.colourAF; }
    QString colourBP() const { return s.colourBP; }
    QString colourCom() const { return s.colourCom; }
    bool AFVisible() const { return s.AFVisible; }
    bool BPVisible() const { return s.BPVisible; }
    bool visible() const { return s.visible; }

    // Replaces the stored state and emits the signal of each property that changed.
    void show(const StatusBarState &next);
    QVariantMap toMap() const;

signals:
    void Label10Changed();
    void Label11Changed();
    void Label13Changed();
    void LabelHeureWXChanged();
    void colourALChanged();
    void colourPaChanged();
    void colourAFChanged();
    void colourBPChanged();
    void colourComChanged();
    void AFVisibleChanged();
    void BPVisibleChanged();
    void visibleChanged();

private:
    // The last state shown. It starts at a default StatusBarState, so a first show equal to the
    // defaults emits nothing.
    StatusBarState s;
};

struct ActionButtonState {
    // A new button starts visible but disabled and unpressed until the first refresh.
    bool visible = true, enabled = false, pressed = false;
    QString tint;            // "#RRGGBB": the frame and background tint
    QString picture;         // icon base name, "" for none
    QString text;
    int fontSize = 0;        // 0: the theme's
    QString accessibleName;
    bool operator==(const ActionButtonState &) const = default;
};

// One quick-command button. Its name, number and sticky flag are fixed at construction, and
// everything else comes from the ActionButtonState passed to show.
class ActionButton : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString name READ name CONSTANT)       // "SpeedButtonN"
    Q_PROPERTY(int number READ number CONSTANT)       // N of SpeedButtonN
    Q_PROPERTY(bool sticky READ sticky CONSTANT)
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(bool pressed READ pressed NOTIFY pressedChanged)
    Q_PROPERTY(QString tint READ tint NOTIFY tintChanged)
    Q_PROPERTY(QString picture READ picture NOTIFY pictureChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(int fontSize READ fontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY accessibleNameChanged)
public:
    // Owned by parent through QObject parenting.
    ActionButton(int number, bool sticky, QObject *parent);
    QString name() const { return m_name; }
    int number() const { return m_number; }
    bool sticky() const { return m_sticky; }
    bool visible() const { return s.visible; }
    bool enabled() const { return s.enabled; }
    bool pressed() const { return s.pressed; }
    QString tint() const { return s.tint; }
    QString picture() const { return s.picture; }
    QString text() const { return s.text; }
    int fontSize() const { return s.fontSize; }
    QString accessibleName() const { return s.accessibleName; }

    void show(const ActionButtonState &next);
    QVariantMap toMap() const;

signals:
    void visibleChanged();
    void enabledChanged();
    void pressedChanged();
    void tintChanged();
    void pictureChanged();
    void textChanged();
    void fontSizeChanged();
    void accessibleNameChanged();

private:
    // Kept outside ActionButtonState, so show can never change these three.
    QString m_name;
    int m_number;
    bool m_sticky;
    ActionButtonState s;
};
