// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/basis/zahltexte.h"

#include "kern/basis/fehler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

// The 18-digit decimal expansion 0.d1d2...d18 x 10^E of a value, after a
// rounding: `n` digits without trailing zeros (0 for zero).
struct Entwicklung {
    char d[20];
    int n;
    int E;
    bool negativ;
};

template <class T> Entwicklung entwickle(T v) {
    Entwicklung e{};
    if (v == 0) return e;
    // Correctly rounded to 18 significant digits: the expansion of the exact
    // binary value with its 18th digit rounded to nearest.
    char buf[48];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 17);
    const char* p = buf;
    if (*p == '-') {
        e.negativ = true;
        ++p;
    }
    e.d[0] = p[0];
    std::memcpy(e.d + 1, p + 2, 17);
    e.n = 18;
    p += 19; // the 'e'
    int ex = 0;
    std::from_chars(p + 1 + (p[1] == '+'), r.ptr, ex);
    e.E = ex + 1;
    return e;
}

void ohneEndnullen(Entwicklung& e) {
    while (e.n > 0 && e.d[e.n - 1] == '0') --e.n;
    if (e.n == 0) e.negativ = false;
}

// Rounding half away from zero at position c (c digits kept).
void runde(Entwicklung& e, int c) {
    if (e.n == 0) return;
    if (c >= 18) {
        ohneEndnullen(e);
        return;
    }
    if (c < 0) {
        e.n = 0;
        e.negativ = false;
        return;
    }
    if (c == 0) {
        if (e.d[0] >= '5') {
            e.d[0] = '1';
            e.n = 1;
            ++e.E;
        } else {
            e.n = 0;
            e.negativ = false;
        }
        return;
    }
    if (e.d[c] >= '5') {
        int i = c - 1;
        while (i >= 0 && e.d[i] == '9') e.d[i--] = '0';
        if (i < 0) {
            e.d[0] = '1';
            e.n = 1;
            ++e.E;
            return;
        }
        ++e.d[i];
    }
    e.n = c;
    ohneEndnullen(e);
}

char* schreibeGanzzahl(char* p, long long v) {
    return std::to_chars(p, p + 24, v).ptr;
}

// Scientific form d.ddd E x of rounded digits (sign excluded).
char* schreibeWissenschaftlich(char* p, const Entwicklung& e) {
    *p++ = e.d[0];
    if (e.n > 1) {
        *p++ = '.';
        std::memcpy(p, e.d + 1, e.n - 1);
        p += e.n - 1;
    }
    *p++ = 'E';
    return schreibeGanzzahl(p, e.E - 1);
}

template <class T> char* nichtEndlich(char* p, T v) {
    const char* s = std::isnan(v) ? "NAN" : (v < 0 ? "-INF" : "INF");
    const size_t l = std::strlen(s);
    std::memcpy(p, s, l);
    return p + l;
}

template <class T> char* allgemein(char* p, T value, int P) {
    if (!std::isfinite(value)) return nichtEndlich(p, value);
    Entwicklung e = entwickle(value);
    runde(e, P);
    if (e.n == 0) {
        *p++ = '0';
        return p;
    }
    if (e.negativ) *p++ = '-';
    if (e.E >= -3 && e.E <= P) {
        if (e.E <= 0) {
            *p++ = '0';
            *p++ = '.';
            for (int i = 0; i < -e.E; ++i) *p++ = '0';
            std::memcpy(p, e.d, e.n);
            p += e.n;
        } else {
            for (int i = 0; i < e.E; ++i) *p++ = i < e.n ? e.d[i] : '0';
            if (e.n > e.E) {
                *p++ = '.';
                std::memcpy(p, e.d + e.E, e.n - e.E);
                p += e.n - e.E;
            }
        }
        return p;
    }
    return schreibeWissenschaftlich(p, e);
}

constexpr double zehnHoch[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The fixed format of a double whose integer and decimal digits together fit
// the precision: |value| * 10^N rounded to a whole number. The result equals
// the rounding of the 18-digit expansion unless the scaled value lies within
// far less than a unit of its 18th digit from a half; then nothing is written
// and the caller takes the exact way.
bool festSchnell(char*& aus, double value, int P, int N) {
    if (N > 9 || P > 18 || !(std::fabs(value) < zehnHoch[std::max(P - N, 0)])) return false;
    const long double s = std::fabs(static_cast<long double>(value)) * zehnHoch[N];
    const long double ganz = std::floor(s);
    const long double rest = s - ganz;
    if (std::fabs(rest - 0.5L) <= s * 1e-15L) return false;
    const std::uint64_t r = static_cast<std::uint64_t>(ganz) + (rest > 0.5L);
    if (r >= static_cast<std::uint64_t>(zehnHoch[P])) return false;
    char ziffern[24];
    int k = 0;
    for (std::uint64_t v = r; v; v /= 10) ziffern[k++] = static_cast<char>('0' + v % 10);
    while (k <= N) ziffern[k++] = '0'; // at least one integer digit
    char* p = aus;
    if (value < 0 && r != 0) *p++ = '-';
    for (int i = k - 1; i >= N; --i) *p++ = ziffern[i];
    if (N > 0) {
        *p++ = '.';
        for (int i = N - 1; i >= 0; --i) *p++ = ziffern[i];
    }
    aus = p;
    return true;
}

template <class T> char* festExakt(char* p, T value, int P, int N) {
    if (!std::isfinite(value)) return nichtEndlich(p, value);
    Entwicklung e = entwickle(value);
    if (e.n > 0) runde(e, std::min(e.E + N, P));
    if (e.n > 0 && e.E > P) {
        if (e.negativ) *p++ = '-';
        return schreibeWissenschaftlich(p, e);
    }
    if (e.negativ) *p++ = '-';
    int bruchAnfang = 0; // index of the first digit after the integer part
    if (e.n == 0 || e.E <= 0) {
        *p++ = '0';
    } else {
        for (int i = 0; i < e.E; ++i) *p++ = i < e.n ? e.d[i] : '0';
        bruchAnfang = e.E;
    }
    if (N > 0) {
        *p++ = '.';
        int geschrieben = 0;
        if (e.n > 0 && e.E < 0) {
            for (int i = 0; i < std::min(-e.E, N); ++i) *p++ = '0';
            geschrieben = std::min(-e.E, N);
        }
        for (int i = bruchAnfang; i < e.n && geschrieben < N; ++i, ++geschrieben) *p++ = e.d[i];
        for (; geschrieben < N; ++geschrieben) *p++ = '0';
    }
    return p;
}

template <class T> char* fest(char* p, T value, int P, int N) {
    if constexpr (std::is_same_v<T, double>) {
        if (festSchnell(p, value, P, N)) return p;
    }
    return festExakt(p, value, P, N);
}

[[noreturn]] void ungueltigerText(std::string_view text) {
    throw Datenfehler::keineZahl(std::string(text));
}

bool istZiffer(char c) {
    return c >= '0' && c <= '9';
}

// Collects the significant digits of a mantissa (the point skipped, leading
// zeros dropped) and the count of digits after the point.
template <class Puffer>
void sammleZiffern(std::string_view m, Puffer& ziffern, long long& nachPunkt) {
    bool punkt = false;
    for (char c : m) {
        if (c == '.') {
            punkt = true;
            continue;
        }
        if (punkt) ++nachPunkt;
        if (ziffern.empty() && c == '0') continue;
        ziffern.push_back(c);
    }
}

// Decimal value of `ziffern` x 10^exp10 in type T. `zuGross` tells an
// overflow apart from an underflow to zero.
template <class T>
T dezimalWert(const char* ziffern, size_t anzahl, long long exp10, bool& zuGross) {
    zuGross = false;
    if (anzahl == 0) return 0;
    const long long groesse = static_cast<long long>(anzahl) + exp10; // value < 10^groesse
    if (groesse > 5000) {
        zuGross = true;
        return 0;
    }
    if (groesse < -5000) return 0;
    char buf[1100];
    std::string lang;
    char* b = buf;
    if (anzahl + 8 > sizeof buf) {
        lang.resize(anzahl + 8);
        b = lang.data();
    }
    std::memcpy(b, ziffern, anzahl);
    char* e = b + anzahl;
    *e++ = 'e';
    e = std::to_chars(e, e + 8, exp10).ptr;
    T v{};
    const auto r = std::from_chars(b, e, v);
    if (r.ec == std::errc::result_out_of_range) {
        zuGross = groesse > 0;
        return 0;
    }
    return v;
}

// Small digit buffer on the stack with a heap fallback for long texts.
struct ZiffernPuffer {
    char kurz[64];
    std::string lang;
    size_t n = 0;
    bool empty() const { return n == 0; }
    void push_back(char c) {
        if (n < sizeof kurz) {
            kurz[n++] = c;
            return;
        }
        if (lang.empty()) lang.assign(kurz, n);
        lang.push_back(c);
        ++n;
    }
    const char* data() const { return lang.empty() ? kurz : lang.data(); }
};

} // namespace

std::string ZahlAllgemein(long double value, int precision) {
    char buf[64];
    return std::string(buf, allgemein(buf, value, precision));
}

std::string ZahlAllgemein(double value, int precision) {
    char buf[64];
    return std::string(buf, allgemein(buf, value, precision));
}

std::string ZahlFest(long double value, int precision, int kommastellen) {
    char buf[64];
    return std::string(buf, fest(buf, value, precision, kommastellen));
}

std::string ZahlFest(double value, int precision, int kommastellen) {
    char buf[64];
    return std::string(buf, fest(buf, value, precision, kommastellen));
}

std::string ZahlFestExakt(double value, int precision, int kommastellen) {
    char buf[64];
    return std::string(buf, festExakt(buf, value, precision, kommastellen));
}

namespace {

// TextZahl's reading in type T. `zuGross` is set for a number beyond T's range.
template <class T> T textZahlIn(std::string_view t, bool& zuGross) {
    const size_t n = t.size();
    size_t i = 0;
    while (i < n && t[i] == ' ') ++i;
    bool negativ = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) negativ = t[i++] == '-';
    const size_t mAnfang = i;
    while (i < n && istZiffer(t[i])) ++i;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && istZiffer(t[i])) ++i;
    }
    if (i == mAnfang) ungueltigerText(t);
    const std::string_view mantisse = t.substr(mAnfang, i - mAnfang);
    long long exponent = 0;
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        bool eNegativ = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) eNegativ = t[i++] == '-';
        // Digits are read only while the exponent so far is below 500.
        while (i < n && istZiffer(t[i]) && exponent < 500)
            exponent = exponent * 10 + (t[i++] - '0');
        if (eNegativ) exponent = -exponent;
    }
    while (i < n && t[i] == ' ') ++i;
    if (i != n) ungueltigerText(t);

    ZiffernPuffer ziffern;
    long long nachPunkt = 0;
    sammleZiffern(mantisse, ziffern, nachPunkt);
    const T v = dezimalWert<T>(ziffern.data(), ziffern.n, exponent - nachPunkt, zuGross);
    return negativ ? -v : v;
}

} // namespace

long double TextZahl(std::string_view t) {
    bool zuGross = false;
    const long double v = textZahlIn<long double>(t, zuGross);
    if (zuGross) ungueltigerText(t);
    return v;
}

double TextZahlDouble(std::string_view t) {
    bool zuGross = false;
    const double v = textZahlIn<double>(t, zuGross);
    if (zuGross) throw Gleitkommafehler(Gleitkommafehler::Art::Ueberlauf);
    return v;
}

TextWertErgebnis TextWert(std::string_view t) {
    const int n = static_cast<int>(t.size());
    if (n == 0) return {0, 1};
    int i = 0;
    while (i < n && t[i] == ' ') ++i;
    bool negativ = false;
    if (i < n && (t[i] == '-' || t[i] == '+')) negativ = t[i++] == '-';
    if (i == n) return {0, n + 1};
    // The digits are gathered while the text is checked: up to 19
    // significant digits fit a 64-bit integer.
    const int mAnfang = i;
    std::uint64_t ganz = 0;
    int signifikant = 0, nachPunkt = 0;
    auto ziffer = [&](char c) {
        if (signifikant == 0 && c == '0') return;
        if (++signifikant <= 19) ganz = ganz * 10 + static_cast<unsigned>(c - '0');
    };
    while (i < n && istZiffer(t[i])) ziffer(t[i++]);
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && istZiffer(t[i])) {
            ziffer(t[i++]);
            ++nachPunkt;
        }
    }
    const std::string_view mantisse = t.substr(mAnfang, i - mAnfang);
    long long exponent = 0;
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        bool eNegativ = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) eNegativ = t[i++] == '-';
        if (i == n) return {0, n + 1};
        if (!istZiffer(t[i])) return {0, i + 1};
        while (i < n && istZiffer(t[i])) {
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (t[i] - '0');
            ++i;
        }
        if (eNegativ) exponent = -exponent;
    }
    if (i < n) return {0, i + 1};

    const long long e10 = exponent - nachPunkt;
    double v;
    if (signifikant == 0) {
        v = 0;
    } else if (signifikant <= 19 && ganz < (std::uint64_t(1) << 53) && e10 >= -22 && e10 <= 22) {
        // Both operands exact: one correctly rounded operation.
        const double g = static_cast<double>(ganz);
        v = e10 < 0 ? g / zehnHoch[-e10] : g * zehnHoch[e10];
    } else {
        ZiffernPuffer ziffern;
        long long punktStellen = 0;
        sammleZiffern(mantisse, ziffern, punktStellen);
        bool zuGross = false;
        v = dezimalWert<double>(ziffern.data(), ziffern.n, exponent - punktStellen, zuGross);
        if (zuGross) v = HUGE_VAL;
    }
    return {negativ ? -v : v, 0};
}

std::string GanzzahlText(long long value) {
    return std::to_string(value);
}
