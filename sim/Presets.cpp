#include "sim/Presets.h"

#include "core/Device.h"

#include <cmath>

namespace sim {

namespace {

// clang-format off
const QList<Preset> kPresets = {
//   code   model name      unit name      SF    fans var  RO     BW     sensor TQf    modBP  bpm pre post bat CTin   l/s    mode steps             Pa   type    runtime
    {25000, "WX4 RVX4 DG",  "Workshop-DG", false, 1, 0, false, false, false, false, false, 0, 0, 0, 8,  false, false, 1,   800, 1200, 1600, 180, 120100, false},
    {25001, "WX4 RVX4 DL",  "Kitchen-DL",  false, 1, 0, false, false, false, false, false, 0, 1, 1, 0,  true,  false, 1,   600,  900, 1200, 160,  80050, false},
    {25002, "WX2 RVX4 F",   "Toilets-F",   true,  1, 0, false, false, false, false, false, 0, 0, 0, 10, false, false, 1,   100,  180,  260, 120,  70312, false},
    {25003, "WX4 RVX4 CPT", "Hall-CPT",    false, 1, 0, false, true,  false, false, true,  0, 0, 0, 7,  false, false, 6,    30,   55,   80,   0, 150200, false},
    {25009, "WX4 RVX4 DT",  "Offices-DT",  false, 1, 0, true,  false, false, false, false, 0, 0, 0, 4,  false, false, 2,  1000, 1600, 2200, 200, 200300, false},
    {25014, "WX2 RVX4 SC",  "Storage-SC",  true,  1, 0, false, false, false, false, false, 0, 0, 0, 5,  false, false, 1,   120,  200,  280, 130,  70225, true},
    {25019, "WX2 RVX4 DM",  "Flat-DM",     false, 1, 0, false, false, false, false, false, 0, 1, 0, 0,  false, true,  1,    30,   50,   70, 100,  30010, false},
    {26000, "WX4 RVX5 DG",  "Office-DG",   false, 2, 0, false, true,  true,  false, true,  2, 1, 0, 3,  true,  false, 1,  1500, 2500, 3500, 250, 350400, false},
    {26001, "WX4 RVX5 DT",  "School-DT",   false, 1, 2, true,  true,  true,  false, false, 0, 0, 2, 2,  false, false, 4,  1200, 2000, 2800, 220, 250300, false},
    {26002, "WX2 RVX5 DM",  "House-DM",    false, 1, 0, false, false, false, false, true,  1, 0, 0, 11, false, false, 1,   150,  250,  350, 140,  45010, false},
    {26003, "WX2 RVX5 F",   "Garage-F",    true,  2, 2, false, true,  true,  false, false, 0, 0, 0, 1,  false, false, 3,   300,  500,  700, 150,  90410, false},
    {26004, "WX2 RVX5 SC",  "Cellar-SC",   true,  2, 0, false, true,  true,  true,  false, 0, 0, 0, 6,  false, false, 6,    25,   45,   70,   0,  90330, false},
    {26005, "WX2 RVX5 DR",  "Studio-DR",   false, 1, 0, false, false, false, false, false, 0, 0, 0, 9,  false, false, 1,   150,  250,  350, 140,  40020, false},
};
// clang-format on

bool inSet(int v, std::initializer_list<int> set)
{
    for (int x : set)
        if (x == v)
            return true;
    return false;
}

void writeName(Registers &r, const char *name)
{
    const QByteArray n = QByteArray(name).left(16);
    for (int k = 0; k < 8; ++k) {
        const int hi = 2 * k < n.size() ? quint8(n[2 * k]) : 0;
        const int lo = 2 * k + 1 < n.size() ? quint8(n[2 * k + 1]) : 0;
        r.set(40010 + k, quint16(hi << 8 | lo));
    }
}

int pct(int value, int percent) { return int(std::lround(value * percent / 100.0)); }

// One slot of the week programme: 10 registers from 41000 + 60 * day + 10 * slot.
void writeSlot(Registers &r, int day, int slot, int start, int mode, int s1, int s2)
{
    const int base = 41000 + 60 * day + 10 * slot;
    for (int i = 0; i < 10; ++i)
        r.set(base + i, 0);
    r.set(base, quint16(start));
    r.set(base + 1, quint16(mode));
    r.set(base + 3, quint16(s1));
    r.set(base + 4, quint16(s2));
    r.set(base + 5, 210);
    r.set(base + 6, 240);
    r.set(base + 7, 0);   // bypass automatic
}

void writeEmptySlot(Registers &r, int day, int slot)
{
    const int base = 41000 + 60 * day + 10 * slot;
    for (int i = 0; i < 10; ++i)
        r.set(base + i, 0);
    r.set(base, 0xFFFF);
}

// An office programme: on weekdays from 7:00 with a busy midday and a quiet evening, off at
// night; on weekends a short low-speed run.
void writeWeekProgramme(Registers &r, const Preset &p, int ratio)
{
    const bool factors = p.mode == 2 || p.mode == 3 || p.mode == 4;   // slots carry % factors
    auto second = [&](int flow) { return p.singleFlow && p.fans == 1 ? 0 : pct(flow, ratio); };
    auto s1 = [&](int flow, int factor) { return factors ? factor : flow; };
    auto s2 = [&](int flow, int factor) { return factors ? factor : second(flow); };
    for (int day = 0; day < 7; ++day) {
        for (int slot = 0; slot < 6; ++slot)
            writeEmptySlot(r, day, slot);
        if (day < 5) {
            writeSlot(r, day, 0, 700, p.mode, s1(p.step2, 100), s2(p.step2, 100));
            writeSlot(r, day, 1, 1130, p.mode, s1(p.step3, 120), s2(p.step3, 120));
            writeSlot(r, day, 2, 1400, p.mode, s1(p.step2, 100), s2(p.step2, 100));
            writeSlot(r, day, 3, 1830, p.mode, s1(p.step1, 60), s2(p.step1, 60));
            writeSlot(r, day, 4, 2200, 0, 0, 0);
        } else {
            writeSlot(r, day, 0, 900, p.mode, s1(p.step1, 60), s2(p.step1, 60));
            writeSlot(r, day, 1, 2000, 0, 0, 0);
        }
    }
}

void writePeriod(Registers &r, int first, int d1, int m1, int d2, int m2)
{
    r.set(first, quint16(d1));
    r.set(first + 1, quint16(m1));
    r.set(first + 2, quint16(d2));
    r.set(first + 3, quint16(m2));
}

} // namespace

const QList<Preset> &presets() { return kPresets; }

const Preset *findPreset(quint16 model)
{
    for (const Preset &p : kPresets)
        if (p.model == model)
            return &p;
    return nullptr;
}

QString modelName(quint16 model)
{
    const Preset *p = findPreset(model);
    return p ? QString::fromLatin1(p->modelName) : QString();
}

bool measuresAirflow(const Preset &p)
{
    return !(p.backwardFans && !p.airflowSensor) && !p.torqueForced;
}

void updateBatteryFlags(Registers &r)
{
    const int module = r.get(40550);
    const bool heat = r.get(40023) != 0 || inSet(module, {1, 3, 4, 5, 6, 8, 9, 10, 11});
    const bool cool = inSet(module, {2, 3, 4, 6, 9, 11});
    r.set(40089, heat ? 1 : 0);
    r.set(40090, cool ? 1 : 0);
}

void applyPreset(Registers &r, const Preset &p)
{
    writeName(r, p.unitName);

    // How the unit is built, as the controller reports it (400xx) and as the factory page sets it
    // (406xx, 4042x); the controller keeps the two in step.
    if (p.singleFlow) {
        r.set32(40050, p.typeCode);
        r.set32(40421, p.typeCode);
        r.set32(40020, 0);
        r.set32(40600, 0);
    } else {
        r.set32(40020, p.typeCode);
        r.set32(40600, p.typeCode);
        r.set32(40050, 0);
        r.set32(40421, 0);
    }
    r.set(40022, quint16(p.preHeater));
    r.set(40602, quint16(p.preHeater));
    r.set(40023, quint16(p.postHeater));
    r.set(40603, quint16(p.postHeater));
    r.set(40024, p.ctin);
    r.set(40604, p.ctin);
    r.set(40025, p.modulatingBypass);
    r.set(40605, p.modulatingBypass);
    r.set(40026, p.backwardFans);
    r.set(40027, p.rotary);
    r.set(40028, p.torqueForced);
    r.set(40608, p.torqueForced);
    r.set(40031, p.airflowSensor);
    r.set(40607, p.airflowSensor);
    r.set(40606, p.rotary ? 12 : 0);
    r.set(40550, quint16(p.batteryModule));
    updateBatteryFlags(r);
    r.set(40562, quint16(p.bypassMode));
    r.set(40585, p.litresPerSecond);
    r.set(40423, quint16(p.fans));
    r.set(40443, quint16(p.fanVariant));

    // Operating mode and airflow steps. Two independent single-flow fans get their own steps.
    const bool independent = p.singleFlow && p.fans == 2 && p.fanVariant == 2;
    const int ratio = p.singleFlow ? (p.fans == 2 ? 80 : 100) : 95;
    r.set(40426, quint16(p.mode));
    r.set(40052, quint16(p.mode));
    r.set(40427, quint16(ratio));
    r.set(40428, quint16(p.step1));
    r.set(40429, quint16(p.step2));
    r.set(40430, quint16(p.step3));
    r.set(40451, quint16(independent ? pct(p.step1, 80) : 0));
    r.set(40452, quint16(independent ? pct(p.step2, 80) : 0));
    r.set(40453, quint16(independent ? pct(p.step3, 80) : 0));
    r.set(40548, quint16(pct(p.step3, 120)));   // boost
    r.set(40549, quint16(pct(p.step3, 120)));
    r.set(40511, quint16(p.step3));             // airflow during a fire alarm
    r.set(40512, 0);

    // Pressure alarm and its references, measured at delivery with a clean filter.
    const bool sensing = measuresAirflow(p) && p.nominalPressure > 0;
    r.set(40431, sensing);
    r.set(40432, 60);
    r.set(40433, 60);
    r.set(40434, quint16(p.step2));
    r.set(40436, quint16(independent ? pct(p.step2, 80) : 0));
    const int exhaust = p.singleFlow && p.fans == 1 ? 0 : independent ? pct(p.step2, 80) : pct(p.step2, ratio);
    r.set(40061, quint16(sensing ? p.step2 : 0));
    r.set(40062, quint16(sensing ? p.nominalPressure : 0));
    r.set(40063, quint16(sensing ? exhaust : 0));
    r.set(40064, quint16(sensing && exhaust ? int(std::lround(p.nominalPressure * double(exhaust) * exhaust
                                                               / (double(p.step2) * p.step2)))
                                 : 0));

    // 0-10 V characteristic (LS), sleep factor, stop thresholds.
    r.set(40438, 20);
    r.set(40439, 100);
    r.set(40440, quint16(p.step1));
    r.set(40441, quint16(p.step3));
    r.set(40442, 50);
    r.set(40501, 0);
    r.set(40502, 10);
    r.set(40503, 0);
    r.set(40504, 95);
    r.set(40505, 0);
    r.set(40584, 0);

    // Constant pressure: references in Pa (CPf) and as sensor voltage (CP), sensor 0-500 Pa.
    r.set(40568, 10);
    r.set(40569, 500);
    r.set(40559, 100);
    const int pNom = p.nominalPressure ? p.nominalPressure : 150;
    r.set(40444, quint16(p.step2));
    r.set(40448, quint16(independent ? pct(p.step2, 80) : pct(p.step2, ratio)));
    r.set(40445, quint16(pNom));
    r.set(40450, quint16(pct(pNom, 80)));
    r.set(40446, quint16(pNom * 100 / 500));    // 0.1 V on a 0-10 V, 0-500 Pa sensor
    r.set(40449, quint16(pct(pNom, 90) * 100 / 500));
    r.set(40506, 6);
    r.set(40507, 0);

    // Temperatures (0.1 °C): comfort, cooling, free-cooling, neutral band.
    r.set(40425, 210);
    r.set(40447, 240);
    r.set(40454, 220);
    r.set(40589, 0);
    r.set(40590, 230);
    r.set(40591, 200);
    r.set(40570, p.model == 26004 ? 1 : 0);
    r.set(40571, 5);
    r.set(40572, 160);
    r.set(40573, 300);

    // Bypass and frost protection. Frost protection by airflow reduction is the choice when the
    // unit has no other means (pre-heater, water pre-heater, wheel, antifreeze bypass).
    r.set(40513, 120);
    r.set(40514, 220);
    r.set(40515, 0);
    r.set(40516, quint16(p.step2));
    r.set(40517, quint16(p.step2));
    r.setInt(40518, -30);
    const bool otherFrostMeans = p.preHeater != 0 || inSet(p.batteryModule, {7, 8, 9}) || p.rotary
        || (p.modulatingBypass && (p.bypassMode == 0 || p.bypassMode == 2));
    r.set(40519, !p.singleFlow && !otherFrostMeans);
    r.setInt(40520, -50);
    r.set(40521, 10);
    r.set(40522, 0);
    r.set(40564, 3);
    r.set(40565, 0);

    // Heater regulation and the battery module.
    r.set(40523, 50);
    r.set(40524, 120);
    r.set(40525, 0);
    r.set(40526, 5);
    r.set(40527, 50);
    r.set(40528, 120);
    r.set(40529, 0);
    r.set(40551, 5);
    r.setInt(40552, 50);
    r.setInt(40553, 50);
    r.setInt(40554, 70);
    const bool electric = p.preHeater == 1 || p.postHeater == 1 || inSet(p.batteryModule, {5, 6, 10, 11});
    r.set(40532, electric);
    r.set(40533, 90);

    // Fans, outputs, fire alarm, run time, boost, humidity.
    r.set(40500, 0);
    r.set(40508, 20);
    r.set(40509, 1);
    r.set(40510, 0);
    r.set(40530, 0);
    r.set(40531, 0);
    r.set(40534, 1);
    r.set(40535, p.showRunTime);
    r.set(40536, 0);
    r.set32(40537, 20000);
    r.set(40539, 0);
    r.set32(40540, 40000);
    r.set(40555, 0);
    r.set(40556, 0);
    r.set(40557, 0);
    r.set(40577, 0);
    r.set(40578, 70);
    r.set(40579, 60);
    r.set(40580, 0);
    r.set(40581, 100);
    r.set(40582, 0);
    r.set(40583, 100);
    r.set(Device::AntiFrostDpa, 0);
    r.set(Device::CpSensor, 0);
    r.set(Device::CaSensor, 0);

    // Maintenance reminders (3 and 12 months) on.
    r.set(40457, 2190);
    r.set(40458, 8760);

    // Access codes, all protected.
    r.set(40546, 1);
    r.set(40547, pins::Installer);
    r.set(40574, 1);
    r.set(40575, pins::Advanced);
    r.set(40576, pins::Factory);

    // Quick commands released: speed from the contacts (K1 and K2 closed: step 2). On the LS unit
    // K2 is the 0-10 V input, at 6.0 V.
    r.set(40200, 0);
    r.set(40201, 0);
    r.set(40203, 0);
    r.set(40223, 0);
    r.set(40228, 0);
    r.set(40229, 0);
    r.set(40230, 0);
    r.set(40150, p.mode == 2 ? 0x0001 : 0x0003);
    r.set(40153, p.mode == 2 ? 60 : 0);
    r.set(40154, 0);

    writeWeekProgramme(r, p, ratio);
    // Season periods: no bypass in winter (heat-recovery units), no post-heating in summer,
    // no post-cooling in winter.
    writePeriod(r, 41800, p.singleFlow ? 0 : 1, p.singleFlow ? 0 : 11, p.singleFlow ? 0 : 31, p.singleFlow ? 0 : 3);
    const bool heat = r.get(40089) != 0, cool = r.get(40090) != 0;
    writePeriod(r, 41804, heat ? 15 : 0, heat ? 5 : 0, heat ? 15 : 0, heat ? 9 : 0);
    writePeriod(r, 41808, cool ? 15 : 0, cool ? 10 : 0, cool ? 15 : 0, cool ? 4 : 0);
}

} // namespace sim
