#include "pages/monitoring/VisuView.h"

#include <QSet>
#include <algorithm>
#include <iterator>
#include <initializer_list>

namespace {

constexpr auto L = VisuAlign::Leading;
constexpr auto C = VisuAlign::Center;
constexpr auto T = VisuAlign::Trailing;

// Tenths of a degree beyond these mean no sensor or a broken one: the label goes blank.
constexpr int TemperatureMin = -999;
constexpr int TemperatureMax = 999;
// A battery command above 100 (% or tenths of a volt) is not a command: blank label.
constexpr int CommandMax = 100;

bool oneOf(int v, std::initializer_list<int> set)
{
    for (int s : set)
        if (v == s)
            return true;
    return false;
}

// The three pictures the placements are drawn for.
enum Kind { Rotary, Plate, Single };

// What the rules look at.
struct Unit {
    const RegisterImage &im;
    const DerivedState &s;
    Kind kind;
    QString exchanger;   // "RO", "CF" or "SF": the prefix of the unit's own layers
    int module;          // 40550, the external battery module
};

struct LabelDesign {
    const char *name;
    VisuPlace place;
    int width;
};

// The page as designed. Labels that no rule moves keep these places.
const LabelDesign Design[] = {
    {"LabelComIp", {0, 0, C}, 360},
    {"Label1", {15, 15, L}, 100},
    {"Label5", {245, 15, T}, 100},
    {"Label2", {15, 35, L}, 100},
    {"Label6", {245, 35, T}, 100},
    {"LabelPostVentil", {15, 50, C}, 330},
    {"LabelCTenMouvement", {15, 65, C}, 330},
    {"LabelAFactive", {15, 80, C}, 330},
    {"LabelVisuT1", {15, 335, L}, 75},
    {"LabelVisuT2", {270, 335, T}, 75},
    {"LabelVisuT3", {15, 95, L}, 75},
    {"LabelVisuT4", {15, 360, L}, 75},
    {"LabelVisuT5", {270, 95, T}, 75},
    {"LabelVisuT7", {100, 360, L}, 75},
    {"LabelVisuT8", {185, 360, L}, 75},
    {"LabelBApInt1", {198, 125, C}, 50},
    {"LabelKWoutInt1", {198, 125, C}, 50},
    {"LabelBApExt1", {224, 125, C}, 50},
    {"LabelBApmExt1", {260, 125, C}, 50},
    {"LabelBAmExt1", {244, 265, C}, 50},
    {"LabelKWoutExt1", {287, 125, C}, 50},
    {"LabelKWinInt1", {87, 305, C}, 50},
    {"LabelBAinExt1", {23, 305, C}, 50},
    {"LabelKWinExt1", {23, 305, C}, 50},
};

struct TemperatureRow {
    const char *label;
    const char *prefix;
    int reg;
    bool (*shown)(const Unit &);
    VisuPlace place[3];   // by Kind
};

// Which sensors the unit has and where they sit on each picture. On single-flow units T1, T3
// and T4 never show, so their places there are the designed ones.
const TemperatureRow Temperatures[] = {
    {"LabelVisuT1", "T1: ", 40155, [](const Unit &u) { return !u.s.SC && !u.s.F; },
     {{15, 335, L}, {15, 335, L}, {15, 335, L}}},
    {"LabelVisuT2", "T2: ", 40156, [](const Unit &u) { return !u.s.F && !(u.s.SC && u.im.word(40570) != 1); },
     {{270, 335, T}, {270, 335, T}, {15, 335, L}}},
    {"LabelVisuT3", "T3: ", 40157, [](const Unit &u) { return !u.s.SC && !u.s.RO && !u.s.F; },
     {{15, 95, L}, {15, 95, L}, {15, 95, L}}},
    {"LabelVisuT4", "T4: ", 40158, [](const Unit &u) { return u.s.POST_HEAT_BA_INT && !u.s.SC && !u.s.F; },
     {{15, 360, L}, {186, 110, C}, {15, 360, L}}},
    {"LabelVisuT5", "T5: ", 40159,
     [](const Unit &u) { return (u.s.POST_HEAT || u.s.POST_COOL || u.s.FREE_COOL) && !u.s.F; },
     {{270, 95, T}, {270, 95, T}, {35, 190, L}}},
    {"LabelVisuT7", "T7: ", 40161, [](const Unit &u) { return u.s.POST_HEAT_BA_EXT && !u.s.F; },
     {{100, 360, L}, {270, 110, T}, {210, 110, L}}},
    {"LabelVisuT8", "T8: ", 40162, [](const Unit &u) { return (u.s.POST_COOL || u.s.PRE_HEAT_BA) && !u.s.F; },
     {{185, 360, L}, {185, 360, L}, {245, 335, L}}},
};

// T8 measures after the external module's batteries: it moves next to them.
// Applied in order; later moves win.
struct T8Move {
    Kind kind;
    int modules[3];   // -1: no module
    VisuPlace place;
};
const T8Move T8Moves[] = {
    {Plate, {2, 3, 6}, {290, 240, C}},
    {Plate, {7, 8, 9}, {15, 320, L}},
    {Plate, {4, -1, -1}, {270, 320, T}},
    {Single, {2, 3, 6}, {230, 280, C}},
};

enum class Reading { Volts, Percent };
struct Command {
    int reg;
    Reading reading;
};

// One heater or cooler battery: when it is fitted, its layer and its command label.
struct BatteryRow {
    const char *label;
    bool (*fitted)(const Unit &);
    const char *layerRecovery;   // "%1" stands for the exchanger code
    const char *layerSingle;     // nullptr on rows that need a heat-recovery unit
    VisuPlace place[3];          // by Kind
    Command (*command)(const Unit &);
};

const BatteryRow Batteries[] = {
    {"LabelBApInt1", [](const Unit &u) { return u.s.REC_HR && u.im.word(40023) == 2; }, "Image%1BApInt", nullptr,
     {{198, 125, C}, {198, 125, C}, {198, 125, C}}, [](const Unit &) { return Command{40172, Reading::Volts}; }},
    {"LabelKWoutInt1", [](const Unit &u) { return u.s.REC_HR && u.im.word(40023) == 1; }, "Image%1KWoutInt", nullptr,
     {{198, 125, C}, {198, 125, C}, {198, 125, C}}, [](const Unit &) { return Command{40187, Reading::Percent}; }},
    {"LabelBApExt1", [](const Unit &u) { return oneOf(u.module, {1, 3, 8}); }, "ImageBApExt", "ImageSFBAp",
     {{287, 125, C}, {287, 125, C}, {224, 125, C}}, [](const Unit &) { return Command{40174, Reading::Volts}; }},
    {"LabelBApmExt1", [](const Unit &u) { return oneOf(u.module, {4, 9}); }, "ImageBApmExt", "ImageSFBApm",
     {{296, 125, C}, {296, 125, C}, {260, 125, C}}, [](const Unit &) { return Command{40174, Reading::Volts}; }},
    {"LabelBAmExt1", [](const Unit &u) { return oneOf(u.module, {2, 3, 6}); }, "ImageBAmExt", "ImageSFBAm",
     {{307, 225, C}, {307, 225, C}, {244, 265, C}}, [](const Unit &) { return Command{40175, Reading::Volts}; }},
    // The external electric post-heater is driven either by steps (%) or by 0-10 V.
    {"LabelKWoutExt1", [](const Unit &u) { return oneOf(u.module, {5, 6, 10, 11}); }, "ImageKWoutExt", "ImageSFKW",
     {{287, 125, C}, {287, 125, C}, {204, 125, C}},
     [](const Unit &u) {
         return oneOf(u.module, {5, 6}) ? Command{40188, Reading::Percent} : Command{40174, Reading::Volts};
     }},
    {"LabelKWinInt1", [](const Unit &u) { return u.s.REC_HR && u.im.word(40022) == 1 && !u.s.HRMURAL; },
     "Image%1KWinInt", nullptr, {{87, 300, C}, {87, 120, C}, {87, 305, C}},
     [](const Unit &) { return Command{40186, Reading::Percent}; }},
    {"LabelBAinExt1", [](const Unit &u) { return u.s.REC_HR && oneOf(u.module, {7, 8, 9}); }, "Image%1BAinExt",
     nullptr, {{23, 300, C}, {23, 120, C}, {23, 305, C}},
     [](const Unit &) { return Command{40175, Reading::Volts}; }},
    // Wall-mounted units have their electric pre-heater outside the casing.
    {"LabelKWinExt1", [](const Unit &u) { return u.s.REC_HR && u.im.word(40022) == 1 && u.s.HRMURAL; },
     "Image%1KWinExt", nullptr, {{23, 300, C}, {23, 120, C}, {23, 305, C}},
     [](const Unit &) { return Command{40186, Reading::Percent}; }},
};

// Arrows of a heat-recovery unit by bypass state (0 closed, 1 open, 2 partly open) and by which
// streams run: supply only, both, none, exhaust only. An open bypass sends the exhaust round the
// exchanger ("RB"); otherwise both streams cross it ("RBM"). Any other state: no arrows.
const char *const RecoveryArrows[3][4] = {
    {"B", "RBM", "", "R"},
    {"B", "RB", "", "R"},
    {"B", "RBM", "", "R"},
};

QString arrowCode(const Unit &u, const VisuFlows &f)
{
    const bool supply = f.DebitPuls > 0;
    const bool exhaust = f.DebitExtr > 0;
    if (u.kind == Single)
        return supply || exhaust ? QStringLiteral("B") : QString();
    const int state = u.s.BYPASSSTATUS;
    if (state < 0 || state > 2)
        return QString();
    const int column = supply ? (exhaust ? 1 : 0) : (exhaust ? 3 : 2);
    return QLatin1String(RecoveryArrows[state][column]);
}

// A value never read from this unit is shown as unknown, never as a zero.
const QString Unknown = QStringLiteral("–");

QString temperatureText(const TemperatureRow &row, const Unit &u, const VisuTexts &texts)
{
    if (!u.im.known(row.reg))
        return QLatin1String(row.prefix) + Unknown;
    const int tenths = u.im.signedWord(row.reg);
    if (tenths < TemperatureMin || tenths > TemperatureMax)
        return QString();
    return QLatin1String(row.prefix) + texts.locale.toString(tenths / 10.0, 'f', 1) + texts.GetTrad(36);
}

QString commandText(const Command &c, const Unit &u, const VisuTexts &texts)
{
    if (!u.im.known(c.reg))
        return Unknown;
    const int value = u.im.word(c.reg);
    if (value > CommandMax)
        return QString();
    if (c.reading == Reading::Volts)
        return texts.locale.toString(value / 10.0, 'f', 1) + QLatin1Char(' ') + texts.GetTrad(112);
    return QString::number(value) + QLatin1Char(' ') + texts.GetTrad(30);
}

} // namespace

VisuFlows ComputeFlows(const RegisterImage &image, const DerivedState &state)
{
    const bool sum = state.FANS_2 && !state.BW_NO_SENSOR;
    VisuFlows f;
    f.DebitPuls = qint32(image.word(40065)) + (sum ? qint32(image.word(40069)) : 0);
    f.DebitExtr = qint32(image.word(40073)) + (sum ? qint32(image.word(40077)) : 0);
    return f;
}

QString UnitNameCharacters(const RegisterImage &image)
{
    QString name;
    for (int reg = 40010; reg <= 40017; ++reg) {
        const quint16 w = image.word(reg);
        name += QChar(w >> 8);
        name += QChar(w & 0xFF);
    }
    return name;
}

const QStringList &VisuLayerNames()
{
    static const QStringList names = {
        "ImageRODD", "ImageCFDD", "ImageROBW", "ImageCFBW",
        "ImageCF", "ImageCFB", "ImageCFR", "ImageCFRB", "ImageCFRBM",
        "ImageRO", "ImageROB", "ImageROR", "ImageRORB", "ImageRORBM",
        "ImageCFKWinInt", "ImageROKWinInt", "ImageCFKWoutInt", "ImageROKWoutInt",
        "ImageCFBApInt", "ImageROBApInt", "ImageCFKWinExt", "ImageROKWinExt",
        "ImageBApExt", "ImageBAmExt", "ImageCFBAinExt", "ImageROBAinExt", "ImageBApmExt", "ImageKWoutExt",
        "ImageCFCTgOpen", "ImageROCTgOpen", "ImageCFCTgClose", "ImageROCTgClose",
        "ImageCTdOpen", "ImageCTdClose",
        "ImageSFDD", "ImageSFBW", "ImageSFB", "ImageSFCTclose", "ImageSFCTopen",
        "ImageSFBApm", "ImageSFBAm", "ImageSFBAp", "ImageSFKW", "ImageSF",
    };
    return names;
}

QMap<QString, VisuLabel> VisuInitialLabels()
{
    QMap<QString, VisuLabel> labels;
    for (const LabelDesign &d : Design) {
        VisuLabel l;
        l.place = d.place;
        l.width = d.width;
        labels.insert(QLatin1String(d.name), l);
    }
    labels[QStringLiteral("LabelComIp")].small = true;
    for (const char *name : {"LabelPostVentil", "LabelCTenMouvement", "LabelAFactive"})
        labels[QLatin1String(name)].alert = true;
    return labels;
}

VisuView ComputeVisuView(const RegisterImage &im, const DerivedState &s, const VisuTexts &texts,
                         const QString &header)
{
    const Kind kind = s.SF ? Single : s.RO ? Rotary : Plate;
    const Unit u{im, s, kind, QLatin1String(kind == Single ? "SF" : kind == Rotary ? "RO" : "CF"), im.word(40550)};

    VisuView v;
    v.labels = VisuInitialLabels();
    auto label = [&v](const char *name) -> VisuLabel & { return v.labels[QLatin1String(name)]; };
    QSet<QString> shown;
    auto show = [&shown](const QString &layer) {
        Q_ASSERT(VisuLayerNames().contains(layer));
        shown.insert(layer);
    };

    // Header
    label("LabelComIp").text = header;
    label("LabelComIp").visible = true;

    // Flows: on a heat-recovery unit the exhaust stream is drawn on the left.
    v.flows = ComputeFlows(im, s);
    const bool secondFlow = s.SF2 || s.REC_HR;
    const qint32 left = s.REC_HR ? v.flows.DebitExtr : v.flows.DebitPuls;
    const qint32 right = s.REC_HR ? v.flows.DebitPuls : v.flows.DebitExtr;
    label("Label1").text = s.REC_HR ? texts.GetTrad(95) : texts.GetTrad(340) + QLatin1String(" 1");
    label("Label5").text = s.REC_HR ? texts.GetTrad(94) : texts.GetTrad(340) + QLatin1String(" 2");
    const bool flowsKnown = im.allKnown({40065, 40073});
    label("Label2").text = (flowsKnown ? QString::number(left) : Unknown) + QLatin1Char(' ') + texts.flowUnit;
    label("Label6").text = (flowsKnown ? QString::number(right) : Unknown) + QLatin1Char(' ') + texts.flowUnit;
    label("Label2").stale = label("Label6").stale = im.stale(40065);
    label("Label1").visible = label("Label2").visible = true;
    label("Label5").visible = label("Label6").visible = secondFlow;

    // Temperatures
    for (const TemperatureRow &row : Temperatures) {
        VisuLabel &l = label(row.label);
        l.text = temperatureText(row, u, texts);
        l.stale = im.stale(row.reg);
        l.visible = row.shown(u);
        l.place = row.place[kind];
    }
    for (const T8Move &m : T8Moves)
        if (m.kind == kind && std::find(std::begin(m.modules), std::end(m.modules), u.module) != std::end(m.modules))
            label("LabelVisuT8").place = m.place;

    // The unit and its airflow arrows (an empty code is the unit's layer without arrows).
    show(QLatin1String("Image") + u.exchanger + QLatin1String(s.ECO ? "BW" : "DD"));
    show(QLatin1String("Image") + u.exchanger + arrowCode(u, v.flows));

    // Batteries
    for (const BatteryRow &row : Batteries) {
        VisuLabel &l = label(row.label);
        l.visible = row.fitted(u);
        if (!l.visible)
            continue;
        show(QString::fromLatin1(kind == Single ? row.layerSingle : row.layerRecovery)
                 .replace(QLatin1String("%1"), u.exchanger));
        l.place = row.place[kind];
        l.text = commandText(row.command(u), u, texts);
        l.stale = im.stale(row.command(u).reg);
    }

    // CTin damper
    if (im.word(40024) == 1) {
        const bool open = im.word(40085) != 0;
        if (kind == Single) {
            show(QLatin1String(open ? "ImageSFCTopen" : "ImageSFCTclose"));
        } else {
            show(QLatin1String("Image") + u.exchanger + QLatin1String(open ? "CTgOpen" : "CTgClose"));
            show(QLatin1String(open ? "ImageCTdOpen" : "ImageCTdClose"));
        }
    }

    // State messages
    label("LabelPostVentil").text = texts.GetTrad(71);
    label("LabelCTenMouvement").text = texts.GetTrad(159);
    label("LabelAFactive").text = texts.GetTrad(308);
    label("LabelPostVentil").visible = im.word(40086) == 1;
    label("LabelCTenMouvement").visible = im.word(40085) == 1;
    label("LabelAFactive").visible = im.word(40519) == 1 && im.word(40083) != 0;

    for (const QString &name : VisuLayerNames())
        if (shown.contains(name))
            v.layers << name;
    return v;
}
