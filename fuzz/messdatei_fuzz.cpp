// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement file on any bytes, handed to the program's reader at once
// and in blocks of a size the bytes choose: whole records are read the same
// both ways, written back byte for byte, and every finite value's table text
// is a number again.

#include "fuzzhilfe.h"
#include "kern/basis/zahltexte.h"
#include "kern/dateien/messdatei.h"

#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, size_t groesse) {
    const std::string_view bytes(reinterpret_cast<const char*>(daten), groesse);
    MessdateiLeser ganz;
    ganz.lies(bytes);
    const MessdateiInhalt d = ganz.ende();
    MessdateiLeser stueckweise;
    const size_t block = groesse ? daten[0] % 40 + 1 : 1;
    for (size_t i = 0; i < groesse; i += block) stueckweise.lies(bytes.substr(i, block));
    const MessdateiInhalt s = stueckweise.ende();
    PRUEFE(s.restBytes == d.restBytes);
    PRUEFE(s.x.size() == d.x.size() && s.y.size() == d.y.size());
    const std::vector<double> dx = d.x.alle(), dy = d.y.alle(), sx = s.x.alle(), sy = s.y.alle();
    PRUEFE(dx.empty() || std::memcmp(sx.data(), dx.data(), 8 * dx.size()) == 0);
    PRUEFE(dy.empty() || std::memcmp(sy.data(), dy.data(), 8 * dy.size()) == 0);
    PRUEFE(d.x.size() == groesse / 16 && d.y.size() == d.x.size());
    PRUEFE(d.restBytes == groesse % 16);
    TMessWerte m;
    m.X = dx;
    m.Y = dy;
    PRUEFE(messdateiBytes(m) == bytes.substr(0, 16 * d.x.size()));
    // The table shows a loaded value with three decimals; the take-over
    // reads every finite one back as a number.
    for (const auto* reihe : {&dx, &dy}) {
        for (double v : *reihe) {
            const std::string text = ZahlFest(v, 8, 3);
            PRUEFE(text.size() <= 24);
            PRUEFE((TextWert(text).pos == 0) == std::isfinite(v)); // INF and NAN are no number
        }
    }
    return 0;
}
