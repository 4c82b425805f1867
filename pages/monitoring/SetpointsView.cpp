#include "pages/monitoring/SetpointsView.h"

#include "core/Conversions.h"
#include "pages/monitoring/NumberFormats.h"

#include <QtGlobal>
#include <iterator>
#include <limits>

namespace {

constexpr auto L = SetpointsAlign::Leading;
constexpr auto C = SetpointsAlign::Center;
constexpr auto T = SetpointsAlign::Trailing;

namespace Reg {
constexpr int InputK2 = 40153;          // 0.1 V
constexpr int InputK3 = 40154;          // 0.1 V
constexpr int ControlRequest = 40200;   // 2: the time table is in control
constexpr int HeatingSetpoint = 40425;  // 0.1 °C
constexpr int OperatingMode = 40426;
constexpr int Ratio = 40427;            // exhaust / supply, %
constexpr int SupplyK1 = 40428;         // K2, K3 follow
constexpr int LsV1 = 40438, LsV2 = 40439;   // 0.1 V
constexpr int LsQ1 = 40440, LsQ2 = 40441;
constexpr int PercentK3 = 40442;        // sleep factor or ratio, %
constexpr int FanArrangement = 40443;
constexpr int PressureRef1 = 40445;     // Pa
constexpr int VoltageRef1 = 40446;      // 0.1 V
constexpr int CoolingSetpoint = 40447;  // 0.1 °C
constexpr int VoltageRef2 = 40449;      // 0.1 V
constexpr int PressureRef2 = 40450;     // Pa
constexpr int SecondFanK1 = 40451;      // K2, K3 follow
constexpr int StopBelowOn = 40501, StopBelow = 40502;
constexpr int StopAboveOn = 40503, StopAbove = 40504;
constexpr int K3InputUse = 40505;       // 0: sleep factor, 1: a second voltage
constexpr int K3InputFor = 40584;       // with 40505 = 1: 0 exhaust, 1 supply
} // namespace Reg

constexpr int TimeTableControl = 2;
constexpr int Rows = 6;
constexpr int RowPitch = 35;
constexpr int FirstRowY = 100;
constexpr int WideHeading = 250;   // up to the second value column

struct LabelDesign {
    const char *name;
    int x, y, width, height;
    SetpointsAlign align;
};

const LabelDesign Fixed[] = {
    {"LabelConsignesTitre", 12, 10, 336, 25, C},
    {"LabelConsigneSF", 15, 50, 330, 40, C},
    {"LabelConsigne0a", 10, 45, 160, 20, L},
    {"LabelConsigne0b", 270, 45, 85, 20, C},
    {"LabelConsigneP", 170, 75, 95, 20, C},
    {"LabelConsigneE", 265, 75, 95, 20, C},
};

// The columns of a grid row: heading, supply value and unit, second value and unit. A heading
// may take two lines; the values sit on its middle.
struct ColumnDesign {
    char suffix;
    int x, dy, width, height;
    SetpointsAlign align;
};
// The second value reaches left under the end of the supply unit's column (a unit is at most
// "m³/h"), so that a six-digit exhaust keeps the page's font size.
const ColumnDesign Columns[] = {
    {'a', 10, 0, 160, 30, L},
    {'b', 170, 5, 45, 20, T},
    {'c', 220, 5, 45, 20, L},
    {'d', 257, 5, 53, 20, T},
    {'e', 315, 5, 45, 20, L},
};

const char *const ModeNames[] = {"OFF", "CA", "LS", "CPf", "CP", nullptr, "TQ"};

// numerator / denominator (> 0) to the nearest integer, halves to the even neighbour.
qint64 roundRatioHalfEven(qint64 numerator, qint64 denominator)
{
    qint64 q = numerator / denominator;
    qint64 r = numerator % denominator;
    if (r < 0) {
        r += denominator;
        --q;
    }
    if (2 * r > denominator || (2 * r == denominator && (q & 1)))
        ++q;
    return q;
}

// The LS characteristic in the units of its registers: flows, and voltages in tenths.
struct Characteristic {
    qint64 q1, q2, v1, v2;
};

// Q1 + (x / k - V1) * (Q2 - Q1) / (V2 - V1) with the input x given in 1/k tenths of a volt.
// Worked in integers: 0.1 V steps are not exact in binary, and a flow that falls on a half must
// stay a half to round to even. A characteristic without slope (V1 = V2) gives Q1.
qint64 interpolate(const Characteristic &c, qint64 x, qint64 k)
{
    const qint64 span = (c.v2 - c.v1) * k;
    if (span == 0)
        return c.q1;
    return roundRatioHalfEven(c.q1 * span + (x - c.v1 * k) * (c.q2 - c.q1), span);
}

// The airflow the controller makes of an input voltage u (tenths).
qint64 resultingFlow(const Characteristic &c, qint64 u)
{
    if (u < c.v1)
        return c.q1;
    if (u > c.v2)
        return c.q2;
    return interpolate(c, u, 1);
}

// The airflow in sleep: the voltage reduced by the sleep factor (%), the range judged on the
// voltage itself. A reduced voltage below V1 extrapolates below Q1, as the controller does.
qint64 sleepFlow(const Characteristic &c, qint64 u, qint64 percent)
{
    if (u < c.v1)
        return c.q1;
    if (u > c.v2)
        return c.q2;
    return interpolate(c, u * percent, 100);
}

class Page {
public:
    Page(SetpointsView &view, const RegisterImage &im, const SetpointsTexts &texts)
        : v(view), im(im), tx(texts)
    {
    }

    SetpointsLabel &label(const QString &name) { return v.labels[name]; }
    void set(const char *name, const QString &text) { label(QLatin1String(name)).text = text; }
    void cell(int row, char column, const QString &text)
    {
        label(QStringLiteral("LabelConsigne%1%2").arg(row).arg(QLatin1Char(column))).text = text;
    }
    // Heading, and the second value with its unit (columns d, e).
    void second(int row, const QString &heading, const QString &value, const QString &unit)
    {
        cell(row, 'a', heading);
        cell(row, 'd', value);
        cell(row, 'e', unit);
    }

    // Every register the page reads goes through here: one not read from the unit makes the
    // page's figures unknown.
    quint16 word(int reg) const
    {
        unknown = unknown || !im.known(reg);
        return im.word(reg);
    }
    mutable bool unknown = false;
    QString text(int n) const { return tx.GetTrad(n); }
    QString q(int ca, int tq) const { return tx.GetTradCATQ(ca, tq); }
    QString flowUnit() const { return q(31, 30); }
    QString oneDecimal(qint64 numerator, int scale) const { return FixedText(numerator, scale, 4, 1, tx.locale); }
    QString whole(qint64 value, int precision) const { return FixedText(value, 0, precision, 0, tx.locale); }
    // numerator / 10^scale rounded half away from zero, every digit written.
    QString integer(qint64 numerator, int scale) const
    {
        return FixedText(numerator, scale, std::numeric_limits<qint64>::digits10 + 1, 0, tx.locale);
    }

private:
    SetpointsView &v;
    const RegisterImage &im;
    const SetpointsTexts &tx;
};

// Speed steps K1..K3 (modes CA and TQ): supply and second stream.
void speedStepRows(Page &p, const DerivedState &s)
{
    if (s.REC_HR) {
        p.set("LabelConsigneP", p.text(94));
        p.set("LabelConsigneE", p.text(95));
    } else {
        p.set("LabelConsigneP", p.text(340) + QLatin1String(" 1"));
        p.set("LabelConsigneE", p.text(340) + QLatin1String(" 2"));
    }
    const QString unit = p.flowUnit();
    const qint64 ratio = p.word(Reg::Ratio);
    for (int n = 0; n < 3; ++n) {
        const int row = n + 1;
        const qint64 supply = p.word(Reg::SupplyK1 + n);
        p.cell(row, 'a', p.q(96, 97) + QStringLiteral(" (K%1)").arg(n + 1));
        p.cell(row, 'b', QString::number(supply));
        p.cell(row, 'c', unit);
        // Two independent fans have their own setpoints; otherwise the second follows the ratio,
        // as a whole number however large (a ratio up to 999 % takes it past five digits).
        p.cell(row, 'd', s.SF2I ? QString::number(p.word(Reg::SecondFanK1 + n)) : p.integer(supply * ratio, 2));
        p.cell(row, 'e', unit);
    }
}

// Mode LS: the flows the controller makes of the 0-10 V inputs.
void voltageInputRows(Page &p, const DerivedState &s)
{
    const Characteristic c{p.word(Reg::LsQ1), p.word(Reg::LsQ2), p.word(Reg::LsV1), p.word(Reg::LsV2)};
    const qint64 u1 = p.word(Reg::InputK2);
    const qint64 u2 = p.word(Reg::InputK3);
    const qint64 percent = p.word(Reg::PercentK3);
    const QString voltage = p.text(135);
    const QString result = p.q(136, 312);
    const QString unit = p.flowUnit();
    const QString k2 = QStringLiteral("  (K2)"), k3 = QStringLiteral("  (K3)");

    // Outside the stop thresholds the fans stand still, whatever the characteristic says.
    auto shown = [&p](qint64 flow, qint64 u) {
        const bool stopped = (p.word(Reg::StopBelowOn) == 1 && u < p.word(Reg::StopBelow))
            || (p.word(Reg::StopAboveOn) == 1 && u > p.word(Reg::StopAbove));
        return stopped ? QStringLiteral("0") : QString::number(flow);
    };

    const quint16 use = p.word(Reg::K3InputUse);
    const quint16 target = p.word(Reg::K3InputFor);
    if ((s.REC_HR && use == 0) || (s.SF && !s.SF2I)) {
        // K3 carries the sleep factor.
        p.second(1, voltage + k2, p.oneDecimal(u1, 1), QString());
        p.second(2, result + k2, shown(resultingFlow(c, u1), u1), unit);
        p.second(3, p.text(108), p.whole(percent, 3), p.text(30));
        p.second(4, result + QLatin1String("  (%K3)"), shown(sleepFlow(c, u1, percent), u1), unit);
    } else if (s.REC_HR && use == 1 && target == 0) {
        // K3 is a second voltage, for the exhaust.
        p.second(1, voltage + k2, p.oneDecimal(u1, 1), QString());
        p.second(2, result + k2, shown(resultingFlow(c, u1), u1), unit);
        p.second(3, voltage + k3, p.oneDecimal(u2, 1), p.text(112));
        p.second(4, result + k3, shown(resultingFlow(c, u2), u2), unit);
    } else if (s.REC_HR && use == 1 && target == 1) {
        // K3 is a second voltage for the supply: the higher one drives.
        const bool firstDrives = u1 >= u2;
        const qint64 u = firstDrives ? u1 : u2;
        const QString suffix = firstDrives ? k2 : k3;
        p.second(1, voltage + suffix, p.oneDecimal(u, 1), QString());
        p.second(2, result + suffix, shown(resultingFlow(c, u), u), unit);
    } else if (s.SF && s.SF2I) {
        // Two independent fans: the higher voltage drives; the K3 rows stay as headings.
        const qint64 u = u1 >= u2 ? u1 : u2;
        p.second(1, voltage + k2, p.oneDecimal(u, 1), QString());
        p.second(2, result + k2, shown(resultingFlow(c, u), u), unit);
        p.second(3, voltage + k3, QString(), p.text(112));
        p.second(4, result + k3, QString(), unit);
    }
    // Any other use of the K3 input: nothing the page can compute.
}

// Mode CPf: reference pressures.
void pressureRows(Page &p, const DerivedState &s)
{
    const QString pressure = p.text(349);
    const QString pa = p.text(63);
    const qint64 ref1 = p.word(Reg::PressureRef1);
    p.second(1, pressure + QLatin1String("  (PaRef1)"), p.oneDecimal(ref1, 0), pa);
    if (s.SF2I) {
        p.second(2, pressure + QLatin1String("  (PaRef2)"), p.oneDecimal(p.word(Reg::PressureRef2), 0), pa);
    } else {
        const qint64 percent = p.word(Reg::PercentK3);
        p.second(2, p.text(108), p.whole(percent, 3), p.text(30));
        p.second(3, pressure + QLatin1String("  (PaRef1*%K3)"), p.oneDecimal(ref1 * percent, 2), pa);
    }
}

// Mode CP: reference voltages.
void referenceVoltageRows(Page &p, const DerivedState &s)
{
    const QString voltage = p.text(135);
    const QString volt = p.text(112);
    const qint64 ref1 = p.word(Reg::VoltageRef1);
    p.second(1, voltage + QLatin1String("  (Vref1)"), p.oneDecimal(ref1, 1), volt);
    if ((s.REC_HR && p.word(Reg::FanArrangement) == 2) || (s.SF && s.SF2I)) {
        p.second(2, voltage + QLatin1String("  (Vref2)"), p.oneDecimal(p.word(Reg::VoltageRef2), 1), volt);
    } else {
        const qint64 percent = p.word(Reg::PercentK3);
        p.second(2, p.text(108), p.whole(percent, 3), p.text(30));
        p.second(3, voltage + QLatin1String("  (Vref1*%K3)"), p.oneDecimal(ref1 * percent, 3), volt);
    }
}

// The comfort temperature in force: the heating or the cooling setpoint, on a unit with both
// batteries the one of the comfort mode; nothing while comfort is off.
void comfortRow(Page &p, const DerivedState &s, int comfortTag, int row)
{
    int reg = 0;
    if (s.POST_HEAT && s.POST_COOL)
        reg = comfortTag == 1 || comfortTag == 3 ? Reg::HeatingSetpoint
            : comfortTag == 2                    ? Reg::CoolingSetpoint
                                                 : 0;
    else if (s.POST_HEAT)
        reg = Reg::HeatingSetpoint;
    else if (s.POST_COOL)
        reg = Reg::CoolingSetpoint;
    if (!reg)
        return;
    // Temperatures are signed tenths of a degree.
    p.second(row, p.text(293), p.oneDecimal(WordToSmallInt(p.word(reg)), 1), p.text(36));
}

} // namespace

QMap<QString, SetpointsLabel> SetpointsInitialLabels()
{
    QMap<QString, SetpointsLabel> labels;
    for (const LabelDesign &d : Fixed) {
        SetpointsLabel l;
        l.x = d.x;
        l.y = d.y;
        l.width = d.width;
        l.height = d.height;
        l.align = d.align;
        labels.insert(QLatin1String(d.name), l);
    }
    labels[QStringLiteral("LabelConsignesTitre")].bold = true;
    labels[QStringLiteral("LabelConsigneSF")].visible = false;
    for (int row = 1; row <= Rows; ++row) {
        for (const ColumnDesign &c : Columns) {
            SetpointsLabel l;
            l.x = c.x;
            l.y = FirstRowY + (row - 1) * RowPitch + c.dy;
            l.width = c.width;
            l.height = c.height;
            l.align = c.align;
            labels.insert(QStringLiteral("LabelConsigne%1%2").arg(row).arg(QLatin1Char(c.suffix)), l);
        }
    }
    return labels;
}

SetpointsView ComputeSetpointsView(const RegisterImage &im, const DerivedState &s, int comfortTag,
                                   const SetpointsTexts &texts)
{
    SetpointsView v;
    v.labels = SetpointsInitialLabels();   // every refresh starts from empty labels
    Page p(v, im, texts);

    p.set("LabelConsignesTitre", p.text(9));
    p.set("LabelConsigneSF", p.text(380));
    // Under the time table the working mode changes by itself: the page only says so.
    if (im.word(Reg::ControlRequest) == TimeTableControl) {
        p.label(QStringLiteral("LabelConsigneSF")).visible = true;
        return v;
    }
    p.set("LabelConsigne0a", p.text(92));

    // The unit's model decides the columns (its family flags come from 40003): a page of a model
    // not read is no fact either.
    p.word(40003);
    const quint16 mode = p.word(Reg::OperatingMode);
    if (!im.known(Reg::OperatingMode)) {
        p.set("LabelConsigne0b", QStringLiteral("–"));
        return v;
    }
    if (mode < std::size(ModeNames) && ModeNames[mode])
        p.set("LabelConsigne0b", QLatin1String(ModeNames[mode]));
    switch (mode) {
    case 1:
    case 6:
        speedStepRows(p, s);
        comfortRow(p, s, comfortTag, 5);
        break;
    case 2:
        voltageInputRows(p, s);
        comfortRow(p, s, comfortTag, 6);
        break;
    case 3:
        pressureRows(p, s);
        comfortRow(p, s, comfortTag, 5);
        break;
    case 4:
        referenceVoltageRows(p, s);
        comfortRow(p, s, comfortTag, 5);
        break;
    default:
        break;   // OFF, and modes this page has nothing to show for
    }

    // Figures worked out from registers not read from this unit are no facts: "–" instead.
    if (p.unknown) {
        for (int row = 1; row <= Rows; ++row)
            for (const char column : {'b', 'd'}) {
                SetpointsLabel &l = v.labels[QStringLiteral("LabelConsigne%1%2").arg(row).arg(QLatin1Char(column))];
                if (!l.text.isEmpty())
                    l.text = QStringLiteral("–");
            }
    }

    // A heading with nothing in the supply columns may run over them: long headings such as
    // "Reference pressure  (PaRef1*%K3)" then keep one line at the page's font size.
    for (int row = 1; row <= Rows; ++row) {
        auto name = [row](char column) { return QStringLiteral("LabelConsigne%1%2").arg(row).arg(QLatin1Char(column)); };
        if (v.labels[name('b')].text.isEmpty() && v.labels[name('c')].text.isEmpty())
            v.labels[name('a')].width = WideHeading;
    }
    return v;
}
