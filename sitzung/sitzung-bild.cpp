// SPDX-License-Identifier: GPL-3.0-or-later
#include "sitzung/sitzung.h"

#include "kern/basis/fehler.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/diagrammeinstellungen.h"
#include "kern/dateien/einstellungen.h"
#include "kern/regression/konfidenzband.h"

#include <cstdint>

// Turns the measured pairs and the fit into drawings of W by H and keeps diagram settings and
// picture files. WertePlotten stores the frame and the steps it finds in z, and Ausgleichskurve
// reads that frame, so the values must be plotted before the curve, at the same size.
// DiagrammZeichnen keeps this order and picks the classic or the report drawing by the style. The
// settings methods do nothing without a settings file, and bildSpeichern asks for a name before it
// makes the picture.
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

Sitzung::Bildgroesse Sitzung::DiagrammGroesse() const {
    const DiagrammEinstellungen& d = z.Diagramm;
    if (d.Stil == DiagrammStil::Bericht) return {d.Breite, d.Hoehe};
    return {BildBreite, BildHoehe};
}

std::optional<double> Sitzung::bestimmtheitDesFits() const {
    // A fit whose details cannot be had still draws its curve, without R².
    try {
        const FitDetails details = Details();
        if (!details.bestimmtheit.empty()) return details.bestimmtheit.front().wert;
    } catch (const Fehler&) {
    }
    // Reached when the details threw and also when they came without an R² entry; the caller sees
    // no difference.
    return {};
}

Zeichnung Sitzung::DiagrammZeichnen(int W, int H, bool mitKurve, const TextMesser& messen) {
    if (z.Diagramm.Stil == DiagrammStil::Klassisch) {
        // The values come first: this call sets z.Rahmen, which KurveZeichnen reads.
        Zeichnung zeichnung = WerteZeichnen(W, H);
        if (mitKurve) zeichnung.anhaengen(KurveZeichnen(W, H));
        return zeichnung;
    }
    // The frame of the classic plot is what the curve and the workflow read.
    WertePlotten(W, H);
    // BerichtDaten gets pointers into z, not copies, so the pairs and the fit must stay unchanged
    // until berichtZeichnung returns.
    BerichtDaten daten;
    daten.x = &z.MessWerte.X;
    daten.y = &z.MessWerte.Y;
    daten.dy = &z.MessWerte.DY;
    daten.dx = &z.MessWerte.DX;
    if (mitKurve) {
        daten.fit = &z.Fit;
        if (fitTexte) daten.gleichung = fitTexte->gleichung;
        // R² shows in the legend only: the details hold a residual per pair.
        if (z.Diagramm.Legende) daten.bestimmtheit = bestimmtheitDesFits();
        // The band of the fit made: a fit with uncertainties or in y directly
        // has its own covariance, scaled as its details show it.
        if (z.Diagramm.Band) {
            const UnsicherheitsFit* f = gezeigterUnsicherheitsFit();
            std::optional<Konfidenzband> band =
                f ? konfidenzband(*f, unsicherheitenSkalieren)
                  : konfidenzband(z.Fit, z.MessWerte.X, z.MessWerte.Y);
            // The band is moved into the function, because the local optional ends with this
            // block, before berichtZeichnung asks for the band.
            if (band) daten.band = [band = std::move(*band)](double x) { return bandBei(band, x); };
        }
    }
    return berichtZeichnung(daten, z.Diagramm, W, H, messen);
}

void Sitzung::einstellungenPruefen() {
    if (einstellungsDatei.empty()) return;
    const std::string mangel = einstellungenMangel(einstellungsDatei);
    if (!mangel.empty())
        rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Kurvalo",
                            QString::fromStdString(mangel));
}

void Sitzung::diagrammEinstellungenLesen() {
    if (!einstellungsDatei.empty())
        diagrammAusIni(einstellungenLesen(einstellungsDatei), z.Diagramm);
}

void Sitzung::diagrammEinstellungenMerken() {
    if (einstellungsDatei.empty()) return;
    einstellungenAendern(einstellungsDatei, [this](std::string_view inhalt) {
        return iniMitDiagramm(inhalt, z.Diagramm);
    });
}

std::optional<std::string> Sitzung::bildDateiWaehlen(Bildformat format) {
    const BildformatEintrag& e = bildformatEintrag(format);
    // The format's first ending is the default one; the full list also goes along, for the name
    // the dialog suggests.
    return dateiWaehlen(SaveDialog1, true, e.ordner, e.endungen.front().c_str(), e.filter, e.titel,
                        e.endungen);
}

// The data come as a function that is called only once a name is chosen, so a cancelled dialog
// renders nothing. For a raster format, breite and hoehe must fit the bytes it returns.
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
    // A failed write throws before this line, so the folder is remembered only for a picture that
    // was written.
    ordnerMerken(e.ordner, SaveDialog1);
}
