// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The diagram as a list of what is drawn, in drawing order: a later element
// covers an earlier one. The value plot and the fit curve are described
// once, here, from the geometry the core decided. Two painters read the
// list: the raster painter makes the picture's pixels from it, the vector
// painter lines, shapes and text for SVG, PDF, printing and sharp screens.

#include "kern/basis/zustand.h"
#include "kern/diagramm/plotgeometrie.h"

#include <string>
#include <variant>
#include <vector>

// The picture control's fixed size in the main window; the command line
// draws at the same size.
constexpr int BildBreite = 557, BildHoehe = 468;

// Where a text's box stands relative to its reference point.
enum class Ausrichtung { RechtsOben, MitteOben, RechtsGrundlinie };

struct Bildpunkt {
    int x = 0, y = 0;
    friend bool operator==(const Bildpunkt&, const Bildpunkt&) = default;
};

// A place on the picture between pixels, for the report style, which is
// painted smoothed: (0, 0) is the top left corner of the top left pixel.
struct Ort {
    double x = 0, y = 0;
    friend bool operator==(const Ort&, const Ort&) = default;
};

// Where a text stands horizontally and vertically relative to its reference
// point, for the report style's texts.
enum class Waagrecht { Links, Mitte, Rechts };
enum class Senkrecht { Oben, Mitte, Grundlinie, Unten };

namespace zeichen {
// A horizontal or vertical line from a towards b, b itself left out.
struct Linie {
    Bildpunkt a, b;
    Farbe farbe;
};
// A triangle, outlined and filled in one colour.
struct Dreieck {
    Bildpunkt a, b, c;
    Farbe farbe;
};
// The 6-pixel circles in the boxes (x - 3, y - 3) .. (x + 3, y + 3), outlined
// in `rand` and filled white, drawn in order.
struct Kreise {
    std::vector<Bildpunkt> mitten;
    Farbe rand;
};
// The font, with its colour, of the texts that follow, its size multiplied
// by `skala` (the report style's resolution over 96 dpi).
struct Schrift {
    SchriftInfo schrift;
    double skala = 1;
};
// A text on an opaque white box placed at `ref` by the alignment. An empty
// text draws nothing. A text `imBild` is moved sideways just enough to stay
// within the picture's columns, its start first where it is wider.
struct Text {
    Bildpunkt ref;
    Ausrichtung ausrichtung;
    std::string text;
    bool imBild = false;
};
// The fit curve: per dot the 2 x 2 pixels of columns spalte - 1, spalte and
// rows zeile - 1, zeile.
struct Kurve {
    std::vector<KurvenPunkt> punkte;
    Farbe farbe;
};

// The report style's elements, painted smoothed with sub-pixel places.

// A line through the points, `breite` pixels wide; a point with a NaN
// coordinate breaks it. `geschlossen` joins the last point to the first.
struct Linienzug {
    std::vector<Ort> punkte;
    Farbe farbe;
    double breite = 1;
    bool gestrichelt = false;
    bool geschlossen = false;
};
// A filled polygon without outline; `deckung` 0..1 lets what lies below
// show through.
struct Flaeche {
    std::vector<Ort> punkte;
    Farbe farbe;
    double deckung = 1;
};
// The point symbols of the measured pairs, `groesse` pixels across, drawn in
// order. Open symbols are filled white.
struct Symbole {
    std::vector<Ort> mitten;
    Symbolart art = Symbolart::Kreis;
    double groesse = 6;
    Farbe farbe;
};
// A text in the font in force, without a background box; `senkrecht` turns
// it a quarter turn counter-clockwise about its reference point (the y
// caption), the alignment then read along the turned text.
struct Beschriftung {
    Ort ref;
    Waagrecht waagrecht = Waagrecht::Links;
    Senkrecht senkrecht = Senkrecht::Grundlinie;
    std::string text;
    bool gedreht = false;
};
// Everything after this element up to the next `Ausschnitt` is clipped to
// the rectangle; an empty rectangle (a == b) ends clipping.
struct Ausschnitt {
    Ort a, b;
};
} // namespace zeichen

using Zeichen = std::variant<zeichen::Linie, zeichen::Dreieck, zeichen::Kreise, zeichen::Schrift,
                             zeichen::Text, zeichen::Kurve, zeichen::Linienzug, zeichen::Flaeche,
                             zeichen::Symbole, zeichen::Beschriftung, zeichen::Ausschnitt>;

// What was drawn on a white picture, in order.
struct Zeichnung {
    std::vector<Zeichen> elemente;
    void anhaengen(Zeichnung&& teil);
};

// The circle centres of the pairs whose circle can show on a W x H picture,
// each centre once, at the place of its last pair: a circle drawn again on
// the same centre covers the earlier one wholly, so drawing these in order
// gives the picture of drawing every pair's circle.
std::vector<Bildpunkt> sichtbareKreise(const TMessWerte& m, const PlotRahmen& r, int W, int H);

// The value plot on a W x H picture: the point circles, the axes with their
// arrowheads, the captions and the ticks with their labels.
Zeichnung plotZeichnung(const PlotGeometrie& g, const TMessWerte& m, const DiagrammEinstellungen& d,
                        int W, int H);

// The dots of the fit curve in the curve colour.
Zeichnung kurvenZeichnung(std::vector<KurvenPunkt> punkte, Farbe farbe);
