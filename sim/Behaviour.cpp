/*
 * Simulates the controller's working one tick at a time. tick advances the clock and any
 * initialisation countdown. decide then derives mode, step and control source from the registers,
 * and applyControl reports them. runFans takes target airflows from targets and modeFlows, with
 * lsFlows and pressureFlows for the voltage and pressure modes. It eases the running airflows
 * toward those targets, and writeFans publishes airflows, pressures and sensor voltages. The
 * register set holds the shared state; members keep the running flows, the timers and the
 * initialisation in progress.
 */
#include "sim/Behaviour.h"

#include "core/Device.h"

#include "sim/Presets.h"
#include "sim/UnitBuild.h"

#include <QtMath>
#include <algorithm>

namespace sim {

namespace {

constexpr double FanTauMs = 1000;      // fans reach a new airflow within a few seconds

} // namespace

using namespace build;

Behaviour::Behaviour(quint32 seed) : m_noise(seed) {}

void Behaviour::configure(const Preset &p)
{
    const double pNominal = p.nominalPressure > 0 ? p.nominalPressure : 150;
    // Scales the duct so that the step-2 airflow needs the nominal pressure (150 Pa if the preset
    // gives none). With step2 = 200, m_duct = 150 / 40000 = 0.00375, so pressureAt(200) is 150 Pa
    // before dirt and demand. flowForPressure never returns more than twice step 3.
    m_duct = pNominal / (double(p.step2) * p.step2);
    m_maxFlow = 2.0 * p.step3;
}

void Behaviour::reset()
{
    m_flow = {};
    m_init = Init::None;
    m_initLeftMs = m_ctinMs = m_postVentLeftMs = 0;
    m_wasRunning = false;
    m_climate.reset();
}

ControlState Behaviour::decide(const Registers &r) const
{
    ControlState c;
    c.timeTable = r.get(40200) == 2;
    c.hasSlot = c.timeTable && activeSlot(r, &c.slot);
    const int mode = c.hasSlot ? c.slot.mode : r.get(40426);
    const bool runStop = mode == 2 || mode == 3 || mode == 4;   // run / sleep instead of steps
    const int request = r.get(40203);
    const int contacts = r.get(40150);
    int step = 0;
    // The first match wins. A slot runs step 1. A request of 1..3 in 40203 comes next; in run/stop
    // modes it maps to 1 (run) or 3 (sleep). Otherwise the contact bits of 40150 decide, bit 4
    // before bit 2 before bit 1. Contacts 5 give step 3 in any mode; contacts 2 give 2 in mode 1
    // but 0 in mode 2.
    if (c.hasSlot)
        step = 1;
    else if (request >= 1 && request <= 3)
        step = runStop ? (request == 3 ? 3 : 1) : request;
    else if (runStop)
        step = (contacts & 4) ? 3 : (contacts & 1) ? 1 : 0;         // K1 runs, K3 sleeps
    else
        step = (contacts & 4) ? 3 : (contacts & 2) ? 2 : (contacts & 1) ? 1 : 0;
    // Mode 0 forces step 0 whatever was requested. During an initialisation the reported mode is
    // 9, but the step was still derived from the configured mode.
    if (mode == 0)
        step = 0;
    c.step = step;
    c.mode = m_init != Init::None ? 9 : mode;
    c.boost = r.get(40228) == 1 && mode != 0;
    c.fire = r.bit(40303, 7);
    bool fanAlarm = false;
    for (int b = 2; b <= 5; ++b)
        fanAlarm = fanAlarm || r.bit(40300, b);
    c.stopped = fanAlarm || r.bit(40303, 5);   // a fan fault or the fatal service alarm
    // Source by priority: fire 2, a stopping alarm 1, boost 9, 40223 = 1 gives 8, time table 5,
    // request 7, contacts 4.
    if (c.fire)
        c.source = 2;
    else if (c.stopped)
        c.source = 1;
    else if (c.boost)
        c.source = 9;
    else if (r.get(40223) == 1)
        c.source = 8;
    else if (c.timeTable)
        c.source = 5;
    else if (request >= 1 && request <= 3)
        c.source = 7;   // a request through the add-on module counts as the app's
    else
        c.source = 4;
    return c;
}

void Behaviour::applyControl(Registers &r, const ControlState &c) const
{
    r.set(40052, quint16(c.mode));
    r.set(40053, quint16(c.step));
    r.set(40087, quint16(c.source));
}

double Behaviour::demand() const
{
    // Swings ±15 % around 1 over a ten-minute period of uptime. pressureAt applies it only in
    // modes 3 and 4; flowForPressure always applies it.
    return 1.0 + 0.15 * qSin(2 * M_PI * double(m_uptimeMs) / (600.0 * 1000));
}

double Behaviour::pressureAt(const Registers &r, double flow, bool regulated) const
{
    // A filter takes up to half again as much pressure when its 3-month interval is over.
    const double dirt = 0.5 * std::min(1.0, r.get32(40096) / 2190.0);
    // Dirt follows the hours in 40096 and stops at 0.5 from 2190 hours on (1095 hours give 0.25).
    // Pressure is quadratic in airflow: doubling the flow quadruples it.
    return m_duct * flow * flow * (1 + dirt) * (regulated ? demand() : 1.0);
}

double Behaviour::flowForPressure(const Registers &r, double pascal) const
{
    const double dirt = 0.5 * std::min(1.0, r.get32(40096) / 2190.0);
    if (pascal <= 0)
        return 0;
    return std::min(m_maxFlow, std::sqrt(pascal / (m_duct * (1 + dirt) * demand())));
}

// The exhaust (or fan 2) that goes with a supply (or fan 1) airflow of the given step.
double Behaviour::secondStream(const Registers &r, double first, int step) const
{
    // Independent fans at steps 1..3 take their own setpoint from 40451..40453. Other cases scale
    // the first stream by ratio().
    if (!secondFan(r))
        return 0;
    if (independentFans(r) && step >= 1 && step <= 3)
        return r.get(40450 + step);
    return first * ratio(r);
}

Behaviour::Flows Behaviour::lsFlows(const Registers &r, const ControlState &c) const
{
    const double u1 = r.get(40153) / 10.0, u2 = r.get(40154) / 10.0;
    const double v1 = r.get(40438) / 10.0, v2 = r.get(40439) / 10.0;
    const double q1 = r.get(40440), q2 = r.get(40441), sleep = r.get(40442) / 100.0;
    // Interpolates between q1 at v1 and q2 at v2. The bounds are tested on u, while the
    // interpolation uses `reduced`. A range with v2 <= v1 gives q1. With v1 2 V, v2 8 V, q1 100,
    // q2 400 and reduced 5 V, the result is 100 + 3 × 300 / 6 = 250.
    auto f = [&](double u, double reduced) {
        if (u < v1)
            return q1;
        if (u > v2 || v2 <= v1)
            return u > v2 ? q2 : q1;
        return std::max(0.0, q1 + (reduced - v1) * (q2 - q1) / (v2 - v1));
    };
    const bool sleeping = c.step == 3;
    Flows fl;
    // When the Vlow or Vhigh guard is enabled and crossed, both fans stop; supervise raises the
    // alarm bits from the same test.
    if ((r.get(40501) == 1 && u1 < r.get(40502) / 10.0) || (r.get(40503) == 1 && u1 > r.get(40504) / 10.0))
        return fl;
    const bool k3 = r.get(40505) == 1;
    // With a K3 sensor in double flow, 40584 = 0 regulates each stream on its own voltage;
    // otherwise the higher voltage drives supply and exhaust follows by ratio. The sleep reduction
    // applies only in the last branch.
    if (!singleFlow(r) && k3 && r.get(40584) == 0) {
        fl.supply = f(u1, u1);
        fl.exhaust = f(u2, u2);
    } else if (!singleFlow(r) && k3) {
        fl.supply = f(std::max(u1, u2), std::max(u1, u2));
        fl.exhaust = fl.supply * ratio(r);
    } else if (independentFans(r)) {
        fl.supply = fl.exhaust = f(std::max(u1, u2), std::max(u1, u2));
    } else {
        fl.supply = f(u1, sleeping ? u1 * sleep : u1);
        fl.exhaust = secondFan(r) ? fl.supply * ratio(r) : 0;
    }
    return fl;
}

Behaviour::Flows Behaviour::pressureFlows(const Registers &r, const ControlState &c) const
{
    const double sleep = c.step == 3 ? r.get(40442) / 100.0 : 1.0;
    double ref1, ref2;
    // Mode 3 uses the pressures stored by the CPf initialisation. Mode 4 uses percentages of the
    // sensor range: 40446 = 40 with range 500 gives 200 Pa. Sleep scales both by 40442 / 100.
    if (c.mode == 3) {
        ref1 = r.get(40445) * sleep;
        ref2 = r.get(40450) * sleep;
    } else {
        const double range = r.get(40569) ? r.get(40569) : 500;   // sensor: 0-10 V over 0..range Pa
        ref1 = r.get(40446) / 100.0 * range * sleep;
        ref2 = r.get(40449) / 100.0 * range * sleep;
    }
    Flows fl;
    const int side = r.get(40443);
    if (singleFlow(r)) {
        fl.supply = flowForPressure(r, ref1);
        fl.exhaust = !secondFan(r) ? 0 : independentFans(r) ? flowForPressure(r, ref2) : fl.supply * ratio(r);
    } else if (side == 1 && c.mode == 4) {
        fl.exhaust = flowForPressure(r, ref2);
        fl.supply = ratio(r) > 0 ? fl.exhaust / ratio(r) : fl.exhaust;
    } else {
        fl.supply = flowForPressure(r, ref1);
        fl.exhaust = side == 2 && c.mode == 4 ? flowForPressure(r, ref2) : fl.supply * ratio(r);
    }
    return fl;
}

Behaviour::Flows Behaviour::modeFlows(const Registers &r, const ControlState &c) const
{
    Flows fl;
    if (c.step == 0)
        return fl;
    switch (c.mode) {
    case 1:
    case 6:
        if (c.hasSlot) {
            fl.supply = c.slot.setpoint1;
            fl.exhaust = secondFan(r) ? c.slot.setpoint2 : 0;
        } else {
            fl.supply = r.get(40427 + c.step);
            fl.exhaust = secondStream(r, fl.supply, c.step);
        }
        return fl;
    case 2:
        fl = lsFlows(r, c);
        break;
    case 3:
    case 4:
        fl = pressureFlows(r, c);
        break;
    default:
        return fl;   // a mode the controller does not know stops the fans
    }
    if (c.hasSlot) {   // the slot carries factors in these modes
        fl.supply *= c.slot.setpoint1 / 100.0;
        fl.exhaust *= c.slot.setpoint2 / 100.0;
    }
    return fl;
}

Behaviour::Flows Behaviour::targets(const Registers &r, const ControlState &c) const
{
    Flows fl;
    // Fire airflows win even over a stopping alarm. Next come the alarm stop, an initialisation at
    // its own airflow, mode 0, boost, and finally the mode's airflows.
    if (c.fire) {
        fl.supply = r.get(40511);
        fl.exhaust = secondFan(r) ? r.get(40512) : 0;
        return fl;
    }
    if (c.stopped)
        return fl;
    if (m_init != Init::None) {
        fl.supply = r.get(Device::InitAirflowFirstSide) ? r.get(Device::InitAirflowFirstSide) : r.get(40434);
        if (m_init == Init::Alarm)
            fl.exhaust = independentFans(r) ? r.get(40436) : secondFan(r) ? fl.supply * ratio(r) : 0;
        else
            fl.exhaust = !secondFan(r) ? 0 : r.get(Device::InitAirflowSecondSide) ? r.get(Device::InitAirflowSecondSide) : fl.supply * ratio(r);
        return fl;
    }
    if (c.mode == 0)
        return fl;
    if (c.boost) {
        fl.supply = r.get(40548);
        fl.exhaust = secondFan(r) ? r.get(40549) : 0;
        return fl;
    }
    fl = modeFlows(r, c);
    // Frost protection of the exchanger: less cold air in.
    if (r.get(40083) == 2)
        fl.supply *= 0.5;
    else if (r.get(40083) == 1)
        fl.supply *= r.get(40522) == 1 ? 0.0 : 0.3;
    return fl;
}

void Behaviour::runFans(Registers &r, const ControlState &c, int elapsedMs)
{
    Flows target = targets(r, c);
    bool wanted = target.supply > 0 || target.exhaust > 0;

    // Post-ventilation: after an electric heater was on, the fans blow on at step 1 a while.
    if (m_wasRunning && !wanted && m_climate.electricHeating() && r.get(40532) == 1 && !c.stopped)
        m_postVentLeftMs = r.get(40533) * 1000;
    if (wanted)
        m_postVentLeftMs = 0;
    // Post-ventilation runs the step-1 airflow until its timer (40533 seconds) runs out. Any
    // wanted airflow cancels it, and 40086 reports it.
    if (m_postVentLeftMs > 0) {
        m_postVentLeftMs -= elapsedMs;
        target.supply = r.get(40428);
        target.exhaust = secondStream(r, target.supply, 1);
        wanted = true;
    }
    r.set(40086, m_postVentLeftMs > 0);

    // The CTin damper opens first; the fans wait for it.
    if (r.get(40024) == 1) {
        // 40085 goes to 1 when fans are wanted and to 2 after CtinOpeningMs. It drops to 0 when
        // nothing is wanted. While it is 1, the target is zero and the fans wait.
        if (!wanted) {
            r.set(40085, 0);
        } else if (r.get(40085) == 0) {
            r.set(40085, 1);
            m_ctinMs = 0;
        } else if (r.get(40085) == 1) {
            m_ctinMs += elapsedMs;
            if (m_ctinMs >= CtinOpeningMs)
                r.set(40085, 2);
        }
        if (r.get(40085) == 1)
            target = {};
    } else {
        r.set(40085, 0);
    }
    m_wasRunning = wanted;

    // The running airflows move a fraction k of the remaining gap each tick, so they ramp instead
    // of jumping.
    const double k = lagFactor(elapsedMs, FanTauMs);
    m_flow.supply += (target.supply - m_flow.supply) * k;
    m_flow.exhaust += (target.exhaust - m_flow.exhaust) * k;
    writeFans(r, c);
}

void Behaviour::writeFans(Registers &r, const ControlState &c)
{
    const bool torque = torqueOnly(r);
    const bool regulated = c.mode == 3 || c.mode == 4;
    auto stream = [&](double flow, int flowReg, int pressureReg) {
        // Below 0.5 a stream shows no airflow and no pressure, and torque-only units report no
        // pressure. With two fans per stream, 301 is split into 151 and 150 (the second in the
        // register four above), and both fans report the full pressure.
        const double shown = flow < 0.5 ? 0 : flow * (1 + m_noise(0.005));
        const double p = torque || flow < 0.5 ? 0 : pressureAt(r, flow, regulated) * (1 + m_noise(0.01));
        const bool split = twoFansPerStream(r);
        r.set(flowReg, quint16(std::lround(split ? shown / 2 : shown)));
        r.set(flowReg + 4, quint16(split ? std::lround(shown - std::lround(shown / 2)) : 0));
        r.set(pressureReg, quint16(std::lround(p)));
        r.set(pressureReg + 4, quint16(split ? std::lround(p) : 0));
        return p;
    };
    const double p1 = stream(m_flow.supply, 40065, 40066);
    const double p2 = secondFan(r) ? stream(m_flow.exhaust, 40073, 40074) : stream(0, 40073, 40074);
    if (c.mode == 4) {
        // Constant pressure: the sensors' voltages on K2 (and K3) and the pressures they give.
        const double range = r.get(40569) ? r.get(40569) : 500;
        // Pressures become sensor readings in tenths of a volt, capped at 100: 250 Pa over a 500
        // Pa range gives 50, which is 5.0 V.
        r.set(40153, quint16(std::lround(std::min(100.0, p1 * 100 / range))));
        r.set(40154, quint16(std::lround(std::min(100.0, p2 * 100 / range))));
        r.set(40190, quint16(std::lround(p1)));
        r.set(40191, quint16(std::lround(p2)));
    }
}

void Behaviour::tick(Registers &r, int elapsedMs)
{
    m_uptimeMs += elapsedMs;
    m_clock.advance(r, elapsedMs);
    // The countdown ends before decide, so the tick that finishes an initialisation already
    // reports the real mode instead of 9.
    if (m_init != Init::None) {
        m_initLeftMs -= elapsedMs;
        if (m_initLeftMs <= 0)
            finishInit(r);
    }
    const ControlState c = decide(r);
    applyControl(r, c);
    runFans(r, c, elapsedMs);
    ClimateInput in;
    in.running = m_flow.supply >= 1 || m_flow.exhaust >= 1;
    in.singleFlow = singleFlow(r);
    in.slot = c.hasSlot ? &c.slot : nullptr;
    m_climate.step(r, in, elapsedMs, m_noise);
    // count runs before supervise, so the run-time thresholds see the hour just added.
    count(r, elapsedMs);
    supervise(r, c);
}

} // namespace sim
