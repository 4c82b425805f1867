#include "pages/config/ConfigModel.h"


using namespace BaseMode;
using namespace BaseFields;

ConfigModel::ConfigModel(const PageContext &context, QObject *parent)
    : QObject(parent), t(context), m_editors(context, this)
{
    DeclareModeSelector(
        m_editors, [this](int tag) { return ModeValue(tag, t.state()); }, [this](int tag) { ComboBoxModeShow(tag); });
    DeclareCaMain(m_editors);
    DeclareLsMain(m_editors, [this](int index) { applyLsRows(index); });
    DeclarePressureAlarm(m_editors, CaAlarm);
    DeclarePressureAlarm(m_editors, LsAlarm);
    DeclareTemperatures(m_editors, CaTemperatures);
    DeclareTemperatures(m_editors, LsTemperatures);
}

QVariantList ConfigModel::modeSubPages() const
{
    return {m_subPages.main, m_subPages.alarm, m_subPages.temperature};
}

QString ConfigModel::tr(int number) const
{
    return t.GetTrad(number);
}

QString ConfigModel::trQ(int ca, int tq) const
{
    return t.GetTradCATQ(ca, tq);
}

// Each key is published on its own: a value that changes re-evaluates the bindings of its key.
void ConfigModel::setText(const QString &key, const QString &text)
{
    if (m_texts.contains(key) && m_texts.value(key).toString() == text)
        return;
    m_texts.insert(key, text);
}

void ConfigModel::setShown(const QString &key, bool shown)
{
    if (m_shown.contains(key) && m_shown.value(key).toBool() == shown)
        return;
    m_shown.insert(key, shown);
}

namespace {
QVariantMap toMap(const QQmlPropertyMap &map)
{
    QVariantMap m;
    for (const QString &key : map.keys())
        m.insert(key, map.value(key));
    return m;
}
} // namespace

QVariantMap ConfigModel::texts() const
{
    return toMap(m_texts);
}

QVariantMap ConfigModel::shown() const
{
    return toMap(m_shown);
}

void ConfigModel::publish()
{
    // The poll refreshes five times a second; the views only hear of real changes.
    if (!m_dirty)
        return;
    m_dirty = false;
    emit changed();
}

// ---- the tab frame ----

void ConfigModel::refreshFrame()
{
    const ViewRules rules = RulesFor(t.view());
    const QVariantList tabs{rules.configBase, rules.configAdvanced, rules.configFactory};
    if (tabs != m_tabsVisible) {
        m_tabsVisible = tabs;
        m_dirty = true;
    }
    // A level that lost the tab in front goes back to Base.
    if (m_tab > 0 && !m_tabsVisible.value(m_tab).toBool()) {
        m_tab = 0;
        emit tabChanged();
    }
    const SubPages pages = ModeSubPages(t.view(), t.state());
    if (!(pages == m_subPages)) {
        m_subPages = pages;
        m_dirty = true;
    }
    setText(QStringLiteral("Tab0"), tr(19));
    setText(QStringLiteral("Tab1"), tr(20));
    setText(QStringLiteral("Tab2"), tr(21));
    setText(QStringLiteral("ModeLabel"), tr(92));
    m_editors.setLabel(ModeSelector, tr(92));
}

void ConfigModel::selectBaseTab()
{
    if (m_tab == 0)
        return;
    m_tab = 0;
    emit tabChanged();
}

void ConfigModel::TabControlConfigChange(int index)
{
    Guarded(t.messageBox, [&] {
        if (index < 0 || index > 2)
            return;
        if (index != m_tab) {
            m_tab = index;
            emit tabChanged();
        }
        m_watch.forget();
        if (t.refreshLevel)
            t.refreshLevel();
        // refreshFrame also decides the temperature sub-pages by COMFORT.
        refreshFrame();
        if (m_tab == 0) {
            m_editors.refresh(ModeSelector);
            if (const int tag = m_editors.currentTag(ModeSelector); tag >= 0)
                ComboBoxModeShow(tag);
        }
        // The Advanced and Factory tabs come with their own pages.
        publish();
    });
}

// ---- the mode selector ----

void ConfigModel::FillComboboxMode()
{
    try {
        QStringList texts;
        QList<int> tags;
        for (const ModeItem &item : ModeList(t.state())) {
            texts << item.text;
            tags << item.tag;
        }
        // An open list keeps its items and its selection; nothing here writes.
        m_editors.setItems(ModeSelector, texts, tags);
        m_editors.refresh(ModeSelector);
    } catch (const std::exception &) {
        m_editors.setCurrentIndex(ModeSelector, -1);
    }
}

void ConfigModel::ComboBoxModeShow(int tag)
{
    const Page page = PageOfTag(tag, t.state());
    if (page == NoPage)
        return;
    if (page != m_modePage) {
        m_modePage = page;
        m_dirty = true;
    }
    refreshModePage();
    publish();
}

void ConfigModel::refreshModePage()
{
    switch (m_modePage) {
    case OffPage:
        RefreshConfigOFF();
        break;
    case CaPage:
        RefreshConfigCA();
        break;
    case LsPage:
        RefreshConfigLS();
        break;
    default:
        break;   // the constant-pressure pages refresh themselves
    }
}

ConfigModel::Inputs ConfigModel::inputs() const
{
    return Inputs{t.state(), t.view(), t.language.index(), t.language.catalogue().isOpen(), m_tab, m_editors.revision()};
}

void ConfigModel::RefreshConfig()
{
    // Five times a second while the page is on screen; most find nothing new.
    const Inputs now = inputs();
    if (now == m_inputs && m_watch.unchanged(t.image))
        return;
    m_watch.record(t.image, [&] { refreshAll(); });
    // What the refresh itself changed (a combo filled, a tab moved) is part of its result.
    m_inputs = inputs();
}

void ConfigModel::refreshAll()
{
    refreshFrame();
    FillComboboxMode();
    // A mode value without an item leaves the last page in front, unrefreshed.
    if (m_tab == 0 && m_editors.currentTag(ModeSelector) >= 0) {
        const Page page = PageOfTag(m_editors.currentTag(ModeSelector), t.state());
        if (page != m_modePage) {
            m_modePage = page;
            m_dirty = true;
        }
        refreshModePage();
    }
    publish();
}

void ConfigModel::RefreshConfigOFF()
{
    setText(QStringLiteral("OFF.Text"), tr(122));
}
