#include "pages/diagnostics/DiagnosticsModel.h"

namespace {
const char *const TabNames[DiagnosticsTabCount] = {"TabItemAlarm", "TabItemFlows", "TabItemTemp", "TabItemIO",
                                                   "TabItemRegisters"};

QMap<QString, ViewLabelState> initialLabels()
{
    QMap<QString, ViewLabelState> m;
    for (const char *name : TabNames)
        m.insert(QString::fromLatin1(name), ViewLabelState{});
    m.insert(QStringLiteral("ButtonResetAlarme"), ViewLabelState{});
    m.insert(QStringLiteral("LabelSearch"), ViewLabelState{});
    return m;
}
} // namespace

DiagnosticsModel::DiagnosticsModel(const PageContext &context, QObject *parent)
    : QObject(parent), t(context), m_labels(initialLabels(), this), m_flows(DiagnosticsRows::Flows, 3, this),
      m_temperatures(DiagnosticsRows::Temperatures, 2, this), m_inOut(DiagnosticsRows::InOut, 2, this),
      m_registers(this), m_manual(context, this)
{
    connect(&t.unit.alarmReset(), &AlarmReset::runningChanged, this, [this] {
        emit resetRunningChanged();
        // The list comes back from the unit once the reset is over.
        m_watch.forget();
    });
}

bool DiagnosticsModel::resetRunning() const
{
    return t.unit.alarmReset().running();
}

void DiagnosticsModel::RefreshDiagnostique()
{
    // The register table compares its 2000 rows itself and signals the rows that changed; out
    // of sight it waits, and catches up when its tab is selected.
    if (m_tab == int(DiagnosticsTab::Registers))
        m_registers.refresh(t.image);

    const Inputs inputs{t.state(), t.view(), t.language.index(), t.language.catalogue().isOpen(), resetRunning(),
                        m_tab};
    if (inputs == m_inputs && m_watch.unchanged(t.image))
        return;
    m_inputs = inputs;
    m_watch.record(t.image, [&] {
        const DiagnosticsTexts texts{[this](int n) { return t.GetTrad(n); },
                                     [this](int ca, int tq) { return t.GetTradCATQ(ca, tq); }, QLocale()};
        m_view = ComputeDiagnosticsView(t.image, t.state(), inputs.view, texts, m_viewShown ? &m_view : nullptr,
                                        DiagnosticsTab(m_tab));
        m_viewShown = true;
    });
    // The manual commands' captions follow the language (and the catalogue, opened after start).
    m_manual.applyTexts();

    QMap<QString, ViewLabelState> labels;
    for (int i = 0; i < DiagnosticsTabCount && i < m_view.tabs.size(); ++i) {
        ViewLabelState s;
        s.text = m_view.tabs[i].caption;
        s.visible = m_view.tabs[i].visible;
        labels.insert(QString::fromLatin1(TabNames[i]), s);
    }
    ViewLabelState reset;
    reset.text = m_view.resetButton;
    reset.visible = true;
    labels.insert(QStringLiteral("ButtonResetAlarme"), reset);
    ViewLabelState search;
    search.text = t.GetTrad(322);
    search.visible = true;
    labels.insert(QStringLiteral("LabelSearch"), search);
    m_labels.show(labels);

    // While the reset runs the list stays empty: the unit's alarms are read again after it.
    showAlarms(inputs.resetRunning ? AlarmList{AlarmListState::Read, {}} : m_view.alarms);
    m_flows.show(m_view.flows);
    m_temperatures.show(m_view.temperatures);
    m_inOut.show(m_view.inOut);

    // A level that lost the tab in front goes back to Alarms.
    if (m_tab < m_view.tabs.size() && !m_view.tabs[m_tab].visible)
        selectTab(0);
}

void DiagnosticsModel::showAlarms(const AlarmList &list)
{
    if (list == m_alarmList)
        return;
    m_alarmList = list;
    m_alarms.clear();
    for (const AlarmEntry &e : list.entries)
        // The entry's carriage return between the alarm's number and its text is a line break.
        m_alarms.append(QVariantMap{{QStringLiteral("text"), QString(e.text).replace(QLatin1Char('\r'), QLatin1Char('\n'))},
                                    {QStringLiteral("height"), e.height},
                                    {QStringLiteral("stale"), e.stale}});
    emit alarmsChanged();
}

void DiagnosticsModel::selectFirstTab()
{
    selectTab(0);
}

void DiagnosticsModel::selectTab(int index)
{
    if (index < 0 || index >= DiagnosticsTabCount || index == m_tab)
        return;
    if (index > 0 && index < m_view.tabs.size() && !m_view.tabs[index].visible)
        return;
    m_tab = index;
    emit tabChanged();
    // The grid of the new tab was not kept up to date while out of sight.
    RefreshDiagnostique();
}

void DiagnosticsModel::ButtonResetAlarmeClick()
{
    Guarded(t.messageBox, [this] {
        if (resetRunning() || !t.unit.connected())
            return;
        showAlarms(AlarmList{AlarmListState::Read, {}});
        t.unit.alarmReset().start();
    });
}

QString DiagnosticsModel::searchEntered(const QString &text)
{
    return SearchFieldEntered(text, t.lastEditorText);
}

int DiagnosticsModel::searchChanged(const QString &text)
{
    const RegisterSearch s = SearchRegister(text);
    if (!s.found)
        return -1;
    Publish(this, m_selectedRow, s.row, &DiagnosticsModel::selectedRowChanged);
    return s.row;
}
