#pragma once
// How the unit is built, as its registers tell: single or double flow, fans per stream, airflow
// sensing. Shared by the parts of the controller's behaviour.
#include "sim/Registers.h"

namespace sim::build {

inline bool singleFlow(const Registers &r)
{
    const int m = r.get(40003);
    return m == 25002 || m == 25014 || m == 26003 || m == 26004;
}

// Fans without airflow sensing report torques in % and no pressures.
inline bool torqueOnly(const Registers &r)
{
    return (r.get(40031) == 0 && r.get(40026) == 1) || r.get(40028) == 1;
}

inline bool twoFansPerStream(const Registers &r) { return !singleFlow(r) && r.get(40423) >= 2; }
inline bool secondFan(const Registers &r) { return !singleFlow(r) || r.get(40423) == 2; }
inline bool independentFans(const Registers &r) { return singleFlow(r) && r.get(40423) == 2 && r.get(40443) == 2; }
inline double ratio(const Registers &r) { return r.get(40427) / 100.0; }

} // namespace sim::build
