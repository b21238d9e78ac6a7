// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster/regression/residuenbild.h"

#include "bild/berichtsmaler.h"
#include "bild/diagrammmalen.h"
#include "kern/diagramm/berichtsstil.h"

#include <QPainter>
#include <cmath>
#include <limits>

namespace {

// Keeps a finished picture of the residuals and only copies it to the screen when the widget is
// painted. A change of size or of the diagram settings rebuilds the picture, either through the
// report style's drawing or by writing pixels directly. Both ways skip pairs whose x or residual
// is not finite. The pixel plot scales by the largest absolute residual, so the zero line stays in
// the middle.
constexpr int randBreite = 4; // keeps the marks of the outermost points inside
// Up to this many pairs each gets a 3 x 3 mark; more are one pixel each,
// which keeps a million pairs quick and their cloud readable.
constexpr size_t markenBis = 2000;

} // namespace

const QColor ResiduenBild::punktFarbe(0, 0, 192);
const QColor ResiduenBild::linienFarbe(128, 128, 128);

ResiduenBild::ResiduenBild(std::shared_ptr<const std::vector<PaarDetails>> paare, QWidget* parent)
    : QWidget(parent), m_paare(std::move(paare)) {
    setMinimumSize(160, 100);
}

QSize ResiduenBild::sizeHint() const {
    return {320, 180};
}

// For a height of 100, 91 / 2 gives 45 in whole numbers and the zero line lies in row 49.
int ResiduenBild::nullZeile(int hoehe) {
    return randBreite + (hoehe - 2 * randBreite - 1) / 2;
}

void ResiduenBild::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, m_bild);
}

void ResiduenBild::resizeEvent(QResizeEvent*) {
    malen();
}

void ResiduenBild::setzeDiagramm(const DiagrammEinstellungen& diagramm) {
    m_diagramm = diagramm;
    if (m_bild.isNull()) return; // painted when it gets its size
    malen();
    update();
}

void ResiduenBild::berichtMalen() {
    // Gathered once and kept, since the pairs are constant; later repaints reuse the lists.
    if (m_x.empty() && !m_paare->empty()) {
        m_x.reserve(m_paare->size());
        m_residuen.reserve(m_paare->size());
        for (const PaarDetails& p : *m_paare) {
            if (!std::isfinite(p.x) || !std::isfinite(p.residuum)) continue;
            m_x.push_back(p.x);
            m_residuen.push_back(p.residuum);
        }
    }
    rasterMalen(m_bild, residuenZeichnung(m_x, m_residuen, m_diagramm, m_bild.width(),
                                          m_bild.height(), textMessen));
}

void ResiduenBild::malen() {
    m_bild = QImage(size(), QImage::Format_RGB32);
    m_bild.fill(Qt::white);
    if (m_diagramm.Stil == DiagrammStil::Bericht) {
        berichtMalen();
        return;
    }
    const int breite = m_bild.width() - 2 * randBreite, hoehe = m_bild.height() - 2 * randBreite;
    if (breite < 1 || hoehe < 1) return;
    const int mitte = nullZeile(m_bild.height());
    // For a height of 100 this is 45, so the points lie in rows 4 to 94 around row 49, and their
    // marks reach rows 3 to 95.
    const long double halbe = (hoehe - 1) / 2;

    // Extended precision keeps the span of x finite even from -1e308 to 1e308.
    using Ext = long double;
    Ext xMin = std::numeric_limits<Ext>::infinity(), xMax = -xMin, rMax = 0;
    for (const PaarDetails& p : *m_paare) {
        if (!std::isfinite(p.x) || !std::isfinite(p.residuum)) continue;
        xMin = std::min<Ext>(xMin, p.x);
        xMax = std::max<Ext>(xMax, p.x);
        rMax = std::max<Ext>(rMax, std::fabs(p.residuum));
    }

    QPainter maler(&m_bild);
    maler.setPen(linienFarbe);
    maler.drawLine(randBreite, mitte, randBreite + breite - 1, mitte);
    // The painter is finished before the loop below writes to the image's memory directly.
    maler.end();

    const int marke = m_paare->size() <= markenBis ? 1 : 0; // half the mark's side
    const QRgb farbe = punktFarbe.rgb();
    for (const PaarDetails& p : *m_paare) {
        if (!std::isfinite(p.x) || !std::isfinite(p.residuum)) continue;
        // For a width of 160 and x from 0 to 10, x = 5 gives 75.5, rounded to 76, thus column 80.
        // If all x are equal, the points go to the middle column instead of dividing by zero.
        const int spalte =
            randBreite +
            static_cast<int>(xMax > xMin ? std::lround((p.x - xMin) / (xMax - xMin) * (breite - 1))
                                         : (breite - 1) / 2);
        // Rows count downwards, so a positive residual is subtracted to lie above the line. If all
        // residuals are zero, the points lie on it.
        const int zeile =
            mitte - static_cast<int>(rMax > 0 ? std::lround(p.residuum / rMax * halbe) : 0);
        for (int dy = -marke; dy <= marke; ++dy) {
            // Nothing checks the bounds here: the margin of 4 must stay larger than the mark's
            // reach of 1. The cast relies on Format_RGB32 with its 32 bits per pixel.
            auto* punkte = reinterpret_cast<QRgb*>(m_bild.scanLine(zeile + dy));
            for (int dx = -marke; dx <= marke; ++dx) punkte[spalte + dx] = farbe;
        }
    }
}
