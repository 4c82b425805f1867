#pragma once
// The controller's calendar clock (40400..40406), its week programme (41000..41419) and season
// periods (41800..41811), read and advanced the way the controller does it.
#include "sim/Registers.h"
#include <QDateTime>

namespace sim {

class ControllerClock {
public:
    // Lets elapsedMs pass on the clock held in the registers. A clock whose registers do not
    // form a valid date and time (a client is halfway through setting it) stands still and
    // goes on from where it is set.
    void advance(Registers &r, int elapsedMs);

    static void set(Registers &r, const QDateTime &when);
    static bool read(const Registers &r, QDateTime *when);

private:
    qint64 m_pendingMs = 0;
};

// The week-programme slot in force: the latest slot that has started, looking back up to a week.
struct WeekSlot {
    int day = 0, slot = 0;
    int mode = 0;
    int setpoint1 = 0, setpoint2 = 0;
    int heatSetpoint = 0, coolSetpoint = 0;
    int bypass = 0;     // 0 automatic, 1 off, 2 on
};
bool activeSlot(const Registers &r, WeekSlot *slot);

// Whether today lies in the season period whose first register is firstReg (41800, 41804,
// 41808). A period may run over the new year.
bool inSeasonPeriod(const Registers &r, int firstReg);

} // namespace sim
