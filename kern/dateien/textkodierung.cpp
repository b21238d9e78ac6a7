// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/dateien/textkodierung.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; its five unassigned
// codes there are taken as the C1 controls of the same number.
constexpr char16_t win1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool folgeByte(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// C0 and C1 controls and DEL, but not the tab and the line ends.
bool steuerzeichen(char32_t c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0x7F && c < 0xA0);
}

void anhaengen(std::string& u, char32_t cp) {
    if (steuerzeichen(cp)) cp = ' ';
    if (cp < 0x80) {
        u.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        u.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        u.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        u.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        u.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        u.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        u.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        u.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        u.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        u.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Appends the UTF-16 code units of `bytes`; an odd last byte and a
// surrogate without its partner become U+FFFD.
void utf16(std::string_view bytes, bool le, std::string& u) {
    constexpr char32_t ersatz = 0xFFFD;
    const auto einheit = [&](size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return le ? a | (b << 8) : (a << 8) | b;
    };
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t c = einheit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t d = einheit(i + 2);
            if (d >= 0xDC00 && d < 0xE000) {
                anhaengen(u, 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00));
                i += 2;
                continue;
            }
        }
        anhaengen(u, c >= 0xD800 && c < 0xE000 ? ersatz : c);
    }
    if (i < bytes.size()) anhaengen(u, ersatz); // an odd last byte
}

} // namespace

bool gueltigesUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        // Plain ASCII 32 and eight bytes at a time: most of a numeric file.
        if (i + 32 <= n) {
            std::uint64_t w[4];
            std::memcpy(w, p + i, 32);
            if (((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ull) == 0) {
                i += 32;
                continue;
            }
        }
        if (i + 8 <= n) {
            std::uint64_t acht;
            std::memcpy(&acht, p + i, 8);
            if ((acht & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t laenge;
        unsigned char min2 = 0x80, max2 = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            laenge = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            laenge = 3;
            if (c == 0xE0) min2 = 0xA0; // overlong
            if (c == 0xED) max2 = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            laenge = 4;
            if (c == 0xF0) min2 = 0x90; // overlong
            if (c == 0xF4) max2 = 0x8F; // beyond U+10FFFF
        } else {
            return false;
        }
        if (i + laenge > n || p[i + 1] < min2 || p[i + 1] > max2) return false;
        for (size_t k = 2; k < laenge; ++k)
            if (!folgeByte(p[i + k])) return false;
        i += laenge;
    }
    return true;
}

Kodierung kodierungVonBom(std::string_view anfang) {
    if (anfang.substr(0, 2) == "\xFF\xFE") return Kodierung::Utf16Le;
    if (anfang.substr(0, 2) == "\xFE\xFF") return Kodierung::Utf16Be;
    return anfang.substr(0, 3) == "\xEF\xBB\xBF" ? Kodierung::Utf8MitBom : Kodierung::Utf8;
}

size_t bomLaenge(Kodierung k) {
    return k == Kodierung::Utf8MitBom                           ? 3
           : k == Kodierung::Utf16Le || k == Kodierung::Utf16Be ? 2
                                                                : 0;
}

size_t ganzeSequenzen(std::string_view b) {
    const size_t n = b.size();
    size_t k = n;
    while (k > 0 && n - k < 3 && folgeByte(static_cast<unsigned char>(b[k - 1]))) --k;
    if (k == 0) return n;
    const auto c = static_cast<unsigned char>(b[k - 1]);
    const size_t laenge = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return k - 1 + laenge > n ? k - 1 : n;
}

size_t utf8Anhaengen(std::string_view bytes, Kodierung kodierung, bool schluss, std::string& u) {
    switch (kodierung) {
    case Kodierung::Utf16Le:
    case Kodierung::Utf16Be: {
        const bool le = kodierung == Kodierung::Utf16Le;
        size_t n = bytes.size();
        if (!schluss) {
            // A high surrogate waits for its partner in the next block.
            n &= ~size_t(1);
            if (n >= 2) {
                const auto hoch = static_cast<unsigned char>(bytes[le ? n - 1 : n - 2]);
                if (hoch >= 0xD8 && hoch < 0xDC) n -= 2;
            }
        }
        utf16(bytes.substr(0, n), le, u);
        return n;
    }
    case Kodierung::Windows1252:
        for (const char z : bytes) {
            const auto c = static_cast<unsigned char>(z);
            anhaengen(u, c < 0x80 ? c : c < 0xA0 ? win1252[c - 0x80] : c);
        }
        return bytes.size();
    case Kodierung::Utf8:
    case Kodierung::Utf8MitBom:
        break;
    }
    // The bytes that need a look: the C0 controls and DEL, and 0xC2, which
    // begins the C1 controls.
    static const auto auffaellig = [] {
        std::array<bool, 256> a{};
        for (unsigned c = 0; c < 0x80; ++c) a[c] = steuerzeichen(c);
        a[0xC2] = true;
        return a;
    }();
    const size_t n = schluss ? bytes.size() : ganzeSequenzen(bytes);
    const size_t anfang = u.size();
    u.append(bytes.substr(0, n));
    char* const t = u.data();
    for (size_t i = anfang; i < u.size(); ++i) {
        // Sixteen bytes at a time where none of them needs a look, as in
        // nearly every block of a file of numbers.
        using Bytes16 = unsigned char __attribute__((vector_size(16)));
        while (i + 16 <= u.size()) {
            Bytes16 v;
            std::memcpy(&v, t + i, 16);
            const auto auffaelligeBytes =
                ((v < 0x20) & (v != '\t') & (v != '\n') & (v != '\r')) | (v == 0x7F) | (v == 0xC2);
            std::uint64_t haelften[2];
            std::memcpy(haelften, &auffaelligeBytes, 16);
            if (haelften[0] | haelften[1]) break;
            i += 16;
        }
        if (i >= u.size()) break;
        const auto c = static_cast<unsigned char>(t[i]);
        if (!auffaellig[c]) continue;
        if (c != 0xC2) {
            t[i] = ' ';
        } else if (i + 1 < u.size() && steuerzeichen(static_cast<unsigned char>(t[i + 1]))) {
            // A C1 control in UTF-8: two blanks keep the positions.
            t[i] = t[i + 1] = ' ';
        }
    }
    return n;
}

std::string alsUtf8(std::string_view bytes, Kodierung& kodierung) {
    kodierung = kodierungVonBom(bytes);
    const std::string_view rest = bytes.substr(bomLaenge(kodierung));
    const bool utf8 = kodierung == Kodierung::Utf8 || kodierung == Kodierung::Utf8MitBom;
    if (utf8 && !gueltigesUtf8(rest)) kodierung = Kodierung::Windows1252;
    std::string u;
    u.reserve(utf8 ? rest.size() : rest.size() + rest.size() / 8);
    utf8Anhaengen(rest, kodierung, true, u);
    return u;
}
