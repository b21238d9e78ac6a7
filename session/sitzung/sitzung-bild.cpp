#include "sitzung/sitzung.h"

#include "base/fehler.h"
#include "files/bildexport.h"
#include "files/dateien.h"
#include "files/einstellungen.h"

#include <cstdint>

PlotGeometrie Sitzung::WertePlotten(int W, int H) {
    DiagrammEinstellungen& d = z.Diagramm;
    const PlotGeometrie g = plotGeometrie(z.MessWerte, W, H, d.SkalAutomatisch, d.XSkal, d.YSkal);
    z.Rahmen = g.rahmen;
    d.XSkal = g.XSkal;
    d.YSkal = g.YSkal;
    return g;
}

std::vector<KurvenPunkt> Sitzung::Ausgleichskurve(int W, int H) const {
    return kurvenPunkte(z.Fit, z.Rahmen, W, H);
}

Zeichnung Sitzung::WerteZeichnen(int W, int H) {
    return plotZeichnung(WertePlotten(W, H), z.MessWerte, z.Diagramm, W, H);
}

Zeichnung Sitzung::KurveZeichnen(int W, int H) const {
    return kurvenZeichnung(Ausgleichskurve(W, H), z.Diagramm.FarbeK);
}

namespace {

// The save dialog of each picture format.
struct BildDialog {
    const char* schluessel;
    const char* endung;
    const char* filter;
    const char* titel;
};

BildDialog bildDialog(Bildformat format) {
    namespace o = ordnerSchluessel;
    switch (format) {
    case Bildformat::Jpeg:
        return {o::jpg, "jpg", "JPEG-Dateien (*.jpg)|*.JPG", "JPEG Datei exportieren"};
    case Bildformat::Bmp:
        return {o::bmp, "bmp", "BMP-Dateien (*.bmp)|*.BMP", "BMP Datei exportieren"};
    case Bildformat::Png:
        return {o::png, "png", "PNG-Dateien (*.png)|*.PNG", "PNG Datei exportieren"};
    case Bildformat::Svg:
        return {o::svg, "svg", "SVG-Dateien (*.svg)|*.SVG", "SVG Datei exportieren"};
    case Bildformat::Pdf:
        return {o::pdf, "pdf", "PDF-Dateien (*.pdf)|*.PDF", "PDF Datei exportieren"};
    }
    return {};
}

} // namespace

std::optional<std::string> Sitzung::bildDateiWaehlen(Bildformat format) {
    const BildDialog d = bildDialog(format);
    return dateiWaehlen(SaveDialog1, true, d.schluessel, d.endung, d.filter, d.titel);
}

void Sitzung::bildSpeichern(Bildformat format, const std::function<std::string()>& rgb, int breite,
                            int hoehe) {
    const auto name = bildDateiWaehlen(format);
    if (!name) return;
    const std::string daten = rgb();
    const auto* pixel = reinterpret_cast<const std::uint8_t*>(daten.data());
    if (format == Bildformat::Jpeg)
        jpegSpeichern(*name, pixel, breite, hoehe);
    else
        bmpSpeichern(*name, pixel, breite, hoehe);
    ordnerMerken(bildDialog(format).schluessel, SaveDialog1);
}

void Sitzung::bildDateiSpeichern(Bildformat format, const std::function<std::string()>& datei) {
    const auto name = bildDateiWaehlen(format);
    if (!name) return;
    try {
        dateiErsetzen(*name, datei());
    } catch (const DateiFehler& f) {
        throw dateiFehler(*name, f, Grund::NichtBeimErstellen);
    }
    ordnerMerken(bildDialog(format).schluessel, SaveDialog1);
}
