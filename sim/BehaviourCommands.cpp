// The controller's answers to command registers, its initialisation runs, its counters and the
// alarms it raises on its own.
#include "sim/Behaviour.h"

#include "core/Device.h"

#include "sim/Presets.h"   // battery flags
#include "sim/UnitBuild.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr qint64 HourMs = 3600 * 1000;

} // namespace

using namespace build;

void Behaviour::startInit(Registers &r, Init kind)
{
    m_init = kind;
    m_initLeftMs = InitDurationMs;
    // Mode 9 shows at once. The command register stays as written until finishInit clears it.
    r.set(40052, 9);
}

// The initialisation has run the fans at its airflow long enough: what they measure now becomes
// the reference.
void Behaviour::finishInit(Registers &r)
{
    // The reference uses the airflows the fans actually reached and the pressure without demand.
    // Exhaust counts as 0 without a second fan.
    const double s = m_flow.supply, e = secondFan(r) ? m_flow.exhaust : 0;
    const bool regulated = false;
    const double ps = pressureAt(r, s, regulated), pe = pressureAt(r, e, regulated);
    const double range = r.get(40569) ? r.get(40569) : 500;
    // Each run stores its reference where its user reads it. Alarm writes 40061..40064, which
    // supervise uses for clogging. CPf writes the pressures 40445/40450 that mode 3 regulates to.
    // CP writes range percentages to 40446/40449: 120 Pa over 500 Pa gives 24.
    switch (m_init) {
    case Init::Alarm:
        r.set(40061, quint16(std::lround(s)));
        r.set(40062, quint16(std::lround(ps)));
        r.set(40063, quint16(std::lround(e)));
        r.set(40064, quint16(std::lround(pe)));
        r.set(Device::PressureReferenceInit, 0);
        break;
    case Init::CPf:
        r.set(40444, quint16(std::lround(s)));
        r.set(40448, quint16(std::lround(e)));
        r.set(40445, quint16(std::lround(ps)));
        r.set(40450, quint16(std::lround(pe)));
        r.set(Device::CPfInit, 0);
        break;
    case Init::CP:
        r.set(40444, quint16(std::lround(s)));
        r.set(40448, quint16(std::lround(e)));
        r.set(40446, quint16(std::lround(std::min(100.0, ps * 100 / range))));
        r.set(40449, quint16(std::lround(std::min(100.0, pe * 100 / range))));
        r.set(Device::CPsInit, 0);
        break;
    case Init::None:
        break;
    }
    m_init = Init::None;
}

void Behaviour::count(Registers &r, int elapsedMs)
{
    // Hours count only while a fan turns. Time below a full hour carries over in m_runMs, and a
    // long tick can add several hours.
    if (m_flow.supply < 0.5 && m_flow.exhaust < 0.5)
        return;
    m_runMs += elapsedMs;
    while (m_runMs >= HourMs) {
        m_runMs -= HourMs;
        r.set32(40081, r.get32(40081) + 1);
        r.set32(40096, r.get32(40096) + 1);
        r.set32(40109, r.get32(40109) + 1);
    }
}

void Behaviour::supervise(Registers &r, const ControlState &c)
{
    // Maintenance reminders and the run-time thresholds.
    if (r.get(40457) != 0 && r.get32(40096) >= r.get(40457))
        r.setBit(40304, 10, true);
    // These bits only latch here; the reset commands in written clear them. Bit 5 of 40303 is the
    // one decide treats as a fan stop.
    if (r.get(40458) != 0 && r.get32(40109) >= r.get(40458))
        r.setBit(40304, 13, true);
    if (r.get(40536) == 1 && r.get32(40081) >= r.get32(40537))
        r.setBit(40303, 4, true);
    if (r.get(40539) == 1 && r.get32(40081) >= r.get32(40540))
        r.setBit(40303, 5, true);

    // LS: fans stopped below Vlow / above Vhigh.
    const double u1 = r.get(40153) / 10.0;
    // These two bits follow each tick's guard test, and only while LS runs.
    const bool ls = c.mode == 2 && c.step != 0;
    r.setBit(40303, 9, ls && r.get(40501) == 1 && u1 < r.get(40502) / 10.0);
    r.setBit(40303, 10, ls && r.get(40503) == 1 && u1 > r.get(40504) / 10.0);

    // Filter clogging: pressure above the reference, scaled to the airflow run now, as a share
    // of the maximum variation allowed. Only the airflow modes measure it.
    if ((c.mode != 1 && c.mode != 2) || torqueOnly(r))
        return;
    // Expected pressure scales with the square of the airflow ratio; the excess is a percentage of
    // the allowed variation. With a reference of 200 at 100 Pa, a flow of 100 expects 25 Pa; 40 Pa
    // measured with a variation of 30 gives 50 %.
    auto clogging = [&](double flow, int pressureReg, int refFlowReg, int refPressureReg, int maxVarReg) {
        const double refFlow = r.get(refFlowReg), refPressure = r.get(refPressureReg);
        // A missing reference, a stopped stream or zero allowed variation reports 0 instead of
        // dividing.
        if (refFlow <= 0 || flow < 1 || r.get(maxVarReg) == 0)
            return 0;
        const double expected = refPressure * (flow / refFlow) * (flow / refFlow);
        const double share = (r.get(pressureReg) - expected) * 100.0 / r.get(maxVarReg);
        return int(std::clamp(share, 0.0, 100.0) + 0.5);
    };
    const int supply = clogging(m_flow.supply, 40066, 40061, 40062, 40432);
    const int exhaust = secondFan(r) ? clogging(m_flow.exhaust, 40074, 40063, 40064, 40433) : 0;
    r.set(40104, quint16(supply));
    r.set(40105, quint16(exhaust));
    if (r.get(40431) == 1 && (supply >= 100 || exhaust >= 100)) {
        r.setBit(40300, 6, supply >= 100);
        r.setBit(40300, 7, exhaust >= 100);
        r.setBit(40168, 6, true);
    }
}

void Behaviour::written(Registers &r, int reg, quint16 value, bool live)
{
    // Only CommandOn triggers the action, but the register returns to 0 whatever was written.
    auto pulse = [&](auto action) {   // a command acts on 1 and then reads 0 again
        if (value == Device::CommandOn)
            action();
        r.set(reg, 0);
    };
    switch (reg) {
    case Device::AlarmReset:
        pulse([&] {
            for (int a = Device::FirstAlarm; a < Device::FirstAlarm + Device::AlarmWords; ++a)
                r.set(a, 0);
            r.setBit(40168, 6, false);
        });
        break;
    case Device::FanRunTimeReset:
        pulse([&] { r.set32(40081, 0); });
        break;
    case Device::PressureReferenceInit:
        // The initialisation commands stay set until finishInit writes 0.
        if (value == Device::CommandOn)
            startInit(r, Init::Alarm);
        break;
    case Device::CPfInit:
        if (value == Device::CommandOn)
            startInit(r, Init::CPf);
        break;
    case Device::CPsInit:
        if (value == Device::CommandOn)
            startInit(r, Init::CP);
        break;
    case Device::Maintenance3MonthReset:
        pulse([&] {
            r.set32(40096, 0);
            r.setBit(40304, 10, false);
        });
        break;
    case Device::Maintenance12MonthReset:
        pulse([&] {
            r.set32(40109, 0);
            r.setBit(40304, 13, false);
        });
        break;
    // The factory settings and what the controller reports of its build stay in step.
    case 40600: case 40601: r.set(reg - 580, value); break;
    // Mirrors 40421/40422 into 40050/40051; likewise 40600/40601 go to 40020/40021.
    case 40421: case 40422: r.set(reg - 371, value); break;
    case 40602: r.set(40022, value); break;
    case 40603: r.set(40023, value); updateBatteryFlags(r); break;
    case 40604: r.set(40024, value); break;
    case 40605: r.set(40025, value); break;
    case 40607: r.set(40031, value); break;
    case 40608: r.set(40028, value); break;
    case 40023:
    case 40550: updateBatteryFlags(r); break;
    default: break;
    }
    // With live set, mode, step and source follow the write at once rather than at the next tick.
    if (live) {
        ControlState c = decide(r);
        applyControl(r, c);
    }
}

} // namespace sim
