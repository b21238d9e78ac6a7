// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures of a fit with uncertainties: χ², its degrees of freedom, χ²/f
// and the probability of a χ² at least as large, and the standard
// uncertainties and 95 % intervals of the coefficients from the covariance,
// as given or scaled by χ²/f.

#include "kern/regression/fitdetails.h"
#include "kern/regression/unsicherheitsfit.h"

#include <optional>
#include <string>
#include <vector>

// The regularized upper incomplete gamma function Q(s, x) = Γ(s, x) / Γ(s)
// for s > 0, x >= 0; NaN outside.
long double oberesGamma(long double s, long double x);

// P(χ² >= chiQuadrat) for the given degrees of freedom (> 0): Q(f/2, χ²/2).
double chiQuadratWahrscheinlichkeit(double chiQuadrat, double freiheitsgrade);

struct ChiQuadratKennzahlen {
    double chiQuadrat = 0;
    long long freiheitsgrade = 0;
    // Both absent without degrees of freedom.
    std::optional<double> proFreiheitsgrad;   // χ²/f
    std::optional<double> wahrscheinlichkeit; // P(χ² >= observed)
    // P lies below the smallest normal double (it is never 0): its double
    // would hold too few digits.
    bool wahrscheinlichkeitWinzig = false;
};

ChiQuadratKennzahlen chiQuadratKennzahlen(const UnsicherheitsFit& f);

struct KoeffizientenUnsicherheiten {
    // Scaled by χ²/f: when asked, and always for a fit without Δ, whose only
    // scale is the scatter of the residuals.
    bool skaliert = false;
    std::string bezug; // where the uncertainties come from, for the details
    // The 97.5 % quantile of the intervals: of the normal distribution for
    // uncertainties as given, of Student's t for f degrees of freedom when
    // scaled. Absent, like the uncertainties, when scaling finds f = 0.
    std::optional<double> quantil;
    std::string ohneGrund;
    std::vector<KoeffizientDetails> koeffizienten;
    std::vector<std::string> hinweise; // intervals formed on the logarithmic scale
};

// The coefficients in the model's terms with their standard uncertainties.
// A coefficient that the log fit stores as its logarithm has, like the
// plain fit's details, the uncertainty of that logarithm and the
// exponential of its interval; a direct fit gives it its own uncertainty
// a·σ(ln a) and a symmetric interval, as the Jacobian at the optimum does.
KoeffizientenUnsicherheiten koeffizientenUnsicherheiten(const UnsicherheitsFit& f, bool skalieren);
