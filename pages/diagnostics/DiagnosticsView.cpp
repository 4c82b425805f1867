/*
 * Builds the Diagnostics page's view from the register image, the derived flags and the translated
 * texts. Each call of ComputeDiagnosticsView computes all five tab captions and visibilities and
 * the alarm list. It copies the three grids from previous, then recomputes only the tab on show,
 * or all three when no tab is given. Every grid starts from emptyGrid, so rows a condition skips
 * remain rows of empty cells, and Cells turns a register into a cell: a dash for a word never
 * read, with the image's stale flag. Only the I/O grid reads the previous grid, to keep a damper
 * cell whose register holds a value above 2.
 */
#include "pages/diagnostics/DiagnosticsView.h"

#include "pages/monitoring/NumberFormats.h"

#include <initializer_list>

namespace {

// A value never read from this unit is shown as unknown, never as a zero.
const QString Unknown = QStringLiteral("–");

// Enough significant digits for any register word in tenths (6553.5, -3276.8).
constexpr int WordPrecision = 6;

namespace Reg {
constexpr int PreHeater = 40022;        // internal pre-heater: 1 electric
constexpr int PostHeater = 40023;       // internal post-heater: 1 electric, 2 hot water
constexpr int ModulatingBypass = 40025;
constexpr int InputUse = 40052;         // K2/K3: 2 or 4 analog
constexpr int Bypass = 40084;           // 0 closed, 1 open, 2 partially open
constexpr int CTin = 40085;             // 0 closed, 1 opening, 2 open
constexpr int Contacts = 40150;         // bit r: the contact of I/O row r
constexpr int K1 = 40152, K2 = 40153, K3 = 40154;
constexpr int T6 = 40160;
constexpr int Out1 = 40170, Out2 = 40171;
constexpr int HotWaterPostHeater = 40172;
constexpr int BatteryHeating = 40174, BatteryCooling = 40175;
constexpr int ElectricPreHeater = 40182, ElectricPostHeater = 40187, ExternalElectric = 40188;
constexpr int CpSupply = 40190, CpExhaust = 40191;
constexpr int OperatingMode = 40426;
constexpr int FanArrangement = 40443;
constexpr int K3SecondInput = 40505;
constexpr int Module = 40550;
constexpr int CpSensor = 40611;         // 0: 0-10 V, 1: COM
} // namespace Reg

// The OperatingMode value that, together with CpSensorCom, fills the two constant-pressure rows of
// the Flows grid.
constexpr int ModeCp = 4;
constexpr int CpSensorCom = 1;

// A linear search over a short literal list; an empty list gives false.
bool oneOf(int v, std::initializer_list<int> set)
{
    for (int s : set)
        if (v == s)
            return true;
    return false;
}

// Holds references to the image and texts, so each grid function builds one locally and it never
// outlives that call.
class Cells {
public:
    Cells(const RegisterImage &im, const DiagnosticsTexts &tx) : im(im), tx(tx) {}

    QString text(int n) const { return tx.GetTrad(n); }

    GridCell plain(const QString &text) const { return GridCell{text, false}; }
    // The register's value through `format`, or unknown; stale with its block.
    template <class Format>
    GridCell value(int reg, Format format) const
    {
        // The known check comes first, so format never sees an unread word; the stale flag is
        // taken from the image whether the word is known or not.
        return GridCell{im.known(reg) ? format(im.word(reg)) : Unknown, im.stale(reg)};
    }
    // " 400 m³/h": a blank, the number, a blank, the unit.
    GridCell number(int reg, const QString &unit) const
    {
        GridCell c = value(reg, [](quint16 w) { return QString::number(w); });
        // The padding applies to an unknown value too, giving " – " followed by the unit.
        c.text = QLatin1Char(' ') + c.text + QLatin1Char(' ') + unit;
        return c;
    }
    // A word in tenths with one decimal and the locale's separator, e.g. 215 as 21.5.
    QString tenths(qint64 v) const { return FixedText(v, 1, WordPrecision, 1, tx.locale); }
    GridCell volts(int reg) const
    {
        // The word is unsigned here, so volts are never negative, unlike the temperatures that
        // cast to qint16 first.
        return value(reg, [this](quint16 w) { return tenths(w) + QLatin1Char(' ') + text(112); });
    }
    GridCell percent(int reg) const
    {
        return value(reg, [this](quint16 w) { return QString::number(w) + QLatin1Char(' ') + text(30); });
    }
    GridCell contact(int bit) const
    {
        // The contact's bit in 40150 picks text 157 when set and 156 when clear.
        return value(Reg::Contacts, [this, bit](quint16 w) { return text((w >> bit) & 1 ? 157 : 156); });
    }
    GridCell notApplicable() const { return plain(text(155)); }

private:
    const RegisterImage &im;
    const DiagnosticsTexts &tx;
};

// Each row gets one empty cell per header, which keeps the rule that every row has every column.
DiagnosticsGrid emptyGrid(const QStringList &headers, const QList<int> &widths, int rows)
{
    DiagnosticsGrid g;
    g.headers = headers;
    g.columnWidths = widths;
    for (int r = 0; r < rows; ++r)
        g.rows << QList<GridCell>(headers.size());
    return g;
}

} // namespace

bool DiagnosticsTabVisible(DiagnosticsTab tab, UserView view, const DerivedState &state)
{
    switch (tab) {
    case DiagnosticsTab::Alarms:
    case DiagnosticsTab::Flows:
    case DiagnosticsTab::InOut:
        return true;
    case DiagnosticsTab::Temperatures:
        return !state.F;
    case DiagnosticsTab::Registers:
        // The Registers tab follows the view's rules; the other levels never see it.
        return RulesFor(view).diagnosticsRegisters;
    }
    // Reached only for a value outside the enum's five tabs.
    return false;
}

DiagnosticsGrid ComputeFlowsGrid(const RegisterImage &im, const DerivedState &s, const DiagnosticsTexts &tx)
{
    const Cells c(im, tx);
    // The second header is text 97 when BW_NO_SENSOR is set, else 375; the first column is 160
    // wide and the other two share the rest.
    DiagnosticsGrid g = emptyGrid({QString(), c.text(s.BW_NO_SENSOR ? 97 : 375), c.text(376)}, {160, 0, 0},
                                  DiagnosticsRows::Flows);
    const QString flowUnit = tx.GetTradCATQ(31, 30);
    const QString pa = c.text(63);
    const QString fan = QLatin1Char(' ') + c.text(340) + QLatin1Char(' ');

    // Fans 2 and 4 are the second fan of each stream: they exist when the unit says it has two
    // fans per stream, as everywhere else the two are told apart.
    struct FanRow {
        bool shown;
        int airflow;   // the pressure follows it
    };
    // Row 0 is always shown, rows 1 and 3 need FANS_2, and row 2 is hidden when SF1 is set; each
    // pressure sits one register after its airflow, e.g. 40073 and 40074.
    const FanRow fans[] = {{true, 40065}, {s.FANS_2, 40069}, {!s.SF1, 40073}, {s.FANS_2, 40077}};
    for (int r = 0; r < 4; ++r) {
        // A skipped fan row keeps emptyGrid's blank cells, so a fan that stops existing leaves no
        // old reading.
        if (!fans[r].shown)
            continue;
        g.rows[r] = {c.plain(fan + QString::number(r + 1)), c.number(fans[r].airflow, flowUnit),
                     c.number(fans[r].airflow + 1, pa)};
    }

    // The constant-pressure sensors on the COM bus, in mode CP. Rows that stop applying are
    // emptied like the fan rows: a pressure from an earlier mode is not a reading.
    const bool cpCom = s.COMPATIBLE_24 && im.word(Reg::CpSensor) == CpSensorCom
                       && im.word(Reg::OperatingMode) == ModeCp;
    // Arrangement 0 fills only the supply row, 1 only the exhaust row and 2 both; any other value
    // fills neither.
    const int arrangement = im.word(Reg::FanArrangement);
    if (cpCom && oneOf(arrangement, {0, 2}))
        g.rows[4] = {c.plain(QLatin1Char(' ') + c.text(404)), GridCell{}, c.number(Reg::CpSupply, pa)};
    if (cpCom && oneOf(arrangement, {1, 2}))
        g.rows[5] = {c.plain(QLatin1Char(' ') + c.text(405)), GridCell{}, c.number(Reg::CpExhaust, pa)};
    return g;
}

DiagnosticsGrid ComputeTemperaturesGrid(const RegisterImage &im, const DiagnosticsTexts &tx)
{
    const Cells c(im, tx);
    DiagnosticsGrid g = emptyGrid({c.text(377), c.text(378)}, {200, 160}, DiagnosticsRows::Temperatures);
    struct Sensor {
        int reg;
        const char *name;
        int text;
    };
    // Seven sensors in row order T1 to T5, T7, T8, matching DiagnosticsRows::Temperatures; 40160
    // (T6) appears in the I/O grid instead.
    const Sensor sensors[] = {{40155, "T1", 382}, {40156, "T2", 383}, {40157, "T3", 384}, {40158, "T4", 385},
                              {40159, "T5", 386}, {40161, "T7", 388}, {40162, "T8", 389}};
    for (int r = 0; r < DiagnosticsRows::Temperatures; ++r) {
        const Sensor &t = sensors[r];
        // The word is read as signed tenths, so 65531 is -5, shown as -0.5.
        const qint16 tenths = im.signedWord(t.reg);
        // T4 is the frost sensor only where it reads like one; otherwise just its number.
        const bool named = t.reg != 40158 || (im.known(t.reg) && tenths > -500 && tenths < 600);
        g.rows[r][0] = c.plain(named ? QLatin1String(t.name) + QLatin1String(" - ") + c.text(t.text)
                                     : QLatin1String(t.name));
        // The unit text 36 follows the number with no blank here, while the I/O grid's T6 cell
        // puts a blank in between.
        g.rows[r][1] = c.value(t.reg, [&](quint16 w) { return c.tenths(qint16(w)) + c.text(36); });
    }
    return g;
}

DiagnosticsGrid ComputeInOutGrid(const RegisterImage &im, const DerivedState &s, const DiagnosticsTexts &tx,
                                 const DiagnosticsGrid *previous)
{
    const Cells c(im, tx);
    DiagnosticsGrid g = emptyGrid({c.text(140), c.text(390)}, {70, 289}, DiagnosticsRows::InOut);
    // The order fixes each row's meaning: index 17 is Bypass and 18 is CTin, matching InOutBypass
    // and InOutCTin.
    static const char *const Names[DiagnosticsRows::InOut] = {
        " K1", " K2", " K3", " IN1", " IN2", " IN3", " IN4", " IN5", " IN6", " IN7", " IN8", " IN9", " IN10",
        " IN11", " IN12", " OUT1", " OUT2", " Bypass", " CTin", " NV", " KWin", " KWout", " KWext", " BA+",
        " BA-", " BAin"};
    QList<GridCell> v(DiagnosticsRows::InOut);

    const int k1 = im.word(Reg::K1);
    // K1 shows volts only for a word from 1 to 99; 0 or 100 falls back to contact bit 0.
    v[0] = k1 >= 1 && k1 <= 99 ? c.volts(Reg::K1) : c.contact(0);
    const int use = im.word(Reg::InputUse);
    // Input use 2 or 4 makes K2 analog; K3 is analog for use 2 with 40505 equal to 1, or for use 4
    // with fan arrangement 2.
    v[1] = oneOf(use, {2, 4}) ? c.volts(Reg::K2) : c.contact(1);
    const bool k3Analog = (use == 2 && im.word(Reg::K3SecondInput) == 1)
                          || (use == 4 && im.word(Reg::FanArrangement) == 2);
    v[2] = k3Analog ? c.volts(Reg::K3) : c.contact(2);
    for (int r = 3; r <= 6; ++r)
        v[r] = c.contact(r);
    // These families have no IN5..IN9 and no OUT1, OUT2.
    const bool fewInputs = s.DM || s.F || s.SC || s.DR;
    // Rows 7 to 11 are IN5 to IN9.
    for (int r = 7; r <= 11; ++r)
        v[r] = fewInputs ? c.notApplicable() : c.contact(r);
    const int module = im.word(Reg::Module);
    // IN10 and IN11 (rows 12 and 13) need a nonzero module word.
    for (int r = 12; r <= 13; ++r)
        v[r] = module != 0 ? c.contact(r) : c.notApplicable();
    // The IN12 row shows T6 as signed tenths when the modulating bypass word is nonzero or RO is
    // set.
    v[14] = im.word(Reg::ModulatingBypass) != 0 || s.RO
                ? c.value(Reg::T6, [&](quint16 w) { return c.tenths(qint16(w)) + QLatin1Char(' ') + c.text(36); })
                : c.notApplicable();
    v[15] = fewInputs ? c.notApplicable() : c.volts(Reg::Out1);
    v[16] = fewInputs ? c.notApplicable() : c.volts(Reg::Out2);

    // A damper state the controller does not define leaves the cell as it was.
    auto kept = [previous](int row) {
        // The last grid's column 1 cell for that row if it has one, else an empty cell, so the
        // first refresh shows a blank.
        return previous && previous->rows.size() > row && previous->rows[row].size() > 1 ? previous->rows[row][1]
                                                                                          : GridCell{};
    };
    auto damper = [&](int reg, int row, const int (&texts)[3]) {
        // An unread damper shows the dash and is never stale.
        if (!im.known(reg))
            return GridCell{Unknown, false};
        const int state = im.word(reg);
        // Words 0 to 2 index the three texts, e.g. bypass 1 shows text 156; anything above 2 keeps
        // the previous cell.
        if (state > 2)
            return kept(row);
        return GridCell{c.text(texts[state]), im.stale(reg)};
    };
    // Only F, SC and DR lack the bypass row; DM, which is in fewInputs, still shows it.
    v[DiagnosticsRows::InOutBypass] = s.F || s.SC || s.DR ? c.notApplicable()
                                                          : damper(Reg::Bypass, DiagnosticsRows::InOutBypass, {157, 156, 158});
    v[DiagnosticsRows::InOutCTin] = damper(Reg::CTin, DiagnosticsRows::InOutCTin, {157, 159, 156});

    // Rows 19 to 25 each depend on a configuration word; with module 3 both BA+ and BA- show
    // volts, and with module 8 BA+ and BAin do.
    v[19] = im.word(Reg::PostHeater) == 2 ? c.volts(Reg::HotWaterPostHeater) : c.notApplicable();
    v[20] = im.word(Reg::PreHeater) == 1 ? c.percent(Reg::ElectricPreHeater) : c.notApplicable();
    v[21] = im.word(Reg::PostHeater) == 1 ? c.percent(Reg::ElectricPostHeater) : c.notApplicable();
    v[22] = oneOf(module, {5, 6}) ? c.percent(Reg::ExternalElectric) : c.notApplicable();
    v[23] = oneOf(module, {1, 3, 8}) ? c.volts(Reg::BatteryHeating) : c.notApplicable();
    v[24] = oneOf(module, {2, 3, 6}) ? c.volts(Reg::BatteryCooling) : c.notApplicable();
    v[25] = oneOf(module, {7, 8, 9}) ? c.volts(Reg::BatteryCooling) : c.notApplicable();

    // Column 0 takes each row's fixed name; column 1 takes the value worked out above.
    for (int r = 0; r < DiagnosticsRows::InOut; ++r)
        g.rows[r] = {c.plain(QLatin1String(Names[r])), v[r]};
    return g;
}

DiagnosticsView ComputeDiagnosticsView(const RegisterImage &im, const DerivedState &s, UserView view,
                                       const DiagnosticsTexts &tx, const DiagnosticsView *previous,
                                       std::optional<DiagnosticsTab> shown)
{
    DiagnosticsView v;
    // "T°" and "Register" are fixed captions; the other three come from the catalogue.
    const QString captions[DiagnosticsTabCount] = {tx.GetTrad(24), tx.GetTrad(374), QStringLiteral("T°"),
                                                   tx.GetTrad(140), QStringLiteral("Register")};
    for (int i = 0; i < DiagnosticsTabCount; ++i) {
        const auto tab = DiagnosticsTab(i);
        v.tabs << DiagnosticsTabView{tab, captions[i], DiagnosticsTabVisible(tab, view, s)};
    }
    v.resetButton = tx.GetTrad(292);
    // The alarm list is computed on every refresh, whatever tab is on show.
    v.alarms = ComputeAlarmList(im, tx.GetTrad);
    // With no shown tab, every grid counts as computed.
    const auto computed = [&](DiagnosticsTab tab) { return !shown || *shown == tab; };
    // Copying first lets the tabs not on show keep what they last showed; without previous they
    // stay default-empty grids.
    if (previous) {
        v.flows = previous->flows;
        v.temperatures = previous->temperatures;
        v.inOut = previous->inOut;
    }
    if (computed(DiagnosticsTab::Flows))
        v.flows = ComputeFlowsGrid(im, s, tx);
    if (computed(DiagnosticsTab::Temperatures))
        v.temperatures = ComputeTemperaturesGrid(im, tx);
    if (computed(DiagnosticsTab::InOut))
        v.inOut = ComputeInOutGrid(im, s, tx, previous ? &previous->inOut : nullptr);
    return v;
}
