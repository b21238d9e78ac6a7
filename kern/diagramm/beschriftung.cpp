// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/diagramm/beschriftung.h"

namespace {

// The length of the control or forbidden character at i, or 0 when there
// is none.
size_t steuerzeichenLaenge(std::string_view t, size_t i) {
    const auto b = static_cast<unsigned char>(t[i]);
    if (b < 0x20 || b == 0x7F) return 1;
    const auto f = i + 1 < t.size() ? static_cast<unsigned char>(t[i + 1]) : 0;
    // C1 in UTF-8: 0xC2 followed by 0x80 .. 0x9F.
    if (b == 0xC2 && f >= 0x80 && f <= 0x9F) return 2;
    if (i + 2 >= t.size()) return 0;
    const auto d = static_cast<unsigned char>(t[i + 2]);
    // U+FFFE and U+FFFF: 0xEF 0xBF 0xBE and 0xEF 0xBF 0xBF.
    if (b == 0xEF && f == 0xBF && (d == 0xBE || d == 0xBF)) return 3;
    // A surrogate on its own (U+D800 .. U+DFFF), as lax encoders write it.
    if (b == 0xED && f >= 0xA0 && f <= 0xBF && (d & 0xC0) == 0x80) return 3;
    return 0;
}

} // namespace

bool hatXmlFremdes(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (steuerzeichenLaenge(text, i) == 3) return true;
    }
    return false;
}

bool hatSteuerzeichen(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (steuerzeichenLaenge(text, i) > 0) return true;
    }
    return false;
}

std::string ohneSteuerzeichen(std::string_view text) {
    std::string aus;
    aus.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = steuerzeichenLaenge(text, i);
        if (n > 0) {
            i += n;
        } else {
            aus += text[i++];
        }
    }
    return aus;
}
