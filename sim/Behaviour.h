#pragma once
// The controller's own working: who is in control (quick commands, time table, contacts,
// alarms), how the fans run in each operating mode, the initialisation runs, the run-time and
// maintenance counters, the supervision alarms, and the reaction to command registers.
#include "sim/Climate.h"
#include "sim/Clock.h"
#include "sim/Noise.h"
#include "sim/Registers.h"

namespace sim {

struct Preset;

// What the controller decided for this moment.
struct ControlState {
    int mode = 0;           // mode run (reported in 40052; 9 while an initialisation runs)
    int step = 0;           // CA/TQ: speed step 1..3; LS/CP/CPf: 0 stopped, 1 running, 3 sleep
    int source = 0;         // who is in control (40087)
    bool timeTable = false; // the week programme rules (40200 = 2)
    bool hasSlot = false;   // ... and a slot of it is in force
    WeekSlot slot;
    bool boost = false;
    bool fire = false;      // fire alarm: fans at their fire-alarm airflows
    bool stopped = false;   // an alarm stops the fans
};

class Behaviour {
public:
    static constexpr int InitDurationMs = 5000;   // an initialisation shows mode 9 this long
    static constexpr int CtinOpeningMs = 3000;    // the CTin damper opens before the fans start

    explicit Behaviour(quint32 seed = 1);

    // The duct the unit works into, from its build: pressure at step 2 with a clean filter.
    void configure(const Preset &p);
    void reset();   // forget what was running (after a factory reset)

    void tick(Registers &r, int elapsedMs);
    // The controller's reaction to a register a client has just written. With live set, the
    // state registers (mode, step, control source) follow at once.
    void written(Registers &r, int reg, quint16 value, bool live);

    void setOutdoorMean(int tenths) { m_climate.setOutdoorMean(tenths); }
    void setNoise(bool on) { m_noise.setEnabled(on); }
    bool initialising() const { return m_init != Init::None; }

    ControlState decide(const Registers &r) const;

private:
    enum class Init { None, Alarm, CPf, CP };

    struct Flows {
        double supply = 0, exhaust = 0;   // per air stream (single-flow: fan 1 and fan 2)
    };

    Flows targets(const Registers &r, const ControlState &c) const;
    Flows modeFlows(const Registers &r, const ControlState &c) const;
    Flows lsFlows(const Registers &r, const ControlState &c) const;
    Flows pressureFlows(const Registers &r, const ControlState &c) const;
    double secondStream(const Registers &r, double first, int step) const;
    double flowForPressure(const Registers &r, double pascal) const;
    double pressureAt(const Registers &r, double flow, bool regulated) const;
    double demand() const;   // slow change of the duct resistance (dampers of the rooms)

    void applyControl(Registers &r, const ControlState &c) const;
    void runFans(Registers &r, const ControlState &c, int elapsedMs);
    void writeFans(Registers &r, const ControlState &c);
    void startInit(Registers &r, Init kind);
    void finishInit(Registers &r);
    void count(Registers &r, int elapsedMs);
    void supervise(Registers &r, const ControlState &c);

    ControllerClock m_clock;
    Climate m_climate;
    Noise m_noise;
    double m_duct = 1e-4;       // Pa per (airflow unit)^2
    double m_maxFlow = 1e6;
    Flows m_flow;               // as the fans run now
    Init m_init = Init::None;
    int m_initLeftMs = 0;
    int m_ctinMs = 0;
    int m_postVentLeftMs = 0;
    bool m_wasRunning = false;
    qint64 m_runMs = 0;         // run time not yet counted as a full hour
    qint64 m_uptimeMs = 0;
};

} // namespace sim
