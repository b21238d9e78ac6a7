#include "diagram/beschriftung.h"

namespace {

// The length of the control character at i, or 0 when there is none.
size_t steuerzeichenLaenge(std::string_view t, size_t i) {
    const auto b = static_cast<unsigned char>(t[i]);
    if (b < 0x20 || b == 0x7F) return 1;
    // C1 in UTF-8: 0xC2 followed by 0x80 .. 0x9F.
    if (b == 0xC2 && i + 1 < t.size()) {
        const auto f = static_cast<unsigned char>(t[i + 1]);
        if (f >= 0x80 && f <= 0x9F) return 2;
    }
    return 0;
}

} // namespace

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
