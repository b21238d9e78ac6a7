// The measurement file on any bytes: whole records are read, written back
// byte for byte, and every finite value's table text reads back exactly.

#include "base/zahltexte.h"
#include "files/messdatei.h"
#include "fuzzhilfe.h"

#include <bit>
#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, size_t groesse) {
    const std::string_view bytes(reinterpret_cast<const char*>(daten), groesse);
    const MessdateiInhalt d = messdateiAusBytes(bytes);
    PRUEFE(d.x.size() == groesse / 16 && d.y.size() == d.x.size());
    PRUEFE(d.restBytes == groesse % 16);
    TMessWerte m;
    m.X = d.x;
    m.Y = d.y;
    PRUEFE(messdateiBytes(m) == bytes.substr(0, 16 * d.x.size()));
    for (const auto* reihe : {&d.x, &d.y}) {
        for (double v : *reihe) {
            for (int nachkomma : {3, 4}) {
                const std::string text = tabellenText(v, nachkomma);
                const TextWertErgebnis w = TextWert(text);
                if (std::isfinite(v)) {
                    PRUEFE(w.pos == 0);
                    PRUEFE(std::bit_cast<std::uint64_t>(w.wert) == std::bit_cast<std::uint64_t>(v));
                    PRUEFE(text.size() <= 24);
                } else {
                    PRUEFE(w.pos != 0); // INF and NAN are no number for the take-over
                }
            }
        }
    }
    return 0;
}
