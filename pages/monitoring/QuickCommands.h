#pragma once
// The rules behind the quick commands that do not need a screen: what the control-source code
// says, how the comfort mode is read from the battery registers and contacts, and which writes
// each step of a comfort-button press makes. Pure functions of register values and flags.
#include <QList>
#include <QtGlobal>

namespace QuickCommands {

// Registers of the quick commands.
enum Reg : int {
    RunState = 40053,         // speed step, or 0 stopped / 1 running / 3 sleep
    FrostState = 40083,
    BypassState = 40084,
    ControlSource = 40087,
    Contacts = 40150,         // bit 12: IN10 = cooling off, bit 13: IN11 = heating off
    StatusWord = 40168,       // bit 6: pressure alarm
    ControlRequest = 40200,   // 0 manual, 2 time table
    LeaveTimeTable = 40201,
    SpeedRequest = 40203,
    BypassForcing = 40223,
    Boost = 40228,
    CoolingOff = 40229,
    HeatingOff = 40230,
    ClockSeconds = 40400,
    ClockMinutes = 40401,
    ClockHours = 40402,
    ClockWeekday = 40406,     // 0 Monday .. 6 Sunday
    HeatingSetpoint = 40425,  // 0.1 °C
    OperatingMode = 40426,
    FanArrangement = 40443,   // 2 hides sleep in mode CP
    CoolingSetpoint = 40447,  // 0.1 °C
    SleepHiddenInLS = 40505,
    ShowRunTime1 = 40534,
    ShowRunTime2 = 40535,
    AutoChangeover = 40589,   // firmware with COMPATIBLE_24 only
};
constexpr int RunTimeLow = 40081;   // 32-bit, high word in 40082

// Catalogue text number of a control source, 0 when the code has none.
int ControlSourceText(quint16 source);

// The comfort mode shown on the comfort button.
enum ComfortTag : int { ComfortOff = 0, ComfortHeating = 1, ComfortCooling = 2, ComfortAuto = 3 };

// Heating and cooling as the contacts and the two "off" registers leave them. The registers
// are meant to hold 0 or 1; any other value makes the battery neither on nor off.
struct Batteries {
    bool heatingOn = false, heatingOff = false, coolingOn = false, coolingOff = false;
};
Batteries JudgeBatteries(bool contactCoolingOff, bool contactHeatingOff, quint16 coolingOffReg, quint16 heatingOffReg);

struct Unit {
    bool postHeat = false, postCool = false, compatible24 = false;
};

// The comfort tag after a refresh; `tag` is kept when no rule applies.
int ComfortTagFor(int tag, const Unit &unit, const Batteries &b, quint16 autoChangeover);

struct Write {
    int reg;
    quint16 value;
    bool operator==(const Write &o) const { return reg == o.reg && value == o.value; }
};

// The writes of step 1..3 of a comfort-button press, judged on the values at the step's start;
// empty when none of the step's rules applied.
QList<Write> ComfortStep(int step, const Unit &unit, const Batteries &b, quint16 autoChangeover);

} // namespace QuickCommands
