// SPDX-License-Identifier: GPL-3.0-or-later
// The three least-squares kernels and the fit details over n pairs.

#include "kern/regression/fitdetails.h"
#include "kern/regression/kernels.h"
#include "kern/regression/modelle.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

// Random doubles in x and y, so that the smallest values have bits far
// below those of the largest. Art::Dezimal rounds to two decimals (values typed
// in), Art::Dezimaljahre gives x near 2000 with three decimals and y
// between 10 and 70 with one (a grid of at most 56 bits).
enum class Art { Zufall, Dezimal, Dezimaljahre };

static TMessWerte daten(size_t n, Art art = Art::Zufall) {
    std::mt19937_64 zufall(3);
    std::uniform_real_distribution<double> x(0, 100), rauschen(-1, 1);
    TMessWerte m;
    for (size_t i = 0; i < n; ++i) {
        double xi = x(zufall);
        double yi = 2 + 0.5 * xi - 0.01 * xi * xi + rauschen(zufall);
        if (art == Art::Dezimal) {
            xi = std::round(xi * 100) / 100;
            yi = std::round(yi * 100) / 100;
        } else if (art == Art::Dezimaljahre) {
            xi = std::round((2000 + xi / 10) * 1000) / 1000;
            yi = std::round((60 + yi) * 10) / 10;
        }
        m.XReg.push_back(xi);
        m.YReg.push_back(yi);
    }
    return m;
}

static void BM_LineareRegression(benchmark::State& state, Art art) {
    const TMessWerte m = daten(static_cast<size_t>(state.range(0)), art);
    double s, b, r;
    for (auto _ : state) {
        LineareRegression(m, s, b, r);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

static void BM_UrsprungsRegression(benchmark::State& state, Art art) {
    const TMessWerte m = daten(static_cast<size_t>(state.range(0)), art);
    double a;
    for (auto _ : state) {
        UrsprungsRegression(m, a);
        benchmark::DoNotOptimize(a);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

static void BM_PolynomRegression(benchmark::State& state, Art art) {
    const TMessWerte m = daten(static_cast<size_t>(state.range(0)), art);
    double a, b, c;
    for (auto _ : state) {
        PolynomRegression(m, a, b, c);
        benchmark::DoNotOptimize(a);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The fit details of the line and the parabola: on grid data the exact
// solution with one division per pair, on random doubles extended precision.
static void BM_FitDetails(benchmark::State& state, Art art, Modell modell) {
    TMessWerte m = daten(static_cast<size_t>(state.range(0)), art);
    m.X = m.XReg;
    m.Y = m.YReg;
    FitErgebnis fit;
    fit.RegTyp = modellTag(modell);
    for (auto _ : state) {
        const FitDetails d = fitDetails(fit, m.X, m.Y);
        benchmark::DoNotOptimize(d.paare.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The power law as the program fits it, logarithms included: x spread over
// 1..100 (breit) or close together near 10^6 (eng).
static void BM_Potenz(benchmark::State& state, bool eng) {
    const size_t n = static_cast<size_t>(state.range(0));
    std::mt19937_64 zufall(5);
    std::uniform_real_distribution<double> x(1, 100), rauschen(-0.01, 0.01);
    TMessWerte m;
    for (size_t i = 0; i < n; ++i) {
        const double xi = eng ? 1e6 + double(i % 4096) / 4 : x(zufall);
        m.X.push_back(xi);
        m.Y.push_back(3 * std::pow(xi, 1.5) * (1 + rauschen(zufall)));
    }
    FitErgebnis fit;
    for (auto _ : state) {
        modellRechnen(Modell::Potenz, m, fit);
        benchmark::DoNotOptimize(fit.KoeffA);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void detailsBereich(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_Potenz, breit, false)->Apply(detailsBereich);
BENCHMARK_CAPTURE(BM_Potenz, eng, true)->Apply(detailsBereich);
BENCHMARK_CAPTURE(BM_FitDetails, Gerade_Zufall, Art::Zufall, Modell::Gerade)->Apply(detailsBereich);
BENCHMARK_CAPTURE(BM_FitDetails, Gerade_Dezimal, Art::Dezimal, Modell::Gerade)
    ->Apply(detailsBereich);
BENCHMARK_CAPTURE(BM_FitDetails, Parabel_Zufall, Art::Zufall, Modell::Parabel)
    ->Apply(detailsBereich);
BENCHMARK_CAPTURE(BM_FitDetails, Parabel_Dezimaljahre, Art::Dezimaljahre, Modell::Parabel)
    ->Apply(detailsBereich);

// Each kernel on each kind of data, from 10^4 to 10^7 pairs.
void bereich(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(10)->Range(10'000, 10'000'000)->Unit(benchmark::kMillisecond);
}

#define KERN_BENCHMARK(kern)                                                                       \
    BENCHMARK_CAPTURE(kern, Zufall, Art::Zufall)->Apply(bereich);                                  \
    BENCHMARK_CAPTURE(kern, Dezimal, Art::Dezimal)->Apply(bereich);                                \
    BENCHMARK_CAPTURE(kern, Dezimaljahre, Art::Dezimaljahre)->Apply(bereich)

KERN_BENCHMARK(BM_LineareRegression);
KERN_BENCHMARK(BM_UrsprungsRegression);
KERN_BENCHMARK(BM_PolynomRegression);
