// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/basis/speicher.h"

#include "kern/basis/zustand.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Below this a hint costs more than it saves.
constexpr std::size_t grosseMenge = std::size_t(4) << 20;
constexpr std::size_t hugePage = std::size_t(2) << 20;
// From here a block takes whole huge pages: a fresh 4 KiB page costs about
// as much as filling 200 of them, so half a huge page already pays. Unused
// where a sanitizer brings its own allocation.
[[maybe_unused]] constexpr std::size_t hugePageBlock = hugePage / 2;

// The whole pages inside [p, p + bytes): start and length, length 0 if none.
std::pair<std::uintptr_t, std::size_t> ganzeSeiten(const void* p, std::size_t bytes,
                                                   std::size_t seite) {
    const auto anfang = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t erste = (anfang + seite - 1) / seite * seite;
    const std::uintptr_t ende = (anfang + bytes) / seite * seite;
    return {erste, ende > erste ? ende - erste : 0};
}

} // namespace

// The allocation of the whole program: a large block starts on a huge-page
// boundary and spans whole huge pages, so that the system can back all of it
// with huge pages (malloc's own large blocks start 16 bytes into a mapping of
// arbitrary length, which leaves most of them on 4 KiB pages). Ten million
// pairs then fault a few hundred times instead of a hundred thousand. Every
// block still comes from malloc, so the library's operator delete frees it.
// The sanitizers bring their own operator new, which this must not replace.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KURVALO_SANITIZER_NEW
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) ||                         \
    __has_feature(thread_sanitizer)
#define KURVALO_SANITIZER_NEW
#endif
#endif
#if defined(__linux__) && defined(MADV_HUGEPAGE) && !defined(KURVALO_SANITIZER_NEW)
void* operator new(std::size_t n) {
    for (;;) {
        void* p = nullptr;
        if (n > SIZE_MAX - hugePage) {
            throw std::bad_alloc();
        } else if (n >= hugePageBlock) {
            const std::size_t ganz = (n + hugePage - 1) / hugePage * hugePage;
            p = std::aligned_alloc(hugePage, ganz);
            if (p) madvise(p, ganz, MADV_HUGEPAGE); // a hint only
        } else {
            p = std::malloc(n ? n : 1);
        }
        if (p) return p;
        const std::new_handler h = std::get_new_handler();
        if (!h) throw std::bad_alloc();
        h();
    }
}
#endif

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
    reihe.reserve(n);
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
