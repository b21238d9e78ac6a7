// SPDX-License-Identifier: GPL-3.0-or-later
// The take-over of a table written by a load: texts as ZahlFest(v, 8, 3).

#include "kern/basis/zahltexte.h"
#include "kern/tabelle/uebernahme.h"

#include <benchmark/benchmark.h>
#include <random>

// The fixed seed gives the same table on each run for a given n. Rows count from 1, so the loop
// runs up to and including n, while columns count from 0.
static TabellenTexte geladeneTabelle(size_t n) {
    std::mt19937_64 zufall(1);
    std::uniform_real_distribution<double> x(-1000, 1000);
    TabellenTexte t;
    t.reserviere(n);
    for (size_t z = 1; z <= n; ++z) {
        t.setzeText(0, z, ZahlFest(x(zufall), 8, 3));
        t.setzeText(1, z, ZahlFest(x(zufall), 8, 3));
    }
    return t;
}

static void BM_Uebernahme(benchmark::State& state) {
    const TabellenTexte t = geladeneTabelle(static_cast<size_t>(state.range(0)));
    TMessWerte m;
    for (auto _ : state) {
        // Every pass gets the same m, and the table stays constant; DoNotOptimize keeps the
        // compiler from dropping the result.
        benchmark::DoNotOptimize(WerteAusTabelle(t, m));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Uebernahme)
    ->RangeMultiplier(10)
    ->Range(10'000, 10'000'000)
    ->Unit(benchmark::kMillisecond);
