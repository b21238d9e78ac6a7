// The take-over on any table texts: the counts, values and enabled models
// follow from the cells alone, and a failure leaves the old set.

#include "base/fehler.h"
#include "base/zahltexte.h"
#include "fuzzhilfe.h"
#include "table/uebernahme.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
    size_t anzahl[2] = {0, 0};
    bool ueberlauf = false;
    for (int s = 0; s < 2; ++s) {
        while (true) {
            const std::string text = t.text(s, anzahl[s] + 1);
            if (text.empty() || TextWert(text).pos != 0) break;
            ++anzahl[s];
        }
    }
    // A text that is no number ends both columns at its row.
    const size_t kurz = std::min(anzahl[0], anzahl[1]);
    for (int s = 0; s < 2; ++s) {
        const std::string text = t.text(s, kurz + 1);
        if (!text.empty() && TextWert(text).pos != 0) anzahl[0] = anzahl[1] = kurz;
    }
    const size_t n = anzahl[0] == anzahl[1] ? anzahl[0] : 0;
    for (size_t z = 1; z <= n; ++z)
        for (int s = 0; s < 2; ++s) ueberlauf |= std::isinf(TextWert(t.text(s, z)).wert);

    TMessWerte m;
    m.X = m.Y = m.Zusatz = m.XReg = m.YReg = {7, 8};
    try {
        const UebernahmeErgebnis e = WerteAusTabelle(t, m);
        PRUEFE(!ueberlauf);
        if (anzahl[0] != anzahl[1]) {
            PRUEFE(!e.erfolgreich && m.X.empty() && m.Y.size() == 2);
            return 0;
        }
        PRUEFE(e.erfolgreich == (n > 0));
        PRUEFE(m.X.size() == n && m.Y.size() == n && m.Zusatz.size() == n);
        bool xPositiv = true, yPositiv = true;
        for (size_t z = 0; z < n; ++z) {
            PRUEFE(m.X[z] == TextWert(t.text(0, z + 1)).wert);
            PRUEFE(m.Y[z] == TextWert(t.text(1, z + 1)).wert);
            xPositiv &= m.X[z] > 0;
            yPositiv &= m.Y[z] > 0;
        }
        if (e.erfolgreich) {
            PRUEFE(e.freigabe.potenz == (xPositiv && yPositiv));
            PRUEFE(e.freigabe.logarithmisch == xPositiv);
            PRUEFE(e.freigabe.exponentiell == yPositiv);
        }
    } catch (const Gleitkommafehler& f) {
        PRUEFE(ueberlauf && f.art == Gleitkommafehler::Art::Ueberlauf);
        PRUEFE(m.X.size() == 2 && m.X[0] == 7);
    }
    return 0;
}
