// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paints the report style's elements with a QPainter, smoothed, for the
// raster picture and the vector forms alike, and measures texts for the
// report style's layout in the same font.

#include "kern/diagramm/berichtsstil.h"
#include "kern/diagramm/zeichnung.h"

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

// The report font: the diagram font, its size multiplied by `skala`, as
// measured on a 96-dpi picture.
QFont berichtSchrift(const SchriftInfo& schrift, double skala);

// Measures texts in the report font on a 96-dpi picture, as the painters
// draw them.
TextMass textMessen(std::string_view text, const SchriftInfo& schrift, double skala);

// What the report elements read besides themselves: the font in force and
// the clipping rectangle (at first the whole picture).
struct BerichtZustand {
    QFont schrift; // as measured; drawn at the same size on the painter's device
    QColor textfarbe;
    QRectF ausschnitt;
};

// Takes the font of the texts that follow.
void berichtSchriftSetzen(BerichtZustand& z, const zeichen::Schrift& s);

// Paints one report element; any other element is left to the caller.
// Returns whether it was one.
bool berichtMalen(QPainter& p, BerichtZustand& z, const Zeichen& element);
