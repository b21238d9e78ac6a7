// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts per value, beside the standard library's conversions as the
// floor: formatting a table text, formatting a report number, reading a text.

#include "kern/basis/zahltexte.h"

#include <benchmark/benchmark.h>
#include <charconv>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Readings with three decimals, as a load writes them.
std::vector<double> werte(size_t n) {
    // A fixed seed, so that every benchmark of one size works on the same numbers.
    std::mt19937_64 zufall(5);
    std::uniform_real_distribution<double> x(-1000, 1000);
    std::vector<double> v(n);
    // Rounds to the nearest thousandth: 12.34567 becomes 12346 / 1000 = 12.346.
    for (double& w : v) w = std::round(x(zufall) * 1000) / 1000;
    return v;
}

// Formats the numbers of werte(n), so the reading benchmarks get the very texts that BM_ZahlFest
// produces.
std::vector<std::string> texte(size_t n) {
    std::vector<std::string> t;
    for (double w : werte(n)) t.push_back(ZahlFest(w, 8, 3));
    return t;
}

void BM_ZahlFest(benchmark::State& state) {
    // The values are made before the loop, so only the conversions count. One pass converts all n
    // of them, hence iterations times n as the number of items.
    const auto v = werte(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (double w : v) benchmark::DoNotOptimize(ZahlFest(w, 8, 3));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ZahlAllgemein(benchmark::State& state) {
    const auto v = werte(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        // Handing each result to DoNotOptimize keeps the compiler from removing a call whose text
        // nobody reads.
        for (double w : v) benchmark::DoNotOptimize(ZahlAllgemein(w, 10));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TextWert(benchmark::State& state) {
    const auto t = texte(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (const auto& s : t) benchmark::DoNotOptimize(TextWert(s));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floors: std::to_chars and std::from_chars on the same values.
void BM_ToChars(benchmark::State& state) {
    const auto v = werte(static_cast<size_t>(state.range(0)));
    // Large enough for every value: the longest text, -1000.000, has 9 characters. to_chars writes
    // no terminating zero and allocates nothing.
    char puffer[32];
    for (auto _ : state) {
        for (double w : v) {
            benchmark::DoNotOptimize(
                std::to_chars(puffer, puffer + 32, w, std::chars_format::fixed, 3));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FromChars(benchmark::State& state) {
    const auto t = texte(static_cast<size_t>(state.range(0)));
    // Only a target for the parsed number; the result that from_chars returns is what
    // DoNotOptimize receives.
    double w;
    for (auto _ : state) {
        for (const auto& s : t)
            benchmark::DoNotOptimize(std::from_chars(s.data(), s.data() + s.size(), w));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ZahlFest)
    ->RangeMultiplier(10)
    ->Range(10'000, 10'000'000)
    ->Unit(benchmark::kMillisecond);
// The same sizes as BM_ZahlFest, so the two can be compared line by line.
BENCHMARK(BM_ToChars)
    ->RangeMultiplier(10)
    ->Range(10'000, 10'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZahlAllgemein)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextWert)
    ->RangeMultiplier(10)
    ->Range(10'000, 10'000'000)
    ->Unit(benchmark::kMillisecond);
// Sizes match BM_TextWert, which reads the same texts.
BENCHMARK(BM_FromChars)
    ->RangeMultiplier(10)
    ->Range(10'000, 10'000'000)
    ->Unit(benchmark::kMillisecond);
