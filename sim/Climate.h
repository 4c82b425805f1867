#pragma once
// The unit's temperatures and what acts on them: the outdoor air's daily swing, the heat
// exchanger and its bypass (or the rotary wheel), frost protection, the pre-heater and the
// post-heating and post-cooling batteries with their commands.
#include "sim/Clock.h"
#include "sim/Noise.h"
#include "sim/Registers.h"

namespace sim {

// Tenths of a degree a controller reports for a sensor that is not fitted.
constexpr qint16 NoSensor = -32768;

struct ClimateInput {
    bool running = false;       // air moves through the unit
    bool singleFlow = false;
    const WeekSlot *slot = nullptr;   // the week-programme slot in force, if the time table rules
};

class Climate {
public:
    void setOutdoorMean(int tenths) { m_outdoorMean = tenths; }
    int outdoorMean() const { return m_outdoorMean; }
    void reset() { m_started = false; }

    void step(Registers &r, const ClimateInput &in, double dtMs, Noise &noise);

    // An electric heater was working in the last step (post-ventilation follows when it stops).
    bool electricHeating() const { return m_electric; }

private:
    void bypass(Registers &r, const ClimateInput &in, bool *wheelStopped);
    void batteries(Registers &r, int preCmd, int heatCmd, int coolCmd);

    bool m_started = false;
    int m_outdoorMean = 80;     // 8.0 °C
    double m_t1 = 0, m_t2 = 0, m_t3 = 0, m_t5 = 0;
    bool m_electric = false;
};

} // namespace sim
