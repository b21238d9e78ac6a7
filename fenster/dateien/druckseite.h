// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A printed page: the picture's drawing as vectors, scaled to the page's
// width, with the equation and the report of the last fit below it.

#include "bild/diagrammmalen.h"
#include "kern/regression/modelle.h"

#include <optional>

class QPagedPaintDevice;

// Paints one page on `geraet` (a printer, or a PDF writer). Throws
// Dateifehler "Drucker kann nicht geöffnet werden" when the device takes
// no painting.
void druckseiteMalen(QPagedPaintDevice& geraet, const Diagrammbild& bild,
                     const std::optional<ModellTexte>& fit);
