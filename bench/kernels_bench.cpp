// The three least-squares kernels over n pairs.

#include "regression/kernels.h"

#include <benchmark/benchmark.h>
#include <random>

static TMessWerte daten(size_t n) {
    std::mt19937_64 zufall(3);
    std::uniform_real_distribution<double> x(0, 100), rauschen(-1, 1);
    TMessWerte m;
    for (size_t i = 0; i < n; ++i) {
        const double xi = x(zufall);
        m.XReg.push_back(xi);
        m.YReg.push_back(2 + 0.5 * xi - 0.01 * xi * xi + rauschen(zufall));
    }
    return m;
}

static void BM_LineareRegression(benchmark::State& state) {
    const TMessWerte m = daten(static_cast<size_t>(state.range(0)));
    double s, b, r;
    for (auto _ : state) {
        LineareRegression(m, s, b, r);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

static void BM_UrsprungsRegression(benchmark::State& state) {
    const TMessWerte m = daten(static_cast<size_t>(state.range(0)));
    double a;
    for (auto _ : state) {
        UrsprungsRegression(m, a);
        benchmark::DoNotOptimize(a);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

static void BM_PolynomRegression(benchmark::State& state) {
    const TMessWerte m = daten(static_cast<size_t>(state.range(0)));
    double a, b, c;
    for (auto _ : state) {
        PolynomRegression(m, a, b, c);
        benchmark::DoNotOptimize(a);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_LineareRegression)
    ->RangeMultiplier(10)
    ->Range(10'000, 10'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UrsprungsRegression)
    ->RangeMultiplier(10)
    ->Range(10'000, 10'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolynomRegression)
    ->RangeMultiplier(10)
    ->Range(10'000, 10'000'000)
    ->Unit(benchmark::kMillisecond);
