// CAxisTicks: the shortened interval and the fixed-count axes' switch.
#include "analysis/internal/axisticks.h"

#include <QtCharts/QValueAxis>

#include <cmath>

using namespace QtCharts;

namespace
{
// Binary digits kept below the interval's leading one: its multiples up to
// 2^(52 − kIntervalBits) = 64 intervals from 0, and their sums, are exact.
constexpr int kIntervalBits = 46;
} // namespace

double CAxisTicks::exactInterval(double dMin, double dMax, double dInterval)
{
    if (!(dMin < 0 && dMax >= 0) || !(dInterval > 0) || !std::isfinite(dInterval))
        return dInterval;
    const double unit = std::ldexp(1.0, std::ilogb(dInterval) - kIntervalBits);
    const double units = dInterval / unit;
    if (!std::isnormal(unit) || units == std::floor(units))
        return dInterval;
    // One unit more than the rounding takes off keeps every tick but 0
    // clearly nearer to 0 than its exact place, beyond the rounding of the
    // range's ends and of Qt's own division.
    return (std::floor(units) - 1) * unit;
}

void CAxisTicks::followRange(QValueAxis* pAxis)
{
    const double min = pAxis->min();
    const double max = pAxis->max();
    const int count = pAxis->tickCount();
    const double interval = count > 1 ? (max - min) / (count - 1) : 0;
    const double steps = interval > 0 ? -min / interval : 0;
    const double k = std::round(steps);
    if (min < 0 && max > 0 && k >= 1 && k <= count - 2 && std::fabs(steps - k) < 1e-9) {
        const double exact = exactInterval(min, max, interval);
        pAxis->setTickAnchor(-k * exact);
        pAxis->setTickInterval(exact);
        pAxis->setTickType(QValueAxis::TicksDynamic);
    } else {
        pAxis->setTickType(QValueAxis::TicksFixed);
    }
}
