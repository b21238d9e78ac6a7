// SPDX-License-Identifier: GPL-3.0-or-later
// The report-style drawing over n pairs: the layout, the symbols (one per
// quarter pixel) and the curve with its legend.

#include "kern/diagramm/berichtsstil.h"

#include <benchmark/benchmark.h>
#include <random>

// A font without a machine: characters 0.6 of the pixel size wide.
static TextMass messen(std::string_view text, const SchriftInfo& s, double skala) {
    const double px = s.punkte * skala * 96.0 / 72.0;
    return {0.6 * px * static_cast<double>(text.size()), 0.9 * px, 0.3 * px};
}

static void BM_Berichtszeichnung(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::mt19937_64 zufall(5);
    std::uniform_real_distribution<double> xw(0, 100), rauschen(-3, 3);
    std::vector<double> x, y;
    for (size_t i = 0; i < n; ++i) {
        x.push_back(xw(zufall));
        y.push_back(2 + 0.5 * x.back() + rauschen(zufall));
    }
    const FitErgebnis fit{1, 0.5, 2, 0};
    DiagrammEinstellungen d;
    d.Stil = DiagrammStil::Bericht;
    d.Schrift = {"Sans", 10};
    d.Legende = d.Gitter = true;
    const BerichtDaten daten{&x, &y, &fit, "y = 0.5 x + 2", 0.97, {}};
    for (auto _ : state) {
        Zeichnung z = berichtZeichnung(daten, d, 557, 468, messen);
        benchmark::DoNotOptimize(z.elemente.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_Berichtszeichnung)->RangeMultiplier(100)->Range(100, 1'000'000);
