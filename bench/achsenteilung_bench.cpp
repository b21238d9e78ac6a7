// SPDX-License-Identifier: GPL-3.0-or-later
// The tick choice of one axis, which runs for both axes on every drawing:
// ranges of a lab report, the ends of the number range, and ranges so
// narrow that every label needs all digits, where most candidates overlap.

#include "kern/diagramm/achsenteilung.h"

#include <benchmark/benchmark.h>
#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

namespace {

AchsenWunsch wunsch(double min, double max, bool senkrecht) {
    AchsenWunsch w;
    w.min = min;
    w.max = max;
    w.senkrecht = senkrecht;
    w.laenge = senkrecht ? 380 : 480;
    if (senkrecht) {
        w.platz = [](const std::string&) { return 15.0; };
    } else {
        w.platz = [](const std::string& t) { return 6.5 * static_cast<double>(t.size()); };
    }
    return w;
}

void laufen(benchmark::State& state, const std::vector<AchsenWunsch>& wuensche) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(achsenTeilung(wuensche[i]));
        i = (i + 1) % wuensche.size();
    }
}

void BM_Laborbereiche(benchmark::State& state) {
    std::vector<AchsenWunsch> w;
    for (bool y : {false, true}) {
        w.push_back(wunsch(121.3, 139.6, y));
        w.push_back(wunsch(1000, 1020, y));
        w.push_back(wunsch(1990, 2020, y));
        w.push_back(wunsch(0.001, 0.009, y));
        w.push_back(wunsch(-3.7, 12.2, y));
    }
    laufen(state, w);
}
BENCHMARK(BM_Laborbereiche);

void BM_Grenzen(benchmark::State& state) {
    std::vector<AchsenWunsch> w;
    for (bool y : {false, true}) {
        w.push_back(wunsch(-DBL_MAX, DBL_MAX, y));
        w.push_back(wunsch(DBL_MAX, DBL_MAX, y));
        w.push_back(wunsch(DBL_TRUE_MIN, DBL_TRUE_MIN, y));
        w.push_back(wunsch(1e-300, 3e-300, y));
        w.push_back(wunsch(1e6, 1e6 + 1e-9, y));
    }
    laufen(state, w);
}
BENCHMARK(BM_Grenzen);

// Ranges a few units in the last place wide at random magnitudes.
void BM_AlleStellen(benchmark::State& state) {
    std::mt19937_64 zufall(3);
    std::uniform_real_distribution<double> eins(0, 1);
    std::vector<AchsenWunsch> w;
    for (int i = 0; i < 64; ++i) {
        const double lage = std::pow(10.0, eins(zufall) * 600 - 300);
        w.push_back(wunsch(lage, lage * (1 + 1e-14 * (1 + eins(zufall) * 1000)), i % 2 == 1));
        w.back().fest = i % 4 < 2;
    }
    laufen(state, w);
}
BENCHMARK(BM_AlleStellen);

} // namespace
