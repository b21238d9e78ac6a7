#pragma once
// Painting the diagram onto the picture raster from the geometry the core
// decided: clearing, the value plot and the fit curve. Used by the main
// window and by anything else that makes the picture.

#include "app/zustand.h"
#include "diagram/plotgeometrie.h"

#include <QImage>
#include <string>
#include <vector>

// Fills the whole picture white.
void bildLoeschen(QImage& raster);
// The point circles, the axes with arrowheads, the captions and the ticks.
void plotMalen(QImage& raster, const PlotGeometrie& g, const TMessWerte& m,
               const DiagrammEinstellungen& d, const std::string& XBeschriftung,
               const std::string& YBeschriftung);
// The curve's dots in the curve colour.
void kurveMalen(QImage& raster, const std::vector<KurvenPunkt>& punkte, Farbe farbe);
