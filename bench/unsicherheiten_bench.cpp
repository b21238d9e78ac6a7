// SPDX-License-Identifier: GPL-3.0-or-later
// Fits with measurement uncertainties over n pairs: the weighted line, the
// effective variance on logarithms and the direct fit in y.

#include "kern/regression/unsicherheitsfit.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>

namespace {

// y = 3·1.02^x with 2 % noise, Δy of 2 % and Δx of 0.05.
struct Reihen {
    // Entries with the same index belong to one pair, so all four vectors have the same length.
    std::vector<double> x, y, dy, dx;
};

// Every x is at least 0.5 and the noise factor at least 0.98, so x and y stay positive and their
// logarithms exist.
Reihen reihen(std::size_t n) {
    std::mt19937_64 zufall(5);
    std::uniform_real_distribution<double> x(0.5, 100), rauschen(-0.02, 0.02);
    Reihen r;
    for (std::size_t i = 0; i < n; ++i) {
        const double xi = x(zufall);
        const double yi = 3 * std::pow(1.02, xi) * (1 + rauschen(zufall));
        r.x.push_back(xi);
        r.y.push_back(yi);
        // Taken from the noisy y: a value of 10 gets an uncertainty of 0.2.
        r.dy.push_back(0.02 * yi);
        r.dx.push_back(0.05);
    }
    return r;
}

void BM_Anpassen(benchmark::State& state, Modell m, FitMethode methode, bool mitDx) {
    const Reihen r = reihen(static_cast<std::size_t>(state.range(0)));
    // The span for Δx only points into r, so r must outlive d. An empty span stands for a fit
    // without Δx; both branches name the span type because the conditional needs one common type.
    const FitDaten d{r.x, r.y, r.dy,
                     mitDx ? std::span<const double>(r.dx) : std::span<const double>()};
    for (auto _ : state) {
        const UnsicherheitsFit f = anpassen(m, d, {methode});
        benchmark::DoNotOptimize(f.chiQuadrat);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// Without a RangeMultiplier the library steps through powers of 8 between the limits: 1024, 4096,
// 32768, 262144 and 1048576 pairs.
BENCHMARK_CAPTURE(BM_Anpassen, gerade_dy, Modell::Gerade, FitMethode::Logarithmen, false)
    ->Range(1 << 10, 1 << 20);
BENCHMARK_CAPTURE(BM_Anpassen, potenz_log_dy_dx, Modell::Potenz, FitMethode::Logarithmen, true)
    ->Range(1 << 10, 1 << 20);
BENCHMARK_CAPTURE(BM_Anpassen, exponentiell_direkt_dy, Modell::Exponentiell, FitMethode::Direkt,
                  false)
    ->Range(1 << 10, 1 << 20);
BENCHMARK_CAPTURE(BM_Anpassen, exponentiell_direkt_dy_dx, Modell::Exponentiell, FitMethode::Direkt,
                  true)
    ->Range(1 << 10, 1 << 20);
