/*
 * Fills the CA (also TQ) and LS mode pages and their shared pressure-alarm and temperature
 * sub-pages. Each refresh reads the derived state once and sends captions and visibility to the
 * texts and shown keys through setText and setShown, which skip unchanged values. It then sets
 * editor labels and visibility and asks each declared editor to reload. RefreshConfigCA and
 * RefreshConfigLS end by calling ShowOrHidePressureAlarm and RefreshTemperatures with their own
 * page's name set, so one pair of methods serves both pages under different key prefixes.
 */
#include "pages/config/ConfigModel.h"


// The refresh of the CA (also TQ) and LS pages and of their pressure-alarm and
// temperature-setpoint sub-pages. Labels that are no editors go to texts / shown; editors are
// set through the setting editors, which leave a control with the focus alone.

using namespace BaseMode;
using namespace BaseFields;

namespace {
// Joins a row label to its column name, as in "label supply".
const QString Space = QStringLiteral(" ");
// Indexed by row 0 to 2, in step with the keys CA1.Row1 to CA1.Row3.
const char *const RowSuffixes[3] = {" I", " II", " III"};
} // namespace

void ConfigModel::RefreshConfigCA()
{
    const DerivedState &s = t.state();
    // A single-flow unit has a ratio only between two fans it drives together, and a second
    // column only with a second fan.
    const bool ratioShown = !s.SF || s.SF2D;
    // The exhaust column is shown on double-flow units and on single-flow units with SF2 set.
    const bool exhaustShown = !s.SF || s.SF2;
    setShown(QStringLiteral("CA1.Ratio"), ratioShown);
    setShown(QStringLiteral("CA1.Exhaust"), exhaustShown);
    // NumberBox1 edits the ratio, so it hides together with its caption.
    m_editors.setVisible(QStringLiteral("NumberBox1"), ratioShown);

    // Single-flow units name their columns by fan number (text 340 followed by " 1" or " 2");
    // double-flow units use texts 94 and 95.
    const QString supply = s.SF ? tr(340) + QStringLiteral(" 1") : tr(94);
    const QString exhaust = s.SF ? tr(340) + QStringLiteral(" 2") : tr(95);
    const QString ratio = tr(s.SF2D ? 346 : 93);
    setText(QStringLiteral("CA1.Title"), tr(58));
    setText(QStringLiteral("CA1.Ratio"), ratio);
    setText(QStringLiteral("CA1.Supply"), supply);
    setText(QStringLiteral("CA1.Exhaust"), exhaust);
    setText(QStringLiteral("CA1.Unit"), trQ(31, 30));
    m_editors.setLabel(QStringLiteral("NumberBox1"), ratio);
    // CaMainFields entries 1 to 3 take the supply column and entries 4 to 6 the exhaust column.
    // For example, row 1 labels entry 2 as "label II supply" and entry 5 as "label II exhaust".
    for (int row = 0; row < 3; ++row) {
        const QString label = trQ(96, 97) + QLatin1String(RowSuffixes[row]);
        setText(QStringLiteral("CA1.Row%1").arg(row + 1), label);
        m_editors.setLabel(CaMainFields.at(1 + row), label + Space + supply);
        m_editors.setLabel(CaMainFields.at(4 + row), label + Space + exhaust);
        m_editors.setVisible(CaMainFields.at(4 + row), exhaustShown);
    }
    // Runs after the labels and visibility are set, so each editor reloads with its final state.
    for (const QString &name : CaMainFields)
        m_editors.refresh(name);

    // Called on every CA refresh, with the CA page's names, so the sub-pages stay current while
    // the main page is in front.
    ShowOrHidePressureAlarm(CaAlarm);
    RefreshTemperatures(CaTemperatures);
}

// Also passed to DeclareLsMain as the K3 selector's dependent, so an operator's choice updates the
// rows at once, without waiting for the next poll.
void ConfigModel::applyLsRows(int k3Index)
{
    const LsRows rows = LsRowVisibility(t.state(), k3Index);
    // When LsRowVisibility cannot decide, both boxes keep their current visibility.
    if (!rows.known)
        return;
    m_editors.setVisible(QStringLiteral("NumberBox11"), rows.ratio);
    m_editors.setVisible(QStringLiteral("NumberBox12"), rows.sleep);
}

void ConfigModel::RefreshConfigLS()
{
    const DerivedState &s = t.state();
    setText(QStringLiteral("LS1.Title"), tr(58));
    setText(QStringLiteral("LS1.FlowUnit"), trQ(31, 30));
    // Each text goes to both the caption key and the editor's label, so the two always read the
    // same.
    const struct {
        const char *key;
        const char *box;
        QString text;
    } labels[] = {
        {"LS1.Vmin", "NumberBox5", tr(115)},
        {"LS1.FlowVmin", "NumberBox7", trQ(117, 309)},
        {"LS1.Vmax", "NumberBox6", tr(116)},
        {"LS1.FlowVmax", "NumberBox8", trQ(118, 310)},
        {"LS1.StopLow", "Switch3", tr(119)},
        {"LS1.StopHigh", "Switch4", tr(120)},
        {"LS1.K3", "ComboBoxConfigLS010VK3", tr(121)},
        {"LS1.Ratio", "NumberBox11", tr(s.SF ? 346 : 93)},
        {"LS1.Sleep", "NumberBox12", tr(108)},
    };
    for (const auto &l : labels) {
        setText(QLatin1String(l.key), l.text);
        m_editors.setLabel(QLatin1String(l.box), l.text);
    }
    // NumberBox9 and NumberBox10 reuse the texts of the two stop switches and have no caption key
    // here.
    m_editors.setLabel(QStringLiteral("NumberBox9"), tr(119));
    m_editors.setLabel(QStringLiteral("NumberBox10"), tr(120));

    // The K3 input exists on double-flow units only.
    m_editors.setItems(K3Selector, {tr(126), tr(95), tr(94)});
    m_editors.setVisible(K3Selector, s.REC_HR);
    setShown(QStringLiteral("LS1.K3"), s.REC_HR);
    // Switches bring their voltage boxes along (shown while on).
    for (const QString &name : LsMainFields)
        m_editors.refresh(name);
    // Without the K3 input, -1 is passed instead of the selector's index.
    applyLsRows(s.REC_HR ? m_editors.currentIndex(K3Selector) : -1);

    ShowOrHidePressureAlarm(LsAlarm);
    RefreshTemperatures(LsTemperatures);
}

void ConfigModel::ShowOrHidePressureAlarm(const AlarmNames &n)
{
    const DerivedState &s = t.state();
    // A page name such as "LS2" gives keys like "LS2.Waiting".
    const QString p = n.page + QLatin1Char('.');
    // Fans without their airflow sensor cannot watch the pressure: a notice tells the way round.
    const bool fields = !s.BW_NO_SENSOR;
    // The exhaust reference and maximum rows appear only when the sensor exists and SF1 is clear.
    const bool secondFan = !s.BW_NO_SENSOR && !s.SF1;
    setShown(p + "Fields", fields);
    setShown(p + "Notice", !fields);
    setShown(p + "SecondFan", secondFan);
    for (const QString &name : {n.alarmSwitch, n.reference, n.maxPressure, n.initialise})
        m_editors.setVisible(name, fields);
    m_editors.setVisible(n.referenceExhaust, secondFan);
    m_editors.setVisible(n.maxPressureExhaust, secondFan);

    const QString fan = tr(340);
    // SF1 names one fan, SF2 names both fans, and any other arrangement uses the supply and
    // exhaust texts.
    const QString referenceRow = s.SF1   ? fan + QStringLiteral(" 1")
                                 : s.SF2 ? fan + QStringLiteral("1 / ") + fan + QStringLiteral("2")
                                         : tr(94) + QStringLiteral(" / ") + tr(95);
    const QString supply = s.SF ? fan + QStringLiteral(" 1") : tr(94);
    const QString exhaust = s.SF ? fan + QStringLiteral(" 2") : tr(95);
    setText(p + "Title", tr(98));
    setText(p + "Notice", tr(n.notice));
    setText(p + "Reference", tr(99));
    setText(p + "ReferenceRow", referenceRow);
    setText(p + "MaxPressure", tr(100));
    setText(p + "Threshold", tr(101));
    setText(p + "Button", tr(102));
    setText(p + "Waiting", tr(307));
    setText(p + "SupplyRow", supply);
    setText(p + "ExhaustRow", exhaust);
    setText(p + "FlowUnit", trQ(31, 30));
    m_editors.setLabel(n.alarmSwitch, tr(98));
    m_editors.setLabel(n.reference, tr(99) + Space + supply);
    m_editors.setLabel(n.referenceExhaust, tr(99) + Space + exhaust);
    m_editors.setLabel(n.maxPressure, tr(100) + Space + supply);
    m_editors.setLabel(n.maxPressureExhaust, tr(100) + Space + exhaust);
    m_editors.setLabel(n.initialise, tr(101));
    // Runs after every label and visibility above has been set.
    for (const QString &name : n.fields())
        m_editors.refresh(name);

    // While the unit measures, the results show the live values and the button waits.
    const InitialisationStatus init = Initialisation(t.image, s);
    setShown(p + "Waiting", init.running);
    // The button is disabled while a measurement runs, so it cannot be started twice.
    m_editors.setEnabled(n.initialise, !init.running);
    // QString::number prints without locale grouping.
    setText(p + "SupplyFlow", QString::number(init.supplyFlow));
    setText(p + "SupplyPressure", QString::number(init.supplyPressure));
    setText(p + "ExhaustFlow", QString::number(init.exhaustFlow));
    setText(p + "ExhaustPressure", QString::number(init.exhaustPressure));
}

void ConfigModel::RefreshTemperatures(const TemperatureNames &n)
{
    const DerivedState &s = t.state();
    const QString p = n.page + QLatin1Char('.');
    setText(p + "Title", tr(103));
    setText(p + "Subtitle", tr(104));
    setShown(p + "Subtitle", s.COMFORT);
    // Only indexes 0 to 2 of both rows and n.rows are used.
    const auto rows = TemperatureRows(t.image, s);
    for (int i = 0; i < 3; ++i) {
        const QString label = tr(rows[i].text);
        setText(p + QStringLiteral("Row%1").arg(i + 1), label);
        m_editors.setLabel(n.rows[i], label);
        m_editors.setVisible(n.rows[i], rows[i].shown);
        // Rows 2 and 3 show the register they would write now (the neutral band's or not).
        m_editors.refresh(n.rows[i]);
    }
}
