#include "base/speicher.h"

#include "base/zustand.h"

#include <algorithm>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Below this a hint costs more than it saves.
constexpr std::size_t grosseMenge = std::size_t(4) << 20;

// The whole pages inside [p, p + bytes): start and length, length 0 if none.
std::pair<std::uintptr_t, std::size_t> ganzeSeiten(const void* p, std::size_t bytes,
                                                   std::size_t seite) {
    const auto anfang = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t erste = (anfang + seite - 1) / seite * seite;
    const std::uintptr_t ende = (anfang + bytes) / seite * seite;
    return {erste, ende > erste ? ende - erste : 0};
}

} // namespace

void grosseSeiten([[maybe_unused]] const void* p, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes < grosseMenge) return;
    const auto [ort, laenge] =
        ganzeSeiten(p, bytes, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
    if (laenge) madvise(reinterpret_cast<void*>(ort), laenge, MADV_HUGEPAGE); // a hint only
#endif
}

void nullSeitenAbgeben([[maybe_unused]] const void* p, [[maybe_unused]] std::size_t bytes) {
#ifdef __linux__
    const auto [ort, laenge] =
        ganzeSeiten(p, bytes, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
    if (laenge) madvise(reinterpret_cast<void*>(ort), laenge, MADV_DONTNEED);
#endif
}

// The three series beside the pairs grow with zeros that nothing reads for
// a plain fit: grown a few megabytes at a time, each piece's pages go back
// to the system at once, so ten million zeros cost no resident memory
// until something writes them.
void groesseSetzen(std::vector<double>& reihe, size_t n) {
    const size_t alt = reihe.size();
    if (n <= alt || (n - alt) * sizeof(double) < grosseMenge) {
        reihe.resize(n, 0.0);
        return;
    }
    reserviereGross(reihe, n);
    // Pieces end on the boundaries of huge pages, so each page is made,
    // zeroed and given back once.
    constexpr std::uintptr_t seite = std::uintptr_t(2) << 20;
    for (size_t von = alt; von < n;) {
        const auto ort = reinterpret_cast<std::uintptr_t>(reihe.data() + von);
        const size_t bis = std::min(
            n, von + std::max<size_t>(1, ((ort / seite + 1) * seite - ort) / sizeof(double)));
        reihe.resize(bis, 0.0);
        nullSeitenAbgeben(reihe.data() + von, (bis - von) * sizeof(double));
        von = bis;
    }
}
