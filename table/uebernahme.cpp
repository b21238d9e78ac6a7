/*
 * Turns the table's texts into numbers, reading each column by itself until its first empty or
 * unreadable cell. Only columns of equal length reach the measurement set, and the signs of their
 * numbers decide which models stay allowed.
 */
#include "table/uebernahme.h"

#include "app/fehler.h"
#include "app/zahltexte.h"

#include <cmath>

namespace {

// The numbers of the leading valid cells of one column.
std::vector<double> gueltigeZahlen(const TabellenTexte& tabelle, int spalte) {
    std::vector<double> zahlen;
    zahlen.reserve(tabelle.letzteZeile());
    for (size_t zeile = 1;; ++zeile) {
        const std::string_view t = tabelle.text(spalte, zeile);
        if (t.empty()) break;
        const TextWertErgebnis e = TextWert(t);
        if (e.pos != 0) break;
        zahlen.push_back(e.wert);
    }
    return zahlen;
}

} // namespace

UebernahmeErgebnis WerteAusTabelle(const TabellenTexte& tabelle, TMessWerte& m) {
    UebernahmeErgebnis ergebnis;
    std::vector<double> x = gueltigeZahlen(tabelle, 0);
    std::vector<double> y = gueltigeZahlen(tabelle, 1);
    if (x.size() != y.size()) {
        m.X.clear();
        return ergebnis;
    }
    // TextWert gives infinity only for a number beyond the double range.
    for (size_t i = 0; i < x.size(); ++i) {
        if (std::isinf(x[i]) || std::isinf(y[i]))
            throw Gleitkommafehler(Gleitkommafehler::Art::Ueberlauf);
    }
    ModellFreigabe& f = ergebnis.freigabe;
    for (size_t i = 0; i < x.size(); ++i) {
        // Written as a negation so that NaN counts as not positive too. For example, x = 0 rules
        // out the power and logarithmic models, y = -3 the power and exponential ones.
        if (!(x[i] > 0)) f.potenz = f.logarithmisch = false;
        if (!(y[i] > 0)) f.potenz = f.exponentiell = false;
    }
    // Taken before the move, after which x no longer has a dependable length.
    const size_t n = x.size();
    m.X = std::move(x);
    m.Y = std::move(y);
    groesseSetzen(m.Zusatz, n);
    groesseSetzen(m.XReg, n);
    groesseSetzen(m.YReg, n);
    // Two empty columns are equally long, so they get here with n = 0: X and Y become empty and
    // the result is no success.
    ergebnis.erfolgreich = n >= 1;
    return ergebnis;
}
