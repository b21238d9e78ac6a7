// The diagram commands of the main window: plot, clear, fit curve.

#include "app/hauptfenster.h"
#include "diagram/bildflaeche.h"
#include "diagram/diagrammdialog.h"
#include "diagram/malflaeche.h"
#include "diagram/plotgeometrie.h"
#include "diagram/schrift.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

// Filling changes the raster in memory and nothing else; without update() the control would go on
// showing the old picture.
void TForm1::BildLoeschen() {
    Malflaeche(Bild->raster()).fuellen(Qt::white);
    Bild->update();
}

void TForm1::ButtonImageClearClick() {
    BildLoeschen();
}

// Clears first because WertePlotten paints over whatever the raster holds, so circles of an
// earlier plot would otherwise remain.
void TForm1::ButtonWerteClick() {
    BildLoeschen();
    WertePlotten(z.Diagramm.XBeschriftung, z.Diagramm.YBeschriftung);
    anwenden(Uebergang::Geplottet);
}

// Computes the geometry, keeps its frame and steps in z, then paints from back to front: circles,
// axes, captions, ticks. z.MessWerte must hold at least one pair, since plotGeometrie starts its
// search for the extremes at the first.
void TForm1::WertePlotten(const std::string& XBeschriftung, const std::string& YBeschriftung) {
    QImage& raster = Bild->raster();
    const int W = raster.width(), H = raster.height();
    DiagrammEinstellungen& d = z.Diagramm;
    // While Form2 does not exist there is no switch to ask, and the steps are computed.
    const bool automatisch = !Form2 || Form2->CheckBoxSkal->isChecked();
    const PlotGeometrie g = plotGeometrie(z.MessWerte, W, H, automatisch, d.XSkal, d.YSkal);
    // ButtonAusgleichskurveClick maps the curve through this stored frame, so its dots fit the
    // axes drawn here. The steps go back as well; in automatic mode the computed ones replace
    // those held before.
    z.Rahmen = g.rahmen;
    d.XSkal = g.XSkal;
    d.YSkal = g.YSkal;

    Malflaeche mal(raster);
    const QColor schwarz(Qt::black);
    const QColor punktfarbe = alsQColor(d.FarbeDP);
    const TMessWerte& m = z.MessWerte;
    mal.kreise(
        m.X.size(),
        [&](size_t i) {
            return std::pair{punktSpalte(m.X[i], g.rahmen), punktZeile(m.Y[i], g.rahmen)};
        },
        punktfarbe);

    // Limited before the cast to int: a column of 5000000000 becomes 100000, still far outside the
    // picture, where the bare cast would yield some other position.
    const int x0 = static_cast<int>(std::clamp<long long>(g.x0, -100000, 100000));
    const int y0 = static_cast<int>(std::clamp<long long>(g.y0, -100000, 100000));
    mal.linie({5, y0}, {W, y0}, schwarz);
    mal.dreieck({W, y0}, {W - 10, y0 + 5}, {W - 10, y0 - 5}, schwarz);
    mal.linie({x0, 5}, {x0, H + 10}, schwarz);
    mal.dreieck({x0, 5}, {x0 - 5, 15}, {x0 + 5, 15}, schwarz);

    const QFont schrift = alsQFont(d.Schrift);
    const QColor textfarbe = alsQColor(d.Schrift.farbe);
    mal.text({W, y0 + 5}, Ausrichtung::RechtsOben, QString::fromStdString(XBeschriftung), schrift,
             textfarbe);
    mal.text({x0 - 8, 5}, Ausrichtung::RechtsOben, QString::fromStdString(YBeschriftung), schrift,
             textfarbe);
    for (const Teilstrich& t : g.xStriche) {
        const int c = static_cast<int>(t.pos);
        mal.linie({c, y0}, {c, y0 + 10}, schwarz);
        mal.text({c, y0 + 20}, Ausrichtung::MitteOben, QString::fromStdString(t.text), schrift,
                 textfarbe);
    }
    const int s = d.Schrift.punkte / 2;
    for (const Teilstrich& t : g.yStriche) {
        const int r = static_cast<int>(t.pos);
        mal.linie({x0, r}, {x0 - 10, r}, schwarz);
        mal.text({x0 - 15, r + s}, Ausrichtung::RechtsGrundlinie, QString::fromStdString(t.text),
                 schrift, textfarbe);
    }
    Bild->update();
}

void TForm1::ButtonAusgleichskurveClick() {
    // Replots first, which refreshes z.Rahmen from the current pairs and puts the curve's dots on
    // top of the circles.
    ButtonWerteClick();
    QImage& raster = Bild->raster();
    Malflaeche mal(raster);
    const QColor farbe = alsQColor(z.Diagramm.FarbeK);
    for (const KurvenPunkt& p : kurvenPunkte(z.Fit, z.Rahmen, raster.width(), raster.height()))
        mal.punkt(p.spalte, p.zeile, farbe);
    Bild->update();
    anwenden(Uebergang::Geplottet);
}
