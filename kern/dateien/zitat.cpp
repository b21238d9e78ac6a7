// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/dateien/zitat.h"

#include <cmath>
#include <cstdio>

namespace {

// The length of the UTF-8 sequence at the start of `s`, or 0 when it is
// not well-formed.
size_t sequenz(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    size_t laenge;
    // These bounds narrow only the second byte. After E0 or F0 a lower one would be an overlong
    // form, after ED a higher one a surrogate, and after F4 a higher one a value beyond U+10FFFF.
    unsigned char min2 = 0x80, max2 = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        laenge = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        laenge = 3;
        if (c == 0xE0) min2 = 0xA0;
        if (c == 0xED) max2 = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        laenge = 4;
        if (c == 0xF0) min2 = 0x90;
        if (c == 0xF4) max2 = 0x8F;
    } else {
        return 0;
    }
    // The length is tested first, so a sequence cut off at the end of the text is rejected before
    // b(1) reads past it.
    if (s.size() < laenge || b(1) < min2 || b(1) > max2) return 0;
    for (size_t k = 2; k < laenge; ++k)
        if ((b(k) & 0xC0) != 0x80) return 0;
    return laenge;
}

void escape(std::string& z, const char* format, unsigned wert) {
    char puffer[8];
    std::snprintf(puffer, sizeof puffer, format, wert);
    z += puffer;
}

} // namespace

// The limit counts characters of the input, so an escape such as \x1B counts once though it adds
// four to the result.
std::string zitat(std::string_view s, size_t hoechstens) {
    std::string z;
    size_t zeichen = 0, i = 0;
    while (i < s.size() && zeichen < hoechstens) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t laenge = sequenz(s.substr(i));
        ++zeichen;
        // Only one byte is consumed here, and the next is tried as a new start: E2 82 41 becomes
        // \xE2\x82A.
        if (laenge == 0) {
            escape(z, "\\x%02X", c);
            ++i;
        } else if (c == '\n') {
            z += "\\n";
            ++i;
        } else if (c == '\r') {
            z += "\\r";
            ++i;
        } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
            escape(z, "\\x%02X", c);
            // U+0080 to U+009F are encoded as C2 80 to C2 9F, so the second byte is itself the
            // code point.
            ++i;
        } else if (c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) {
            escape(z, "\\u%04X", static_cast<unsigned char>(s[i + 1]));
            i += 2;
        } else {
            z.append(s.substr(i, laenge));
            i += laenge;
        }
    }
    if (i < s.size()) z += "…";
    return z;
}

std::string groesseText(std::uint64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + " Bytes";
    const char* einheiten[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double wert = static_cast<double>(bytes) / 1024;
    int einheit = 0;
    while (wert >= 1024 && einheit < 5) wert /= 1024, ++einheit;
    // Rounding to whole tenths lets integers write the decimal comma: 1536 bytes are 1.5 KB, then
    // 15, then "1,5 KB".
    const long zehntel = std::lround(wert * 10);
    return std::to_string(zehntel / 10) + "," + std::to_string(zehntel % 10) + " " +
           einheiten[einheit];
}

std::string speicherMangel(std::string_view datei, std::uintmax_t groesse) {
    return "Nicht genug Arbeitsspeicher für die Datei " + zitat(datei, 200) + " (" +
           groesseText(groesse) + ")";
}
