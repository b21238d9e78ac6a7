// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/unsicherheitsfit.h"

#include "kern/basis/fehler.h"
#include "kern/regression/exakt.h"
#include "kern/regression/gewichtet.h"
#include "kern/regression/nichtlinear.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

// A Δ series: not given, or one positive finite number per pair.
void unsicherheitenPruefen(std::span<const double> reihe, const char* name) {
    // An empty series passes because the loop has no turns, which is how a Δ that was not given
    // gets through. The message counts pairs from 1, the index from 0.
    for (std::size_t i = 0; i < reihe.size(); ++i) {
        if (!(std::isfinite(reihe[i]) && reihe[i] > 0)) {
            throw Datenfehler("Paar " + std::to_string(i + 1) + ": " + name +
                              " muss eine positive endliche Zahl sein.");
        }
    }
}

} // namespace

// The basis is taken in the centred frame, so the sum gives only the distance from `r.v.lage()`.
// The position is added last, in long double, to keep the digits of a small distance. Only the
// first `f.p` entries of θ and φ count.
long double kernWert(const UnsicherheitsFit& f, long double u) {
    const AusgleichsRahmen& r = f.rahmen;
    const Vektor3 phi = r.basis(u);
    long double v = 0;
    for (int j = 0; j < f.p; ++j) v += f.theta[j] * phi[j];
    return r.v.lage() + v;
}

// The transform is looked up again from the stored `RegTyp`, whose tag is dereferenced unchecked:
// `f` must come from a finished fit. `kernZiel` relies on the same.
long double kernEingabe(const UnsicherheitsFit& f, double x) {
    return modellEintrag(*modellAusTag(f.fit.RegTyp)).x->relativ(x, f.ankerX);
}

long double kernZiel(const UnsicherheitsFit& f, double y) {
    return modellEintrag(*modellAusTag(f.fit.RegTyp)).y->relativ(y, f.ankerY);
}

// Whether the slot holds a logarithm is read from the model's own coefficient table; a slot the
// model does not list is treated as a plain number.
double koeffizientSpeichern(const ModellEintrag& m, int gespeichert, long double wert) {
    bool logarithmisch = false;
    for (int j = 0; j < m.p(); ++j) {
        const ModellKoeffizient& k = m.koeffizienten[static_cast<std::size_t>(j)];
        if (k.gespeichert == gespeichert) logarithmisch = k.logarithmisch;
    }
    if (!logarithmisch) return koeffizientPruefen(wert, wert != 0);
    // The value is rounded first, so that the test sees what is really stored. A logarithm of -800
    // stands for about 4E-348: it passes where long double reaches further down than double. The
    // negated comparison also catches NaN.
    const double d = alsDouble(wert);
    // Shown as the exponential in extended precision, as the plain fit does.
    if (!(std::exp(static_cast<long double>(d)) >= std::numeric_limits<long double>::min()))
        throw Datenfehler(unterlaufText);
    return d;
}

Datenfehler chiQuadratZuGross() {
    return Datenfehler("χ² liegt über 1.8E+308: die Unsicherheiten sind für die Streuung der "
                       "Werte um die Kurve viel zu klein.");
}

Datenfehler ohneUnsicherheit(std::size_t paar) {
    return Datenfehler("Paar " + std::to_string(paar + 1) +
                       " hat keine Unsicherheit: ohne Δy zählt nur Δx, und die Kurve verläuft "
                       "dort waagerecht.");
}

Datenfehler keineRuhe(int runden) {
    return Datenfehler("Die Methode der effektiven Varianz kommt nach " + std::to_string(runden) +
                       " Runden nicht zur Ruhe.");
}

void fitDatenPruefen(Modell modell, const FitDaten& d) {
    const std::size_t n = d.x.size();
    // Must come first: the loops below index y with the length of x.
    if (d.y.size() != n || (!d.dy.empty() && d.dy.size() != n) ||
        (!d.dx.empty() && d.dx.size() != n)) {
        throw Datenfehler("Die Reihen x, y, Δy und Δx sind verschieden lang.");
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(d.x[i]) || !std::isfinite(d.y[i])) {
            throw Datenfehler("Paar " + std::to_string(i + 1) +
                              ": x und y müssen endliche Zahlen sein.");
        }
    }
    unsicherheitenPruefen(d.dy, "Δy");
    unsicherheitenPruefen(d.dx, "Δx");
    const ModellEintrag& m = modellEintrag(modell);
    const auto bereich = [](const char* name, const Achsentransformation& t) {
        return Datenfehler(std::string("Für dieses Modell müssen alle ") + name + " " + t.bereich +
                           " sein.");
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (!m.x->erlaubt(d.x[i])) throw bereich("x", *m.x);
        if (!m.y->erlaubt(d.y[i])) throw bereich("y", *m.y);
    }
}

UnsicherheitsFit anpassen(Modell modell, const FitDaten& d, const FitOptionen& o) {
    const ModellEintrag& m = modellEintrag(modell);
    // `Direkt` matters only for models with a transformed axis; a line or parabola goes to the
    // weighted fit whatever the option says.
    const UnsicherheitsFit f = o.methode == FitMethode::Direkt && m.transformiert()
                                   ? direkterFit(modell, d, o)
                                   : gewichteterFit(modell, d, o);
    // χ² is a long double and may exceed what a double holds. Written as a negated `<=`, the test
    // refuses NaN too. Unweighted fits skip it, since the message blames uncertainties they do not
    // have.
    if (f.gewichtet && !(f.chiQuadrat <= std::numeric_limits<double>::max()))
        throw chiQuadratZuGross();
    return f;
}
