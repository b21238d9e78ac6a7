// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a project file: with many pairs, and with an object of many keys
// that this version does not know. Both should grow with the file.

#include "kern/dateien/projektdatei.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// A project of `n` pairs with their table, as the program writes it.
std::string paareProjekt(size_t n) {
    Projekt p;
    for (size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / 8, y = x * x + 0.1;
        p.X.push_back(x);
        p.Y.push_back(y);
        p.tabelle[0].push_back({std::to_string(x), x});
        p.tabelle[1].push_back({std::to_string(y), y});
    }
    return projektText(p);
}

// An empty project with an unknown object of `n` keys before "bild".
std::string schluesselProjekt(size_t n) {
    std::string text = projektText(Projekt{});
    std::string objekt = "\"neu\": {";
    for (size_t i = 0; i < n; ++i)
        objekt += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    objekt.back() = '}';
    return text.replace(text.find("\"bild\""), 6, objekt + ", \"bild\"");
}

void lesen(benchmark::State& state, std::string (*projekt)(size_t)) {
    const std::string text = projekt(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(projektLesen(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(state.range(0));
}

void BM_ProjektPaare(benchmark::State& state) {
    lesen(state, paareProjekt);
}
void BM_ProjektSchluessel(benchmark::State& state) {
    lesen(state, schluesselProjekt);
}

} // namespace

BENCHMARK(BM_ProjektPaare)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity();
BENCHMARK(BM_ProjektSchluessel)->RangeMultiplier(2)->Range(25000, 200000)->Complexity();
