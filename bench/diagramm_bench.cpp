// SPDX-License-Identifier: GPL-3.0-or-later
// The value plot and the fit curve through the window's own commands, on
// the offscreen platform.

#include "fenster/hauptfenster/programm.h"
#include "fensterbench.h"

#include <random>

namespace {

// Fills n random pairs around y = 3 + 0.4·x, with the same seed each time, and then triggers the
// control yaxb1, so that a benchmark starts its loop with data in place. p is built from z and r
// and must stay declared after them, because members are constructed in this order and destroyed
// in reverse.
struct Aufbau {
    Arbeitszustand z;
    BenchRueckfragen r;
    Programm p{z, r};
    explicit Aufbau(size_t n) {
        std::mt19937_64 zufall(9);
        std::uniform_real_distribution<double> x(0, 100), rauschen(-5, 5);
        for (size_t i = 0; i < n; ++i) {
            const double xi = x(zufall);
            z.MessWerte.X.push_back(xi);
            z.MessWerte.Y.push_back(3 + 0.4 * xi + rauschen(zufall));
        }
        // Assigns from right to left, so all three become copies of X and every series has n
        // entries.
        z.MessWerte.Zusatz = z.MessWerte.XReg = z.MessWerte.YReg = z.MessWerte.X;
        ausloesen(p.hauptfenster, "yaxb1");
    }
};

void BM_WertePlotten(benchmark::State& state) {
    Aufbau a(static_cast<size_t>(state.range(0)));
    // Building the data lies outside the loop, so only the command itself is timed.
    for (auto _ : state) ausloesen(a.p.hauptfenster, "ButtonWerte");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WertePlotten)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond);

void BM_Ausgleichskurve(benchmark::State& state) {
    Aufbau a(static_cast<size_t>(state.range(0)));
    for (auto _ : state) ausloesen(a.p.hauptfenster, "ButtonAusgleichskurve");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Ausgleichskurve)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace

FENSTER_BENCHMARK_MAIN()
