#pragma once
// Factory builds of the thirteen controller models: for each model code, how a typical unit of
// that model is built (exchanger, fans, batteries, bypass) and how it leaves the factory
// (operating mode, airflow steps, PINs, name, week programme).
#include "sim/Registers.h"
#include <QList>
#include <QString>

namespace sim {

struct Preset {
    quint16 model;
    const char *modelName;      // name announced with the model code
    const char *unitName;       // 16 printable characters at most, no blanks (40010..40017)
    bool singleFlow;            // plain fans instead of supply and exhaust with heat recovery
    int fans;                   // 40423: single-flow 1 or 2 fans; double-flow 1, or 2 per air stream
    int fanVariant;             // 40443: single-flow 0 fan 2 follows fan 1, 2 independent; CP side otherwise
    bool rotary;                // 40027: rotary wheel instead of a plate exchanger
    bool backwardFans;          // 40026: backward-curved fans
    bool airflowSensor;         // 40031: backward fans fitted with an airflow sensor
    bool torqueForced;          // 40028: TQ mode forced
    bool modulatingBypass;      // 40025
    int bypassMode;             // 40562: 0 antifreeze, 1 free-cooling, 2 both
    int preHeater;              // 40022: 0 none, 1 electric
    int postHeater;             // 40023: 0 none, 1 electric, 2 hot-water battery
    int batteryModule;          // 40550: external battery module code 0..11
    bool ctin;                  // 40024: CTin damper fitted
    bool litresPerSecond;       // 40585: airflows in l/s
    int mode;                   // 40426 at delivery
    int step1, step2, step3;    // airflow (or torque %) of speed steps K1..K3, per air stream
    int nominalPressure;        // Pa at step 2 with a clean filter (0: no pressure sensing)
    quint32 typeCode;           // REC type (double-flow) or fan type (single-flow)
    bool showRunTime;           // status bar shows the run time instead of the clock
};

namespace pins {
// Access codes at delivery; the factory code is the unit's own, not the terminal's default.
constexpr quint16 Advanced = 1357;
constexpr quint16 Installer = 2468;
constexpr quint16 Factory = 8642;
}

const QList<Preset> &presets();
const Preset *findPreset(quint16 model);
QString modelName(quint16 model);   // empty for an unknown code

// Whether the build has an airflow sensor on its fans (false: "airflows" are torques in %).
bool measuresAirflow(const Preset &p);

// Writes the configuration, setpoints, week programme and season periods of the preset. Leaves
// the identity (signature, model, firmware), the clock and the counters alone.
void applyPreset(Registers &r, const Preset &p);

// 40089 / 40090: the controller reports whether a post-heater / post-cooler is configured,
// from the internal post-heater (40023) and the external battery module (40550).
void updateBatteryFlags(Registers &r);

} // namespace sim
