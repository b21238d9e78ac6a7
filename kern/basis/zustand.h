// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The working state the windows and commands share. Plain data, owned by the
// program start and handed to the windows by reference.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The measurement set: five parallel series. The length of X is the number
// of pairs for every reader.
struct TMessWerte {
    std::vector<double> X, Y, Zusatz, XReg, YReg;
    // The standard uncertainties of the pairs: a series is empty when none
    // were given, else as long as X, with NaN for a pair without one.
    std::vector<double> DX, DY;
};

// Resizes keeping existing elements; new elements are 0.
void groesseSetzen(std::vector<double>& reihe, size_t n);

// 24-bit RGB with red in the lowest byte, then green, then blue.
using Farbe = std::uint32_t;
constexpr Farbe rgb(unsigned r, unsigned g, unsigned b) {
    return r | (g << 8) | (b << 16);
}
constexpr unsigned rotAnteil(Farbe f) {
    return f & 0xFF;
}
constexpr unsigned gruenAnteil(Farbe f) {
    return (f >> 8) & 0xFF;
}
constexpr unsigned blauAnteil(Farbe f) {
    return (f >> 16) & 0xFF;
}

// The diagram font as plain data; the window layer turns it into a QFont.
struct SchriftInfo {
    std::string name;
    int punkte = 0;
    bool fett = false;
    bool kursiv = false;
    bool unterstrichen = false;
    bool durchgestrichen = false;
    Farbe farbe = 0;
};

// The frame of the last value plot.
struct PlotRahmen {
    double XFaktor = 0, YFaktor = 0;
    double XMax = 0, YMax = 0, XMin = 0, YMin = 0;
};

// The result of the last fit.
struct FitErgebnis {
    std::int32_t RegTyp = 0;
    double KoeffA = 0, KoeffB = 0, KoeffC = 0;
};

// The two looks of the diagram: the classic one with axes through the
// origin, and the report style with round ticks on the data's range in a
// framed plot area.
enum class DiagrammStil { Klassisch, Bericht };
enum class Symbolart { Kreis, KreisGefuellt, Quadrat, Dreieck, Kreuz };
enum class LegendenOrt { Automatisch, ObenLinks, ObenRechts, UntenLinks, UntenRechts };

// An axis range typed by the user; without `fest` the range follows the data.
struct AchsenBereich {
    bool fest = false;
    double von = 0, bis = 0;
};

// The diagram settings with their start values.
struct DiagrammEinstellungen {
    std::string XBeschriftung = "x", YBeschriftung = "y";
    double XSkal = 1, YSkal = 1;
    bool SkalAutomatisch = true; // the steps are computed at each plot
    SchriftInfo Schrift;         // the window's own font at start
    Farbe FarbeDP = rgb(0, 128, 0), FarbeK = rgb(0, 0, 255);

    // The report style and what only it reads.
    DiagrammStil Stil = DiagrammStil::Klassisch;
    bool NullpunktEinschliessen = false;
    AchsenBereich XBereich, YBereich;
    bool Dezimalkomma = false;
    std::string Titel;
    bool Gitter = false;
    bool Legende = false;
    LegendenOrt LegendenPosition = LegendenOrt::Automatisch;
    Symbolart Symbol = Symbolart::Kreis;
    double SymbolGroesse = 6;  // pixels at 96 dpi
    double KurvenBreite = 1.5; // pixels at 96 dpi
    bool Band = false;         // the 95 % confidence band of the fitted curve
    // The exported picture: its size in pixels and the resolution written
    // into it. The classic style always draws at the picture control's size.
    int Breite = 557, Hoehe = 468, Dpi = 96;
};

struct TabellenFormat {
    std::int32_t KommastellenX = 0, KommastellenY = 0;
};

enum Hinweis { HinweisStart, HinweisEingabe, HinweisBereit, HinweisErgebnis };

struct Arbeitszustand {
    TMessWerte MessWerte;
    PlotRahmen Rahmen;
    FitErgebnis Fit;
    DiagrammEinstellungen Diagramm;
    TabellenFormat Tabelle;
    std::array<std::string, 4> Hinweise;
};

// The four status hints, in the order of `Hinweis`.
inline std::array<std::string, 4> hinweisTexte() {
    return {
        "Geben Sie zuerst Daten in die Tabelle ein, laden Sie Daten aus einer Datei oder "
        "importieren Sie aus einer Casio-Datei.",
        "Wenn Sie alle Werte eingegeben haben, bestätigen Sie mit dem Button [Werte übernehmen].",
        "Sie können nun die Werte darstellen oder eine Regression durchführen.",
        "Links finden Sie das Ergebnis der Regression. Stellen Sie die Regressionskurve durch "
        "Betätigen des Buttons [Ausgleichskurve] dar.",
    };
}
