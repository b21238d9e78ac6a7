// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The raster painter: turns the diagram's drawing into the picture's pixels
// by the plot's raster rules (see malflaeche.h), and the picture that keeps
// its raster together with the drawing it shows.

#include "kern/diagramm/zeichnung.h"

#include <QImage>

// Fills the whole picture white.
void bildLoeschen(QImage& raster);
// Paints the drawing's elements in order on top of the raster.
void rasterMalen(QImage& raster, const Zeichnung& zeichnung);

// A picture: the raster, which every export of pixels uses, and what was
// drawn on it since it was last cleared, for the vector forms.
struct Diagrammbild {
    QImage raster;
    Zeichnung zeichnung;
    int dpi = 96; // the resolution the picture's files state

    explicit Diagrammbild(QSize groesse);
    void loeschen();
    // Paints `teil` on the raster and adds it to the drawing.
    void malen(Zeichnung&& teil);
};
