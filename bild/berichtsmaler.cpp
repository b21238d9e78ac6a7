// SPDX-License-Identifier: GPL-3.0-or-later
#include "bild/berichtsmaler.h"

#include "bild/schrift.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

// The picture the report font is measured on: 96 dpi, the resolution the
// font's point size refers to.
const QImage& messBild() {
    // Built once on the first call and shared by all measurements afterwards.
    static const QImage bild = [] {
        QImage b(1, 1, QImage::Format_RGB32);
        // Qt takes dots per metre: 3780 · 0.0254 gives 96 dpi after rounding.
        b.setDotsPerMeterX(3780);
        b.setDotsPerMeterY(3780);
        return b;
    }();
    return bild;
}

QPointF alsQPointF(Ort o) {
    return {o.x, o.y};
}

// The font at the same size in pixels on the painter's device.
QFont aufGeraet(const QFont& gemessen, const QPainter& p) {
    QFont f = gemessen;
    // Points are converted to pixels through the device's dpi, so the point size shrinks as the
    // dpi grows. 12 points at 96 dpi are 16 pixels; on a 300-dpi device this gives 3.84 points,
    // again 16 pixels.
    f.setPointSizeF(gemessen.pointSizeF() * messBild().logicalDpiY() / p.device()->logicalDpiY());
    return f;
}

} // namespace

QFont berichtSchrift(const SchriftInfo& schrift, double skala) {
    QFont f = alsQFont(schrift);
    // Qt accepts only point sizes above zero, so a tiny scale stops at 1 point.
    f.setPointSizeF(std::max(1.0, schrift.punkte * skala));
    // Hinting would fit glyphs to the pixel grid of one device, and widths measured on one could
    // differ from those drawn on another.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

TextMass textMessen(std::string_view text, const SchriftInfo& schrift, double skala) {
    const QFontMetricsF m(berichtSchrift(schrift, skala), &messBild());
    // The length is passed along because a string_view need not end in a zero.
    const QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {m.horizontalAdvance(t), m.ascent(), m.descent()};
}

namespace {

// A device that ignores clipping (the SVG generator) gets what lies inside
// the clipping rectangle as an area of its own instead.
bool ohneAusschnitt(const QPainter& p, const BerichtZustand& z) {
    // A null rectangle means that no clipping is in force, so the usual drawing is enough even for
    // SVG.
    return !z.ausschnitt.isNull() && p.paintEngine() &&
           p.paintEngine()->type() == QPaintEngine::SVG;
}

QPainterPath imAusschnitt(const QPainterPath& flaeche, const BerichtZustand& z) {
    QPainterPath rahmen;
    rahmen.addRect(z.ausschnitt);
    return flaeche.intersected(rahmen);
}

// A point with a NaN coordinate interrupts the line: A, B, NaN, C, D gives the separate strokes
// A–B and C–D.
void malen(QPainter& p, BerichtZustand& z, const zeichen::Linienzug& l) {
    QPainterPath pfad;
    bool offen = false;
    for (const Ort& o : l.punkte) {
        if (std::isnan(o.x) || std::isnan(o.y)) {
            offen = false;
            continue;
        }
        if (offen)
            pfad.lineTo(alsQPointF(o));
        else
            pfad.moveTo(alsQPointF(o));
        offen = true;
    }
    // Closes only the last piece, back to the point where that piece began.
    if (l.geschlossen) pfad.closeSubpath();
    QPen stift(alsQColor(l.farbe), l.breite, l.gestrichelt ? Qt::DashLine : Qt::SolidLine,
               Qt::FlatCap, Qt::MiterJoin);
    if (ohneAusschnitt(p, z)) {
        // Intersecting works on areas, so the line is first turned into the outline of its stroke,
        // with the pen's width, dashes and joins, and then filled in the pen's colour.
        p.fillPath(imAusschnitt(QPainterPathStroker(stift).createStroke(pfad), z), stift.color());
        return;
    }
    p.setPen(stift);
    p.setBrush(Qt::NoBrush);
    p.drawPath(pfad);
}

void malen(QPainter& p, BerichtZustand& z, const zeichen::Flaeche& f) {
    QPolygonF ecken;
    for (const Ort& o : f.punkte) ecken << alsQPointF(o);
    QColor farbe = alsQColor(f.farbe);
    // Qt expects an alpha between 0 and 1, so other opacities are clamped.
    farbe.setAlphaF(static_cast<float>(std::clamp(f.deckung, 0.0, 1.0)));
    if (ohneAusschnitt(p, z)) {
        QPainterPath flaeche;
        flaeche.addPolygon(ecken);
        p.fillPath(imAusschnitt(flaeche, z), farbe);
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    p.drawPolygon(ecken);
}

void malen(QPainter& p, BerichtZustand&, const zeichen::Symbole& s) {
    const QColor farbe = alsQColor(s.farbe);
    const double r = s.groesse / 2;
    // The outline grows with the symbol but never gets thinner than 1: size 12 gives 2, size 3
    // still gives 1.
    const double strich = std::max(1.0, s.groesse / 6);
    p.setPen(QPen(farbe, strich, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const bool gefuellt = s.art == Symbolart::KreisGefuellt;
    // Open symbols are filled with white, so whatever was painted below them does not show
    // through.
    p.setBrush(gefuellt ? QBrush(farbe) : QBrush(Qt::white));
    for (const Ort& o : s.mitten) {
        const QPointF m = alsQPointF(o);
        switch (s.art) {
        case Symbolart::Kreis:
        case Symbolart::KreisGefuellt:
            p.drawEllipse(m, r, r);
            break;
        case Symbolart::Quadrat:
            p.drawRect(QRectF(m.x() - r, m.y() - r, 2 * r, 2 * r));
            break;
        case Symbolart::Dreieck: {
            // An equilateral triangle around the centre: 0.866 is about √3/2, which puts all three
            // corners at distance r from m.
            const QPointF ecken[] = {{m.x(), m.y() - r},
                                     {m.x() - r * 0.866, m.y() + r / 2},
                                     {m.x() + r * 0.866, m.y() + r / 2}};
            p.drawPolygon(ecken, 3);
            break;
        }
        case Symbolart::Kreuz:
            p.drawLine(QPointF(m.x() - r, m.y() - r), QPointF(m.x() + r, m.y() + r));
            p.drawLine(QPointF(m.x() - r, m.y() + r), QPointF(m.x() + r, m.y() - r));
            break;
        }
    }
}

void malen(QPainter& p, BerichtZustand& z, const zeichen::Beschriftung& b) {
    if (b.text.empty()) return;
    const QString text = QString::fromStdString(b.text);
    // Measured on the 96-dpi picture like textMessen, not on the target device, so the alignment
    // agrees with the layout.
    const QFontMetricsF m(z.schrift, &messBild());
    const double breite = m.horizontalAdvance(text);
    double dx = 0, dy = 0;
    switch (b.waagrecht) {
    case Waagrecht::Links:
        break;
    case Waagrecht::Mitte:
        dx = -breite / 2;
        break;
    case Waagrecht::Rechts:
        dx = -breite;
        break;
    }
    // drawText starts at the baseline and y grows downwards, so dy is the way from the reference
    // point to the baseline. With ascent 12 and descent 4 it is 12 for Oben, 4 for Mitte, 0 for
    // Grundlinie and -4 for Unten.
    switch (b.senkrecht) {
    case Senkrecht::Oben:
        dy = m.ascent();
        break;
    case Senkrecht::Mitte:
        dy = (m.ascent() - m.descent()) / 2;
        break;
    case Senkrecht::Grundlinie:
        break;
    case Senkrecht::Unten:
        dy = -m.descent();
        break;
    }
    p.save();
    // Moving the origin to the reference point comes before the rotation, so the text turns about
    // that point and dx, dy follow the text's own direction. Rotating by -90 makes it read
    // upwards.
    p.translate(alsQPointF(b.ref));
    if (b.gedreht) p.rotate(-90);
    p.setFont(aufGeraet(z.schrift, p));
    p.setPen(z.textfarbe);
    p.drawText(QPointF(dx, dy), text);
    p.restore();
}

void malen(QPainter&, BerichtZustand& z, const zeichen::Ausschnitt& a) {
    // Two equal corners lift the clipping. Otherwise the corners may come in any order, as
    // normalized() sorts them. Nothing is painted here; berichtMalen applies the rectangle from
    // the next element on.
    z.ausschnitt = a.a == a.b ? QRectF() : QRectF(alsQPointF(a.a), alsQPointF(a.b)).normalized();
}

// Lists the element types that have a malen overload above; a new one needs both the overload and
// an entry here.
template <class T>
constexpr bool istBericht =
    std::is_same_v<T, zeichen::Linienzug> || std::is_same_v<T, zeichen::Flaeche> ||
    std::is_same_v<T, zeichen::Symbole> || std::is_same_v<T, zeichen::Beschriftung> ||
    std::is_same_v<T, zeichen::Ausschnitt>;

} // namespace

// Font and colour stay in z for all later texts until the next call, so this must run before the
// first Beschriftung is painted.
void berichtSchriftSetzen(BerichtZustand& z, const zeichen::Schrift& s) {
    z.schrift = berichtSchrift(s.schrift, s.skala);
    z.textfarbe = alsQColor(s.schrift.farbe);
}

bool berichtMalen(QPainter& p, BerichtZustand& z, const Zeichen& element) {
    return std::visit(
        [&](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            // The branch must be decided at compile time, since malen has no overload for the
            // other types and the call would not compile for them.
            if constexpr (istBericht<T>) {
                p.save();
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setRenderHint(QPainter::TextAntialiasing, true);
                // Intersecting keeps a clip that the caller has already set. The surrounding save
                // and restore confine clip, pen, brush and render hints to this one element.
                if (!z.ausschnitt.isNull()) p.setClipRect(z.ausschnitt, Qt::IntersectClip);
                malen(p, z, e);
                p.restore();
                return true;
            } else {
                return false;
            }
        },
        element);
}
