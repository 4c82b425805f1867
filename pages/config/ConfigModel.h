#pragma once
// The Configuration page: its Base / Advanced / Factory tab frame, the operating-mode selector
// of the Base tab and the mode pages under it (OFF, CA (also TQ), LS; the constant-pressure
// pages come with their own model). One refresh per poll cycle rebuilds the mode list, selects
// the unit's mode and refreshes the page in front; nothing here writes except the setting
// editors, on the operator's own action.
#include "pages/config/BaseFields.h"
#include "pages/config/BaseModeRules.h"
#include "pages/config/SettingEditors.h"

#include "core/InputWatch.h"

#include <QObject>
#include <QVariantList>
#include <QQmlPropertyMap>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>


class ConfigModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The terminal owns the configuration page")
    Q_PROPERTY(SettingEditors *editors READ editors CONSTANT)
    // 0 Base, 1 Advanced, 2 Factory.
    Q_PROPERTY(int tabIndex READ tabIndex NOTIFY tabChanged)
    Q_PROPERTY(QVariantList tabsVisible READ tabsVisible NOTIFY changed)
    // BaseMode::Page of the mode page in front.
    Q_PROPERTY(int modePage READ modePage NOTIFY changed)
    // Captions and values of the labels that are no editors, by key ("CA1.Ratio", "LS2.Waiting"):
    // each key is a property with its own change signal.
    Q_PROPERTY(QQmlPropertyMap *texts READ textMap CONSTANT)
    // Whether such a label, row or panel is shown, by the same keys.
    Q_PROPERTY(QQmlPropertyMap *shown READ shownMap CONSTANT)
    // Main, pressure alarm, temperature setpoints: the sub-pages of the CA and LS pages.
    Q_PROPERTY(QVariantList modeSubPages READ modeSubPages NOTIFY changed)
    Q_PROPERTY(bool subPageDots READ subPageDots NOTIFY changed)

public:
    explicit ConfigModel(const PageContext &context, QObject *parent = nullptr);

    SettingEditors *editors() { return &m_editors; }
    int tabIndex() const { return m_tab; }
    QVariantList tabsVisible() const { return m_tabsVisible; }
    int modePage() const { return m_modePage; }
    QQmlPropertyMap *textMap() { return &m_texts; }
    QQmlPropertyMap *shownMap() { return &m_shown; }
    // The same as maps (tests and tools read them so).
    QVariantMap texts() const;
    QVariantMap shown() const;
    QVariantList modeSubPages() const;
    bool subPageDots() const { return m_subPages.dots; }

    // The poll cycle, the navigation and the refresh icon while Configuration is on screen.
    void RefreshConfig();
    // The operator switches tabs.
    Q_INVOKABLE void TabControlConfigChange(int index);
    // Entering the page, signing in: the Base tab, without the tab-change rule.
    void selectBaseTab();

signals:
    void changed();
    void tabChanged();

private:
    void FillComboboxMode();
    // The selector's dependents: the page of the chosen item comes to the front, repainted.
    void ComboBoxModeShow(int tag);
    void refreshModePage();
    void RefreshConfigOFF();
    void RefreshConfigCA();
    void RefreshConfigLS();
    void ShowOrHidePressureAlarm(const BaseFields::AlarmNames &n);
    void RefreshTemperatures(const BaseFields::TemperatureNames &n);
    void applyLsRows(int k3Index);
    void refreshFrame();
    void refreshAll();

    void setText(const QString &key, const QString &text);
    void setShown(const QString &key, bool shown);
    void publish();
    QString tr(int number) const;
    QString trQ(int ca, int tq) const;

    // What a refresh depends on besides the registers it reads.
    struct Inputs {
        DerivedState state;
        UserView view = UserView::Normal;
        int language = -1;
        bool catalogueOpen = false;
        int tab = -1;
        quint64 editors = 0;
        bool operator==(const Inputs &) const = default;
    };
    Inputs inputs() const;

    PageContext t;
    SettingEditors m_editors;
    Inputs m_inputs;
    InputWatch m_watch;
    int m_tab = 0;
    QVariantList m_tabsVisible{false, false, false};
    int m_modePage = BaseMode::OffPage;
    QQmlPropertyMap m_texts, m_shown;
    BaseMode::SubPages m_subPages;
    bool m_dirty = false;
};
