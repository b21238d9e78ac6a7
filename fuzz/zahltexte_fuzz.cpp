// SPDX-License-Identifier: GPL-3.0-or-later
// TextZahl and TextWert on any text: they agree with each other, values
// survive formatting and reading back, and the fixed format's shortcut
// gives the exact rule's text.

#include "fuzzhilfe.h"
#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"
#include "kern/dateien/zitat.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace {

std::optional<long double> streng(std::string_view t) {
    try {
        return TextZahl(t);
    } catch (const Fehler& f) {
        // The message quotes the text briefly, its control characters escaped.
        const std::string voll = "'" + zitat(std::string(t)) + "' ist kein gültiger Gleitkommawert";
        PRUEFE(std::string(f.what()) == voll);
        return std::nullopt;
    }
}

bool endetMitLeeremExponenten(std::string_view t) {
    size_t e = t.find_last_of("Ee");
    if (e == std::string_view::npos) return false;
    std::string_view rest = t.substr(e + 1);
    return rest.empty() || rest == "+" || rest == "-";
}

void pruefeFormate(double v) {
    if (!std::isfinite(v)) return;
    const std::string t = ZahlAllgemein(v, 17);
    const auto zurueck = streng(t);
    PRUEFE(zurueck && static_cast<double>(*zurueck) == v);
    const TextWertErgebnis w = TextWert(t);
    PRUEFE(w.pos == 0 && w.wert == v);
    for (int p : {7, 8, 15})
        for (int n : {0, 1, 2, 3, 4, 6}) PRUEFE(ZahlFest(v, p, n) == ZahlFestExakt(v, p, n));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, size_t groesse) {
    const std::string_view t(reinterpret_cast<const char*>(daten), groesse);
    const auto s = streng(t);
    const TextWertErgebnis w = TextWert(t);
    PRUEFE(w.pos >= 0 && w.pos <= static_cast<int>(t.size()) + 1);
    if (s) PRUEFE(!std::isnan(*s));

    // Without blanks both accept the same texts, but for the known differences:
    // TextWert takes a missing mantissa ("E5"), TextZahl a missing exponent
    // ("1E") and only exponents it reads whole (below 500 before the last digit).
    if (t.find(' ') == std::string_view::npos && !t.empty()) {
        if (w.pos == 0 && s) {
            const double zd = std::fabs(*s) > 1.7976931348623157e308L ? HUGE_VAL * (*s < 0 ? -1 : 1)
                                                                      : static_cast<double>(*s);
            // Both are the double nearest to the text, except far below the
            // double range, where either may give 0 or a subnormal.
            // TextZahl rounds twice (extended, then double): one unit apart at most.
            if (std::fabs(zd) > 1e-300 || std::fabs(w.wert) > 1e-300)
                PRUEFE(zd == w.wert || std::nextafter(zd, w.wert) == w.wert);
        } else if (w.pos == 0) {
            const std::string_view ohneVorzeichen = t.substr(t[0] == '+' || t[0] == '-');
            const bool ohneMantisse =
                ohneVorzeichen.empty() || ohneVorzeichen[0] == 'E' || ohneVorzeichen[0] == 'e';
            PRUEFE(ohneMantisse || t.find_first_of("Ee") != std::string_view::npos ||
                   std::isinf(w.wert));
        } else if (s) {
            PRUEFE(endetMitLeeremExponenten(t));
        }
    }
    if (w.pos == 0) pruefeFormate(w.wert);
    if (groesse >= 8) {
        double v;
        std::memcpy(&v, daten, sizeof v);
        pruefeFormate(v);
    }
    return 0;
}
