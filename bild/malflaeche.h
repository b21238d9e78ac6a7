// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paints onto the picture raster by the plot's raster rules: a line leaves
// out its end point, an ellipse fills its box without the right column and
// bottom row, a text stands on an opaque background at a reference point.
// Antialiasing is off, so every pixel lies where the arithmetic puts it.

#include "kern/diagramm/zeichnung.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

class QPaintDevice;
struct SchriftInfo;

// The diagram font as the raster draws and measures it. Its hinting is set
// to the light hinting the platform gives by default rather than left to
// the platform, which turns hinting off while the screen is scaled: the
// raster's glyphs stay the same on every screen and without one.
QFont rasterSchrift(const SchriftInfo& schrift);

// Where `text` stands with its box placed at `ref` by the alignment, in the
// font's metrics on `geraet`.
QRect textKasten(QPoint ref, Ausrichtung ausrichtung, const QString& text, const QFont& schrift,
                 const QPaintDevice* geraet);

// The box moved sideways just enough to lie within columns 0 .. breite - 1;
// a box wider than that starts at column 0.
QRect imBildHalten(QRect box, int breite);

class Malflaeche {
public:
    explicit Malflaeche(QImage& bild);

    void fuellen(QColor farbe);
    // Horizontal or vertical line from a towards b, b itself left out.
    void linie(QPoint a, QPoint b, QColor farbe);
    // Filled triangle, outlined and filled in one colour.
    void dreieck(QPoint a, QPoint b, QPoint c, QColor farbe);
    // The 6-pixel circle in the box (px - 3, py - 3) .. (px + 3, py + 3),
    // outlined in `rand` and filled white, stamped from the painter's own
    // pixels of that ellipse.
    void kreis(long long px, long long py, QColor rand);
    // The circles of n centres, giving the same pixels as kreis() for every
    // centre in order: walking backwards, a pixel takes the first circle that
    // covers it, and a centre already drawn is passed over.
    template <class Mitte> void kreise(size_t n, Mitte mitte, QColor rand);
    // The 2 x 2 dot covering columns x - 1, x and rows y - 1, y.
    void punkt(long long x, long long y, QColor farbe);
    // Draws `text` with its box placed at `ref` by the alignment (and with
    // `imBild` kept within the picture's columns), on a white background;
    // returns the box. An empty text draws nothing.
    QRect text(QPoint ref, Ausrichtung ausrichtung, const QString& text, const QFont& schrift,
               QColor farbe, bool imBild = false);
    // Where `text` would stand, without drawing it.
    QRect textBox(QPoint ref, Ausrichtung ausrichtung, const QString& text,
                  const QFont& schrift) const;

    // Fetches the raster's pixels again after someone else painted on it.
    void pixelNeuHolen() { pixelHolen(); }

private:
    void kreisUnter(long long px, long long py, QRgb rand, std::vector<unsigned char>& belegt);
    void setze(long long x, long long y, QRgb farbe) {
        if (x >= 0 && y >= 0 && x < m_breite && y < m_hoehe)
            reinterpret_cast<QRgb*>(m_pixel + y * m_zeilenLaenge)[x] = farbe;
    }
    // Direct access to the raster, fetched again after every QPainter use.
    void pixelHolen();
    QImage& m_bild;
    uchar* m_pixel = nullptr;
    qsizetype m_zeilenLaenge = 0;
    long long m_breite = 0, m_hoehe = 0;
};

template <class Mitte> void Malflaeche::kreise(size_t n, Mitte mitte, QColor rand) {
    const long long b = m_breite + 6, h = m_hoehe + 6; // centres whose circle can show
    std::vector<unsigned char> gezeichnet(static_cast<size_t>(b * h));
    std::vector<unsigned char> belegt(static_cast<size_t>(m_breite * m_hoehe));
    const QRgb r = rand.rgb();
    for (size_t i = n; i-- > 0;) {
        const auto [px, py] = mitte(i);
        if (px < -3 || py < -3 || px >= m_breite + 3 || py >= m_hoehe + 3) continue;
        unsigned char& g = gezeichnet[static_cast<size_t>((py + 3) * b + (px + 3))];
        if (g) continue;
        g = 1;
        kreisUnter(px, py, r, belegt);
    }
}
