/*
 * Advances the unit's temperatures by one time step and writes the resulting sensor readings,
 * exchanger states and battery commands into the controller registers. step does the work: it
 * derives the outdoor temperature from the controller clock and lags the outdoor and indoor values
 * toward it. It lets bypass set the bypass or wheel state, then chains pre-heater, exchanger and
 * post-heating or cooling into a supply temperature, and finally hands the commands to batteries.
 * All temperatures are tenths of a degree. m_t1, m_t2, m_t3 and m_t5 persist between steps, and
 * reset makes the next step start them afresh from the current outdoor value.
 */
#include "sim/Climate.h"

#include <QtMath>
#include <algorithm>

namespace sim {

namespace {

constexpr double OutdoorTauMs = 60000;   // the outdoor sensor follows the weather slowly
constexpr double UnitTauMs = 15000;      // air temperatures inside the unit settle in seconds
constexpr int PreHeaterSpan = 100;       // tenths: a full pre-heater lifts the air by 10 °C
constexpr int HeaterSpan = 150;          // a full post-heater adds 15 °C
constexpr int CoolerSpan = 100;          // a full cooler takes 10 °C off

// A linear search in the brace list, used below for the module code sets.
bool inSet(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// Clamps to 0..100, then rounds half up: 33.5 becomes 34, -7 becomes 0 and 140 becomes 100.
int clampPercent(double v) { return int(std::clamp(v, 0.0, 100.0) + 0.5); }

} // namespace

void Climate::step(Registers &r, const ClimateInput &in, double dtMs, Noise &noise)
{
    QDateTime now;
    // Without a valid clock the day is held at noon.
    double hour = 12;
    // The sine peaks at 15:00 and bottoms out at 03:00, so the default mean of 80 gives 130 and 30
    // tenths.
    if (ControllerClock::read(r, &now))
        hour = now.time().hour() + now.time().minute() / 60.0;
    // Coldest before dawn, warmest in the afternoon, 5 °C either side of the mean.
    const double outdoor = m_outdoorMean + 50 * qSin(2 * M_PI * (hour - 9) / 24);
    // The indoor value moves 1 tenth for each 10 tenths of outdoor change, starting from 215 at 80
    // outdoor: m_t1 = 30 gives 215 - 5 = 210.
    const double indoor = 215 + (m_t1 - 80) / 10;
    // On the first step after construction or reset the state jumps straight to steady values
    // instead of lagging up from zero.
    if (!m_started) {
        m_t1 = outdoor;
        m_t2 = 215 + (outdoor - 80) / 10;
        m_t3 = m_t5 = m_t2;
        m_started = true;
    }
    // Each step closes the share of the gap that lagFactor gives for dtMs against the time
    // constant.
    m_t1 += (outdoor - m_t1) * lagFactor(dtMs, OutdoorTauMs);
    m_t2 += (indoor - m_t2) * lagFactor(dtMs, OutdoorTauMs);

    const bool rotary = r.get(40027) == 1;
    bool wheelStopped = false;
    // bypass must run first, because it writes 40084 and the wheel flag that the efficiency choice
    // below reads.
    bypass(r, in, &wheelStopped);
    const int bypassState = r.get(40084);
    // eta is the share of the indoor-outdoor difference the exchanger recovers; with a single flow
    // there is no exhaust air to recover from, so it stays 0.
    double eta = 0;
    if (!in.singleFlow) {
        if (rotary)
            eta = wheelStopped ? 0.05 : 0.78;
        else
            eta = bypassState == 1 ? 0.05 : bypassState == 2 ? 0.4 : 0.85;
    }

    // Frost protection of the exchanger by airflow reduction: 2 reducing, 1 at the low limit.
    int frost = 0;
    if (!in.singleFlow && r.get(40519) == 1 && in.running) {
        // The first threshold is tested first, so a temperature below both registers reports 1.
        if (m_t1 < r.getSigned(40520))
            frost = 1;
        else if (m_t1 < r.getSigned(40521))
            frost = 2;
    }
    // Written on every step, so 0 replaces any earlier state once the conditions lapse.
    r.set(40083, quint16(frost));

    const int module = r.get(40550);
    const bool preHeater = r.get(40022) == 1 || inSet(module, {7, 8, 9});
    const int frostSetpoint = r.getSigned(40518);
    // The command would lift m_t1 exactly to the frost setpoint unless clamped: a setpoint of -50
    // and m_t1 = -80 give 30 %, and t1eff becomes -50.
    const int preCmd = preHeater && in.running && m_t1 < frostSetpoint
        ? clampPercent((frostSetpoint - m_t1) * 100.0 / PreHeaterSpan) : 0;
    const double t1eff = m_t1 + preCmd * PreHeaterSpan / 100.0;
    // Example: t1eff 30, m_t2 210 and eta 0.85 give 30 + 0.85 * 180 = 183.
    const double afterExchanger = t1eff + eta * (m_t2 - t1eff);

    const int heatSp = in.slot ? in.slot->heatSetpoint : r.get(40425);
    const int coolSp = in.slot ? in.slot->coolSetpoint : r.get(40447);
    const bool heatOn = r.get(40089) != 0 && r.get(40230) == 0 && !r.bit(40150, 13) && !inSeasonPeriod(r, 41804);
    const bool coolOn = r.get(40090) != 0 && r.get(40229) == 0 && !r.bit(40150, 12) && !inSeasonPeriod(r, 41808);
    // As with the pre-heater, the command would bring the air to the setpoint: 150 after the
    // exchanger and a setpoint of 180 give 20 % of the 150-tenth span.
    const int heatCmd = in.running && heatOn && afterExchanger < heatSp
        ? clampPercent((heatSp - afterExchanger) * 100.0 / HeaterSpan) : 0;
    // Cooling is only commanded while heating is 0, so the two never act together, which batteries
    // relies on for the shared reversible battery.
    const int coolCmd = in.running && coolOn && heatCmd == 0 && afterExchanger > coolSp
        ? clampPercent((afterExchanger - coolSp) * 100.0 / CoolerSpan) : 0;

    // Standing still, the air in the unit takes the indoor temperature.
    const double supplyTarget = in.running
        ? afterExchanger + heatCmd * HeaterSpan / 100.0 - coolCmd * CoolerSpan / 100.0 : m_t2;
    // The exhaust loses what the supply air gained, mirrored through the same eta.
    const double exhaustTarget = in.running ? m_t2 - eta * (m_t2 - t1eff) : m_t2;
    m_t5 += (supplyTarget - m_t5) * lagFactor(dtMs, UnitTauMs);
    m_t3 += (exhaustTarget - m_t3) * lagFactor(dtMs, UnitTauMs);

    // A fitted sensor reports its value after noise(1.0), rounded to whole tenths; an unfitted one
    // reports NoSensor.
    auto sensor = [&](int reg, bool fitted, double tenths) {
        r.setInt(reg, fitted ? int(std::lround(tenths + noise(1.0))) : NoSensor);
    };
    const bool internalWater = r.get(40023) == 2;
    sensor(40155, true, m_t1);
    sensor(40156, true, m_t2);
    sensor(40157, !in.singleFlow && !rotary, m_t3);
    sensor(40158, internalWater, 200 + heatCmd * 0.5);
    sensor(40159, true, m_t5);
    sensor(40160, !in.singleFlow && (rotary || r.get(40025) != 0), afterExchanger);
    sensor(40161, inSet(module, {1, 3, 4, 8, 9}) && !internalWater, 200 + heatCmd * 1.0);
    // Modules with a cooler use 40162 for the cooling value; on other modules it is fitted only
    // for 7 and 8, with a value that follows the pre-heater command.
    if (inSet(module, {2, 3, 4, 6, 9, 11}))
        sensor(40162, true, 140 - coolCmd * 0.4);
    else
        sensor(40162, inSet(module, {7, 8}), 150 + preCmd * 0.5);

    batteries(r, preCmd, heatCmd, coolCmd);
    // Derived only from this step's commands, so it turns false in the step in which the electric
    // heaters drop to 0.
    m_electric = (preCmd > 0 && r.get(40022) == 1)
        || (heatCmd > 0 && (r.get(40023) == 1 || (r.get(40023) == 0 && inSet(module, {5, 6, 10, 11}))));
}

void Climate::bypass(Registers &r, const ClimateInput &in, bool *wheelStopped)
{
    // A single flow has no exchanger to bypass, and wheelStopped is left as the caller set it.
    if (in.singleFlow) {
        r.set(40084, 0);
        return;
    }
    const bool forced = r.get(40223) == 1 || (in.slot && in.slot->bypass == 2);
    const bool blocked = (in.slot && in.slot->bypass == 1) || inSeasonPeriod(r, 41800);
    // Free cooling: outside cooler than inside, yet warm enough, and the room above its limit.
    const bool wanted = m_t1 > r.getSigned(40513) && m_t2 > r.getSigned(40514) && m_t1 < m_t2;
    // A forced bypass overrides both the block and the free-cooling conditions.
    const bool open = forced || (!blocked && wanted);
    if (r.get(40027) == 1) {
        *wheelStopped = open;   // a wheel has no bypass: it stops turning instead
        r.set(40084, 0);
        return;
    }
    int state = 0;
    // State 2, the partial opening, applies only when not forced, with 40025 set and the room less
    // than 10 tenths above its limit: m_t2 245 against a limit of 240 gives 2, and 255 gives 1.
    if (open)
        state = !forced && r.get(40025) == 1 && m_t2 - r.getSigned(40514) < 10 ? 2 : 1;
    r.set(40084, quint16(state));
}

void Climate::batteries(Registers &r, int preCmd, int heatCmd, int coolCmd)
{
    // Every output is cleared first, so an output whose battery no longer applies does not keep an
    // old command.
    for (int reg : {40172, 40174, 40175, 40182, 40186, 40187, 40188})
        r.set(reg, 0);
    const int module = r.get(40550);
    // Commands: % for electric heaters, 0.1 V for water valves (100 % = 10.0 V).
    if (r.get(40022) == 1) {
        // The electric pre-heater drives two registers with the same percentage.
        r.set(40186, quint16(preCmd));
        r.set(40182, quint16(preCmd));
    } else if (inSet(module, {7, 8, 9})) {
        r.set(40175, quint16(preCmd));
    }
    if (r.get(40023) == 1)
        r.set(40187, quint16(heatCmd));
    else if (r.get(40023) == 2)
        r.set(40172, quint16(heatCmd));
    else if (inSet(module, {1, 3, 4, 8, 9, 10, 11}))
        r.set(40174, quint16(heatCmd));
    else if (inSet(module, {5, 6}))
        r.set(40188, quint16(heatCmd));
    // Modules 4 and 9 write cooling over the heating command in 40174, but only when coolCmd > 0,
    // by which point step has already held heatCmd at 0.
    if (inSet(module, {4, 9}) && coolCmd > 0)
        r.set(40174, quint16(coolCmd));     // one reversible battery
    else if (inSet(module, {2, 3, 6, 11}))
        r.set(40175, quint16(coolCmd));
}

} // namespace sim
