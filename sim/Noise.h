#pragma once
// Small measurement noise on live values, reproducible from a seed and switchable off.
#include <QtGlobal>
#include <cmath>
#include <random>

namespace sim {

class Noise {
public:
    explicit Noise(quint32 seed = 1) : m_rng(seed) {}
    void setEnabled(bool on) { m_on = on; }
    bool enabled() const { return m_on; }
    // A value in [-amplitude, amplitude]; 0 when switched off.
    double operator()(double amplitude)
    {
        if (!m_on || amplitude <= 0)
            return 0;
        return std::uniform_real_distribution<double>(-amplitude, amplitude)(m_rng);
    }

private:
    std::mt19937 m_rng;
    bool m_on = true;
};

// Share of the way a first-order lag with time constant tauMs goes in dtMs.
inline double lagFactor(double dtMs, double tauMs)
{
    return dtMs <= 0 ? 0.0 : 1.0 - std::exp(-dtMs / tauMs);
}

} // namespace sim
