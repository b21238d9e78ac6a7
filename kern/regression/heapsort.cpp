// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/heapsort.h"

namespace {

// One entry: the five elements of a pair, moved as a whole.
struct Eintrag {
    double x, y, zusatz, xReg, yReg;
};

} // namespace

void HeapSort(TMessWerte& m) {
    const size_t n = m.X.size();
    if (n < 2) return;
    // Every series is as long as X after a take-over; keep that true here.
    for (auto* reihe : {&m.Y, &m.Zusatz, &m.XReg, &m.YReg}) {
        if (reihe->size() < n) groesseSetzen(*reihe, n);
    }
    // Positions 1..n map to index position - 1 of every series.
    auto hole = [&](size_t k) {
        return Eintrag{m.X[k - 1], m.Y[k - 1], m.Zusatz[k - 1], m.XReg[k - 1], m.YReg[k - 1]};
    };
    auto lege = [&](size_t k, const Eintrag& e) {
        m.X[k - 1] = e.x;
        m.Y[k - 1] = e.y;
        m.Zusatz[k - 1] = e.zusatz;
        m.XReg[k - 1] = e.xReg;
        m.YReg[k - 1] = e.yReg;
    };
    size_t l = n / 2 + 1;
    size_t ir = n;
    for (;;) {
        Eintrag gehalten;
        if (l > 1) {
            --l;
            gehalten = hole(l);
        } else {
            gehalten = hole(ir);
            lege(ir, hole(1));
            if (--ir == 1) {
                lege(1, gehalten);
                return;
            }
        }
        size_t i = l;
        size_t j = 2 * l;
        while (j <= ir) {
            if (j < ir && m.X[j - 1] < m.X[j]) ++j;
            if (gehalten.x < m.X[j - 1]) {
                lege(i, hole(j));
                i = j;
                j *= 2;
            } else {
                break;
            }
        }
        lege(i, gehalten);
    }
}
