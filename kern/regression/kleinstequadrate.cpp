// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/kleinstequadrate.h"

#include "kern/basis/fehler.h"

#include <string>

// Solves the small symmetric systems of the least-squares fits, with up to three unknowns, in
// extended precision. The factor L from cholesky is what the other solvers take: vorwaerts and
// then rueckwaerts turn a right side into θ, laenge gives the root of a variance, and inverse the
// covariance. koeffizientenAbbildung leads from the frame back to the stored coefficients.
Zentrum zentrum(std::span<const double> werte) {
    Zentrum z;
    // Needs at least one value. For 1000001 and 1000003, erster is 1000001 and mittel 1, so the
    // sum stays small.
    z.erster = werte[0];
    long double summe = 0;
    for (double w : werte) summe += static_cast<long double>(w) - z.erster;
    z.mittel = summe / werte.size();
    return z;
}

void bestimmtheitPruefen(Kern k, bool bestimmt) {
    if (bestimmt) return;
    if (k == Kern::Ursprung) throw Datenfehler("Für dieses Modell ist ein x ungleich 0 nötig.");
    throw Datenfehler("Für dieses Modell sind mindestens " + std::to_string(koeffizientenZahl(k)) +
                      " verschiedene x nötig.");
}

bool cholesky(const Matrix3& g, int p, Matrix3& l) {
    l = {};
    for (int i = 0; i < p; ++i) {
        for (int j = 0; j <= i; ++j) {
            long double s = g[i][j];
            for (int k = 0; k < j; ++k) s -= l[i][k] * l[j][k];
            if (i == j) {
                // Negated so that a NaN pivot fails as well as a zero or negative one; l is then
                // only partly filled.
                if (!(s > 0)) return false;
                l[i][i] = std::sqrt(s);
            } else {
                l[i][j] = s / l[j][j];
            }
        }
    }
    return true;
}

void zuDicht() {
    throw Datenfehler(
        "Die x-Werte liegen zu dicht beieinander, um die Koeffizienten zu bestimmen.");
}

Vektor3 vorwaerts(const Matrix3& l, const Vektor3& r, int p) {
    Vektor3 z{};
    for (int i = 0; i < p; ++i) {
        long double s = r[i];
        for (int k = 0; k < i; ++k) s -= l[i][k] * z[k];
        z[i] = s / l[i][i];
    }
    return z;
}

Vektor3 rueckwaerts(const Matrix3& l, const Vektor3& z, int p) {
    Vektor3 theta{};
    for (int i = p - 1; i >= 0; --i) {
        long double s = z[i];
        // L is held by rows, so l[k][i] reads Lᵀ; counting i down means every θ[k] used here is
        // already final.
        for (int k = i + 1; k < p; ++k) s -= l[k][i] * theta[k];
        theta[i] = s / l[i][i];
    }
    return theta;
}

long double laenge(const Matrix3& l, const Vektor3& g, int p) {
    const Vektor3 z = vorwaerts(l, g, p);
    long double summe = 0;
    for (int i = 0; i < p; ++i) summe += z[i] * z[i];
    return std::sqrt(summe);
}

Matrix3 inverse(const Matrix3& l, int p) {
    // L⁻¹ column by column, then its product with its transpose.
    Matrix3 li{};
    for (int j = 0; j < p; ++j) {
        li[j][j] = 1 / l[j][j];
        for (int i = j + 1; i < p; ++i) {
            long double s = 0;
            // Solves L against unit column j, whose entries above j are zero, hence the start at k
            // = j.
            for (int k = j; k < i; ++k) s -= l[i][k] * li[k][j];
            li[i][j] = s / l[i][i];
        }
    }
    Matrix3 ginv{};
    for (int i = 0; i < p; ++i) {
        for (int j = 0; j < p; ++j) {
            // L⁻¹ is lower triangular, so terms with q below max(i, j) would be zero.
            for (int q = std::max(i, j); q < p; ++q) ginv[i][j] += li[q][i] * li[q][j];
        }
    }
    return ginv;
}

Matrix3 koeffizientenAbbildung(const AusgleichsRahmen& r) {
    const long double uc = r.u.lage();
    const long double s = r.skala, s2 = s * s;
    switch (r.kern) {
    case Kern::Linear:
        return {{{1, 0, 0}, {-uc, 1, 0}, {}}};
    case Kern::Ursprung:
        return {{{1, 0, 0}, {}, {}}};
    case Kern::Polynom:
        // Expands θ₀t² + θ₁t + θ₂ with t = s(u - uc): s = 1/2 and uc = 4 give the rows (1/4, 0,
        // 0), (-2, 1/2, 0), (4, -2, 1).
        return {{{s2, 0, 0}, {-2 * s2 * uc, s, 0}, {s2 * uc * uc, -s * uc, 1}}};
    }
    return {};
}
