// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exact sums of products of integers held in limbs of 56 bits. A product of
// two limbs stays below 2^113, so a 128-bit column takes the products of a
// block of pairs without overflow; after each block the columns move into a
// wide sum, split again into 56-bit columns that no number of blocks can
// overflow.

#include "kern/regression/raster.h"

#include <gmpxx.h>

#include <cstdint>

constexpr int limbBits = 56;
constexpr Int128 limbMaske = (Int128(1) << limbBits) - 1;
// Pairs per block: a column gains at most 2^114 per pair.
constexpr size_t blockPaare = 1024;

// The exact value of a 128-bit integer.
inline mpz_class alsGanzzahl(Int128 v) {
    __extension__ using Nat128 = unsigned __int128;
    const bool negativ = v < 0;
    const Nat128 betrag = negativ ? Nat128(0) - Nat128(v) : Nat128(v);
    mpz_class z = static_cast<unsigned long>(betrag >> 64);
    z <<= 64;
    z += static_cast<unsigned long>(static_cast<std::uint64_t>(betrag));
    return negativ ? mpz_class(-z) : z;
}

// An integer in limbs of 56 bits, lowest first: every limb but the highest
// lies in [0, 2^56), the highest carries the sign.
template <int L> struct Glieder { std::int64_t g[L]; };

// v with |v| <= 2^(56 L).
template <int L> [[gnu::always_inline]] inline Glieder<L> zerlege(Int128 v) {
    Glieder<L> z;
    for (int k = 0; k < L - 1; ++k) {
        z.g[k] = static_cast<std::int64_t>(v & limbMaske);
        v >>= limbBits;
    }
    z.g[L - 1] = static_cast<std::int64_t>(v);
    return z;
}

// The square in Q limbs: twice the limbs of a, or one less when the square
// is known to fit (the highest limb takes what lies above the others).
template <int L, int Q = 2 * L>
[[gnu::always_inline]] inline Glieder<Q> quadrat(const Glieder<L>& a) {
    static_assert(Q == 2 * L || Q == 2 * L - 1);
    Int128 spalte[2 * L] = {};
    for (int i = 0; i < L; ++i) {
        for (int j = 0; j < L; ++j) spalte[i + j] += Int128(a.g[i]) * a.g[j];
    }
    Int128 uebertrag = 0;
    Glieder<Q> q;
    for (int k = 0; k < Q - 1; ++k) {
        uebertrag += spalte[k];
        q.g[k] = static_cast<std::int64_t>(uebertrag & limbMaske);
        uebertrag >>= limbBits;
    }
    q.g[Q - 1] = static_cast<std::int64_t>(uebertrag + spalte[Q - 1]);
    return q;
}

// The sum over one block: column j weighs 2^(56 j).
template <int Spalten> struct Blocksumme {
    Int128 spalte[Spalten] = {};

    // Adds the product of a and b.
    template <int La, int Lb>
    [[gnu::always_inline]] void plus(const Glieder<La>& a, const Glieder<Lb>& b) {
        for (int i = 0; i < La; ++i) {
            for (int j = 0; j < Lb; ++j) spalte[i + j] += Int128(a.g[i]) * b.g[j];
        }
    }

    // Adds the square of a, each mixed product once, doubled.
    template <int La> [[gnu::always_inline]] void plusQuadrat(const Glieder<La>& a) {
        for (int i = 0; i < La; ++i) {
            spalte[2 * i] += Int128(a.g[i]) * a.g[i];
            for (int j = i + 1; j < La; ++j) spalte[i + j] += 2 * (Int128(a.g[i]) * a.g[j]);
        }
    }

    // Adds a.
    template <int La> [[gnu::always_inline]] void plus(const Glieder<La>& a) {
        for (int i = 0; i < La; ++i) spalte[i] += a.g[i];
    }
};

template <int Spalten> struct Spaltensumme {
    Int128 spalte[Spalten + 1] = {};

    void plus(const Blocksumme<Spalten>& b) {
        for (int j = 0; j < Spalten; ++j) {
            spalte[j] += b.spalte[j] & limbMaske;
            spalte[j + 1] += b.spalte[j] >> limbBits;
        }
    }

    mpz_class wert() const {
        mpz_class z = 0;
        for (int j = Spalten; j >= 0; --j) {
            z <<= limbBits;
            z += alsGanzzahl(spalte[j]);
        }
        return z;
    }
};
