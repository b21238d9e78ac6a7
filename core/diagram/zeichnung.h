#pragma once
// The diagram as a list of what is drawn, in drawing order: a later element
// covers an earlier one. The value plot and the fit curve are described
// once, here, from the geometry the core decided. Two painters read the
// list: the raster painter makes the picture's pixels from it, the vector
// painter lines, shapes and text for SVG, PDF, printing and sharp screens.

#include "base/zustand.h"
#include "diagram/plotgeometrie.h"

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
// The font, with its colour, of the texts that follow.
struct Schrift {
    SchriftInfo schrift;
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
} // namespace zeichen

using Zeichen = std::variant<zeichen::Linie, zeichen::Dreieck, zeichen::Kreise, zeichen::Schrift,
                             zeichen::Text, zeichen::Kurve>;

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
