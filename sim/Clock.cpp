/*
 * Keeps the controller's calendar clock in registers 40400..40406 and reads the week programme and
 * season periods from the registers against it. advance turns elapsed milliseconds into whole
 * seconds, carrying the remainder, and moves the clock through read and set. activeSlot and
 * inSeasonPeriod both depend on read succeeding, and report false when the clock holds no valid
 * date.
 */
#include "sim/Clock.h"

namespace sim {

void ControllerClock::advance(Registers &r, int elapsedMs)
{
    m_pendingMs += elapsedMs;
    // Whole seconds only: 2500 ms pending adds 2 s and keeps 500 ms for the next call.
    const qint64 seconds = m_pendingMs / 1000;
    if (seconds == 0)
        return;
    m_pendingMs -= seconds * 1000;
    QDateTime now;
    if (read(r, &now))
        set(r, now.addSecs(seconds));
    // otherwise the time passes unseen, as on a controller whose clock holds no valid date
}

void ControllerClock::set(Registers &r, const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    r.set(40400, quint16(t.second()));
    r.set(40401, quint16(t.minute()));
    r.set(40402, quint16(t.hour()));
    r.set(40403, quint16(d.day()));
    r.set(40404, quint16(d.month()));
    r.set(40405, quint16(d.year()));
    r.set(40406, quint16(d.dayOfWeek() - 1));   // 0 = Monday
}

bool ControllerClock::read(const Registers &r, QDateTime *when)
{
    // An impossible date, such as day 31 of month 2 or month 0, makes d invalid.
    const QDate d(r.get(40405), r.get(40404), r.get(40403));
    const int h = r.get(40402), m = r.get(40401), s = r.get(40400);
    if (!d.isValid() || h > 23 || m > 59 || s > 59)
        return false;
    // The controller knows no time zones: its clock is a plain local date and time.
    *when = QDateTime(d, QTime(h, m, s), Qt::UTC);
    return true;
}

bool activeSlot(const Registers &r, WeekSlot *slot)
{
    QDateTime now;
    if (!ControllerClock::read(r, &now))
        return false;
    const int today = now.date().dayOfWeek() - 1;
    const int nowHhmm = now.time().hour() * 100 + now.time().minute();
    // Eight passes: back 7 reaches today again without the start filter, so a slot that starts
    // later today still counts as last week's.
    for (int back = 0; back <= 7; ++back) {
        const int day = ((today - back) % 7 + 7) % 7;
        int best = -1, bestStart = -1;
        for (int s = 0; s < 6; ++s) {
            // Slots are 10 registers apart and days 60 apart; start is hhmm, so 730 means 07:30.
            const int start = r.get(41000 + 60 * day + 10 * s);
            if (start / 100 > 23 || start % 100 > 59)
                continue;   // empty slot (65535) or no valid time
            if (back == 0 && start > nowHhmm)
                continue;
            // The latest start wins, and equal starts keep the lower slot.
            if (start > bestStart) {
                bestStart = start;
                best = s;
            }
        }
        if (best >= 0) {
            const int base = 41000 + 60 * day + 10 * best;
            slot->day = day;
            slot->slot = best;
            slot->mode = r.get(base + 1);
            slot->setpoint1 = r.get(base + 3);
            slot->setpoint2 = r.get(base + 4);
            slot->heatSetpoint = r.get(base + 5);
            slot->coolSetpoint = r.get(base + 6);
            slot->bypass = r.get(base + 7);
            return true;
        }
    }
    return false;
}

bool inSeasonPeriod(const Registers &r, int firstReg)
{
    const int d1 = r.get(firstReg), m1 = r.get(firstReg + 1);
    const int d2 = r.get(firstReg + 2), m2 = r.get(firstReg + 3);
    // A first day of 0 marks the period as unused.
    if (d1 == 0)
        return false;
    QDateTime now;
    if (!ControllerClock::read(r, &now))
        return false;
    const int today = now.date().month() * 100 + now.date().day();
    const int from = m1 * 100 + d1, to = m2 * 100 + d2;
    // Dates compare as month * 100 + day, and when from lies after to the period spans the new
    // year: from 1101 to 315 includes 110 and 1215 but not 600.
    return from <= to ? (today >= from && today <= to) : (today >= from || today <= to);
}

} // namespace sim
