// SPDX-License-Identifier: GPL-3.0-or-later
// The take-over on any table texts: the pairs, values and enabled models
// follow from the cells alone, row by row, and a failure leaves the old set.

#include "fuzzhilfe.h"
#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"
#include "kern/regression/modelle.h"
#include "kern/tabelle/uebernahme.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, size_t groesse) {
    // Cells are separated by newlines, x and y alternating, from row 1 on.
    const std::string_view bytes(reinterpret_cast<const char*>(daten), groesse);
    TabellenTexte t;
    size_t zelle = 0, i = 0;
    while (i <= bytes.size() && zelle < 2000) {
        size_t nl = bytes.find('\n', i);
        if (nl == std::string_view::npos) nl = bytes.size();
        t.setzeText(static_cast<int>(zelle % 2), zelle / 2 + 1, bytes.substr(i, nl - i));
        ++zelle;
        i = nl + 1;
    }
    // The rows from 1 down: both cells numbers make a pair, two empty cells
    // are skipped, a text that is no number ends the rows, and a number
    // beside an empty cell fails the take-over.
    std::vector<size_t> zeilen;
    bool luecke = false;
    for (size_t z = 1; z <= t.letzteZeile(); ++z) {
        const std::string x = t.text(0, z), y = t.text(1, z);
        const bool zx = !x.empty() && TextWert(x).pos == 0;
        const bool zy = !y.empty() && TextWert(y).pos == 0;
        if (zx && zy) {
            zeilen.push_back(z);
            continue;
        }
        if ((!x.empty() && !zx) || (!y.empty() && !zy)) break;
        if (x.empty() && y.empty()) continue;
        luecke = true;
        break;
    }
    const size_t n = luecke ? 0 : zeilen.size();
    bool ueberlauf = false;
    for (size_t i = 0; i < n; ++i)
        for (int s = 0; s < 2; ++s) ueberlauf |= std::isinf(TextWert(t.text(s, zeilen[i])).wert);

    TMessWerte m;
    m.X = m.Y = m.Zusatz = m.XReg = m.YReg = {7, 8};
    try {
        const UebernahmeErgebnis e = WerteAusTabelle(t, m);
        PRUEFE(!ueberlauf);
        PRUEFE(e.luecke.has_value() == luecke);
        if (luecke) {
            PRUEFE(!e.erfolgreich && m.X.empty() && m.Y.size() == 2);
            return 0;
        }
        PRUEFE(e.erfolgreich == (n > 0));
        PRUEFE(e.bisZeile == (n ? zeilen.back() : 0));
        PRUEFE(m.X.size() == n && m.Y.size() == n && m.Zusatz.size() == n);
        bool xPositiv = true, yPositiv = true;
        for (size_t i = 0; i < n; ++i) {
            PRUEFE(m.X[i] == TextWert(t.text(0, zeilen[i])).wert);
            PRUEFE(m.Y[i] == TextWert(t.text(1, zeilen[i])).wert);
            xPositiv &= m.X[i] > 0;
            yPositiv &= m.Y[i] > 0;
        }
        if (e.erfolgreich) {
            PRUEFE(modellErlaubt(Modell::Potenz, e.freigabe) == (xPositiv && yPositiv));
            PRUEFE(modellErlaubt(Modell::Logarithmisch, e.freigabe) == xPositiv);
            PRUEFE(modellErlaubt(Modell::Exponentiell, e.freigabe) == yPositiv);
            // Every row: allowed exactly where its transforms take every value.
            for (const ModellEintrag& zeile : modellTabelle()) {
                const auto alle = [](const std::vector<double>& w, const Achsentransformation* f) {
                    return std::all_of(w.begin(), w.end(), [f](double v) { return f->erlaubt(v); });
                };
                PRUEFE(modellErlaubt(zeile.modell, e.freigabe) ==
                       (alle(m.X, zeile.x) && alle(m.Y, zeile.y)));
            }
        }
    } catch (const Gleitkommafehler& f) {
        PRUEFE(ueberlauf && f.art == Gleitkommafehler::Art::Ueberlauf);
        PRUEFE(m.X.size() == 2 && m.X[0] == 7);
    }
    return 0;
}
