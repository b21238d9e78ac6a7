// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/fitdetailstext.h"

#include "kern/basis/zahltexte.h"

// Builds the tab-separated report by appending to one string from top to bottom. Values pass
// through the zahl overloads to fitDetailsZahl, so they share one format of 10 significant digits.
// Rows of label and value go through zeile, while the coefficient and residual tables are joined
// by hand under their own header lines.
std::string fitDetailsZahl(long double wert) {
    return ZahlAllgemein(wert, 10);
}

std::string fitDetailsZahl(double wert) {
    return ZahlAllgemein(wert, 10);
}

namespace {

const std::string& fehlt = fitDetailsFehlt;

std::string zahl(long double v) {
    return fitDetailsZahl(v);
}

std::string zahl(double v) {
    return fitDetailsZahl(v);
}

// The type T picks the double or long double overload, so an extended value is not narrowed first.
template <class T> std::string zahl(const std::optional<T>& v) {
    return v ? zahl(*v) : fehlt;
}

void zeile(std::string& text, const std::string& bezeichnung, const std::string& wert) {
    text += bezeichnung + "\t" + wert + "\n";
}

// winzig is tested first because such a figure may also hold a value. An absent figure fills three
// cells: label, dash, reason.
void kennzahl(std::string& text, const Kennzahl& k) {
    zeile(text, k.bezeichnung,
          k.winzig ? fitDetailsWinzig
          : k.wert ? zahl(*k.wert)
                   : fehlt + "\t" + k.grund);
}

} // namespace

std::string fitDetailsText(const FitDetails& d) {
    std::string text;
    zeile(text, "Modell", d.gleichungsform);
    if (!d.verfahren.empty()) text += d.verfahren + "\n";
    zeile(text, "n", GanzzahlText(static_cast<long long>(d.n)));
    zeile(text, "Koeffizienten p", GanzzahlText(d.p));
    zeile(text, "Freiheitsgrade", GanzzahlText(d.freiheitsgrade));
    zeile(text, d.normalQuantil ? fitDetailsNormalQuantil : fitDetailsTQuantil,
          d.tQuantil ? zahl(*d.tQuantil) : fehlt + "\t" + d.ohneFehlerGrund);
    text += "\nKoeffizient\tWert\tStandardfehler\tStandardfehler von\t"
            "95-%-Konfidenzintervall von\tbis\n";
    // Each missing error or bound becomes a dash of its own, so a row keeps its six cells under
    // the header.
    for (const KoeffizientDetails& k : d.koeffizienten) {
        text += k.name + "\t" + zahl(k.wert) + "\t" + zahl(k.standardfehler) + "\t" +
                k.fehlerBezug + "\t" + zahl(k.untereGrenze) + "\t" + zahl(k.obereGrenze) + "\n";
    }
    if (!d.unsicherheitBezug.empty()) zeile(text, "Unsicherheiten", d.unsicherheitBezug);
    if (!d.ohneFehlerGrund.empty()) zeile(text, "Hinweis", d.ohneFehlerGrund);
    for (const std::string& h : d.hinweise) zeile(text, "Hinweis", h);
    text += "\n";
    // Empty for a plain fit, which then adds no rows here.
    for (const Kennzahl& k : d.chiQuadrat) kennzahl(text, k);
    for (const Kennzahl& k : d.bestimmtheit) kennzahl(text, k);
    kennzahl(text, d.reststandardabweichung);
    text += "\nResiduen\nx\ty\ty angepasst\tResiduum\n";
    for (const PaarDetails& p : d.paare) {
        text += zahl(p.x) + "\t" + zahl(p.y) + "\t" + zahl(p.angepasst) + "\t" + zahl(p.residuum) +
                "\n";
    }
    return text;
}
