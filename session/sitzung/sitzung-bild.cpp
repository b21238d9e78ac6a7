#include "sitzung/sitzung.h"

#include "base/fehler.h"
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

std::optional<std::string> Sitzung::bildDateiWaehlen(Bildformat format) {
    const BildformatEintrag& e = bildformatEintrag(format);
    return dateiWaehlen(SaveDialog1, true, e.ordner, e.endungen.front().c_str(), e.filter, e.titel);
}

void Sitzung::bildSpeichern(Bildformat format, const std::function<std::string()>& daten,
                            int breite, int hoehe) {
    const BildformatEintrag& e = bildformatEintrag(format);
    const auto name = bildDateiWaehlen(format);
    if (!name) return;
    if (e.rasterSchreiber) {
        const std::string rgb = daten();
        e.rasterSchreiber(*name, reinterpret_cast<const std::uint8_t*>(rgb.data()), breite, hoehe);
    } else {
        try {
            dateiErsetzen(*name, daten());
        } catch (const SchrittFehler& f) {
            throw dateifehlerAus(*name, f, Grund::NichtBeimErstellen);
        }
    }
    ordnerMerken(e.ordner, SaveDialog1);
}
