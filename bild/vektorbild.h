// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The vector painter: draws the diagram's drawing with any QPainter (SVG,
// PDF, a printer, a screen of high resolution) as lines, shapes and text,
// at the raster picture's geometry. Where the raster rules colour single
// pixels, it draws the shape those pixels stand for: a line covers the
// pixels of the raster line, a circle runs through the middle of the
// raster circle's outline, the curve is one line through its dots' centres.

#include "kern/diagramm/zeichnung.h"

#include <QSize>

class QPainter;

// Draws the drawing on a white picture of `groesse` pixels, clipped to it.
// One unit of the painter's coordinates is one pixel of the raster picture;
// fonts keep their size relative to it on any device.
void vektorMalen(QPainter& p, const Zeichnung& zeichnung, QSize groesse);
