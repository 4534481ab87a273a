// Tick intervals for the charts' value axes that Qt Charts steps through
// without rounding error where it matters: at 0. A dynamic-tick axis reaches
// each tick by adding the interval to the tick before, and a fixed-count axis
// computes min + i·(max − min)/(n − 1); with an interval such as 0.1 either
// gathers rounding, and the tick that should be 0 is labelled "-5.55E-17".
#pragma once

namespace QtCharts {
class QValueAxis;
} // namespace QtCharts

class CAxisTicks
{
public:
    // The interval to give Qt for ticks at multiples of dInterval on
    // [dMin, dMax]. While the range holds 0 past its start, dInterval made a
    // few units in its last place shorter, a binary fraction whose small
    // multiples and their sums are exact: the running sum lands on 0, and the
    // ticks at the range's ends stay inside it. Otherwise dInterval itself.
    static double exactInterval(double dMin, double dMax, double dInterval);

    // For an axis with a fixed count of ticks, called on each range change:
    // while one of its ticks is an inner 0, dynamic ticks at the same places
    // with the exact interval; otherwise its own fixed ticks.
    static void followRange(QtCharts::QValueAxis* pAxis);
};
