// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report style of the diagram: each axis spans the data with a small
// margin (or the range the user typed) with round ticks, the y axis also
// the fitted curve between the data's smallest and largest x, the plot
// area is framed, and title,
// captions, tick labels and legend are laid out from the measured size of
// their texts so that none is clipped or overlaps at any font size. The
// ticks point outwards from the frame's left and bottom edges. Every length
// (font, symbol, curve, ticks, gaps) grows with the resolution over 96 dpi,
// so that a 300-dpi picture of 300/96 times the pixels looks the same. The
// result is the list of what is drawn, which every painter shows alike.

#include "kern/basis/zustand.h"
#include "kern/diagramm/zeichnung.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The size of a text in pixels of the picture: the advance width, and the
// heights above and below the baseline.
struct TextMass {
    double breite = 0, oben = 0, unten = 0;
};
// Measures a text in the font, its size multiplied by `skala` (resolution
// over 96 dpi). The Qt layer gives one from the font's metrics.
using TextMesser =
    std::function<TextMass(std::string_view text, const SchriftInfo& schrift, double skala)>;

// The 95 % confidence band of the fitted curve at x: its lower and upper y,
// or nothing where the model has no value.
using BandFunktion = std::function<std::optional<std::pair<double, double>>(double x)>;

// What the report-style diagram is drawn from.
struct BerichtDaten {
    const std::vector<double>* x = nullptr; // the measured pairs
    const std::vector<double>* y = nullptr;
    const FitErgebnis* fit = nullptr;   // the curve, when it is drawn
    std::string gleichung;              // the equation field's text, for the legend
    std::optional<double> bestimmtheit; // R², for the legend
    BandFunktion band;                  // drawn when set and the band is switched on
    // Δy and Δx of the pairs for the error bars: absent or empty when none
    // are given, NaN for a pair without one.
    const std::vector<double>* dy = nullptr;
    const std::vector<double>* dx = nullptr;
};

// The report-style diagram on a W x H picture. Without pairs it draws the
// frame on the ranges typed, or on 0 .. 1.
Zeichnung berichtZeichnung(const BerichtDaten& daten, const DiagrammEinstellungen& d, int W, int H,
                           const TextMesser& messen);

// The residual plot of the fit details in the same style: the residuals
// over x with the zero line, axes with round ticks and the captions
// "x" and "Residuum". It is shown on the screen, W x H pixels at 96 dpi,
// whatever resolution the picture is set to.
Zeichnung residuenZeichnung(const std::vector<double>& x, const std::vector<double>& residuen,
                            const DiagrammEinstellungen& d, int W, int H, const TextMesser& messen);
