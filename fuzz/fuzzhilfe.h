// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the fuzz targets: a property that must hold, checked in every
// build (assert would vanish with NDEBUG).

#include <cstdio>
#include <cstdlib>

#define PRUEFE(bedingung)                                                                          \
    do {                                                                                           \
        if (!(bedingung)) {                                                                        \
            std::fprintf(stderr, "%s:%d: verletzt: %s\n", __FILE__, __LINE__, #bedingung);         \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
