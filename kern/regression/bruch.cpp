// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/bruch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

long stellen(const mpz_class& z) {
    return static_cast<long>(mpz_sizeinbase(z.get_mpz_t(), 2));
}

// m * 2^e rounded to the nearest double, m > 0; `rest` says that the true
// value lies a little above m. 64 bits of m with the rest as a sticky lowest
// bit round like the full value, since a double keeps 53.
double runde(mpz_class m, bool rest, long e) {
    const long b = stellen(m);
    if (b > 64) {
        const long weg = b - 64;
        rest = rest || static_cast<long>(mpz_scan1(m.get_mpz_t(), 0)) < weg;
        m >>= weg;
        e += weg;
    } else {
        m <<= 64 - b;
        e -= 64 - b;
    }
    std::uint64_t q = mpz_get_ui(m.get_mpz_t());
    if (rest) q |= 1;
    return std::ldexp(static_cast<double>(q), static_cast<int>(std::clamp(e, -5000L, 5000L)));
}

} // namespace

double quotient(const mpz_class& zaehler, const mpz_class& nenner, long exponent) {
    if (zaehler == 0) return 0.0;
    mpz_class a = abs(zaehler), b = abs(nenner);
    // At least 65 bits in the quotient, whatever the sizes.
    const long schub = 66 + stellen(b) - stellen(a);
    if (schub >= 0)
        a <<= schub;
    else
        b <<= -schub;
    mpz_class q, r;
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    const double betrag = runde(q, r != 0, exponent - schub);
    return (sgn(zaehler) < 0) != (sgn(nenner) < 0) ? -betrag : betrag;
}

double wurzelQuotient(const mpz_class& zaehler, const mpz_class& nenner) {
    if (zaehler == 0) return 0.0;
    mpz_class a = zaehler, b = nenner;
    // An even shift that leaves at least 130 bits under the root.
    const long noetig = 131 + stellen(b) - stellen(a);
    const long halb = noetig >= 0 ? (noetig + 1) / 2 : -(-noetig / 2);
    if (halb >= 0)
        a <<= 2 * halb;
    else
        b <<= -2 * halb;
    mpz_class q, r, w, wr;
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    mpz_sqrtrem(w.get_mpz_t(), wr.get_mpz_t(), q.get_mpz_t());
    return runde(w, r != 0 || wr != 0, -halb);
}
