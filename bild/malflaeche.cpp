// SPDX-License-Identifier: GPL-3.0-or-later
#include "bild/malflaeche.h"

#include "bild/schrift.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <array>

namespace {

// 0 outside, 1 outline, 2 fill: the painter's pixels of the ellipse in the
// box (0, 0) .. (6, 6), read once from a small raster.
using Kreismuster = std::array<std::array<unsigned char, 6>, 6>;

const Kreismuster& kreismuster() {
    static const Kreismuster muster = [] {
        QImage probe(8, 8, QImage::Format_RGB32);
        probe.fill(Qt::black);
        {
            QPainter p(&probe);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QColor(255, 0, 0));
            p.setBrush(QColor(0, 0, 255));
            p.drawEllipse(QRect(1, 1, 5, 5));
        }
        Kreismuster m{};
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                const QRgb q = probe.pixel(x + 1, y + 1);
                m[y][x] = q == qRgb(255, 0, 0) ? 1 : q == qRgb(0, 0, 255) ? 2 : 0;
            }
        }
        return m;
    }();
    return muster;
}

} // namespace

QFont rasterSchrift(const SchriftInfo& schrift) {
    QFont f = alsQFont(schrift);
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

Malflaeche::Malflaeche(QImage& bild) : m_bild(bild) {
    pixelHolen();
}

void Malflaeche::pixelHolen() {
    m_pixel = m_bild.bits();
    m_zeilenLaenge = m_bild.bytesPerLine();
    m_breite = m_bild.width();
    m_hoehe = m_bild.height();
}

void Malflaeche::fuellen(QColor farbe) {
    m_bild.fill(farbe);
    pixelHolen();
}

void Malflaeche::linie(QPoint a, QPoint b, QColor farbe) {
    const QRgb f = farbe.rgb();
    const int dx = (b.x() > a.x()) - (b.x() < a.x());
    const int dy = (b.y() > a.y()) - (b.y() < a.y());
    for (QPoint p = a; p != b; p += QPoint(dx, dy)) setze(p.x(), p.y(), f);
}

void Malflaeche::dreieck(QPoint a, QPoint b, QPoint c, QColor farbe) {
    QPainter p(&m_bild);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(farbe);
    p.setBrush(farbe);
    p.drawPolygon(QPolygon({a, b, c}));
    p.end();
    pixelHolen();
}

void Malflaeche::kreis(long long px, long long py, QColor rand) {
    const Kreismuster& m = kreismuster();
    const QRgb r = rand.rgb(), weiss = qRgb(255, 255, 255);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            if (m[y][x]) setze(px - 3 + x, py - 3 + y, m[y][x] == 1 ? r : weiss);
        }
    }
}

void Malflaeche::kreisUnter(long long px, long long py, QRgb rand,
                            std::vector<unsigned char>& belegt) {
    const Kreismuster& m = kreismuster();
    const QRgb weiss = qRgb(255, 255, 255);
    for (int y = 0; y < 6; ++y) {
        const long long zy = py - 3 + y;
        if (zy < 0 || zy >= m_hoehe) continue;
        for (int x = 0; x < 6; ++x) {
            const long long zx = px - 3 + x;
            if (!m[y][x] || zx < 0 || zx >= m_breite) continue;
            unsigned char& b = belegt[static_cast<size_t>(zy * m_breite + zx)];
            if (b) continue;
            b = 1;
            reinterpret_cast<QRgb*>(m_pixel + zy * m_zeilenLaenge)[zx] =
                m[y][x] == 1 ? rand : weiss;
        }
    }
}

void Malflaeche::punkt(long long x, long long y, QColor farbe) {
    const QRgb f = farbe.rgb();
    setze(x - 1, y - 1, f);
    setze(x, y - 1, f);
    setze(x - 1, y, f);
    setze(x, y, f);
}

QRect textKasten(QPoint ref, Ausrichtung ausrichtung, const QString& text, const QFont& schrift,
                 const QPaintDevice* geraet) {
    const QFontMetrics fm(schrift, geraet);
    const int w = fm.horizontalAdvance(text), h = fm.height();
    switch (ausrichtung) {
    case Ausrichtung::RechtsOben:
        return QRect(ref.x() - w, ref.y(), w, h);
    case Ausrichtung::MitteOben:
        return QRect(ref.x() - w / 2, ref.y(), w, h);
    case Ausrichtung::RechtsGrundlinie:
        return QRect(ref.x() - w, ref.y() - fm.ascent(), w, h);
    }
    return {};
}

QRect Malflaeche::textBox(QPoint ref, Ausrichtung ausrichtung, const QString& text,
                          const QFont& schrift) const {
    return textKasten(ref, ausrichtung, text, schrift, &m_bild);
}

QRect imBildHalten(QRect box, int breite) {
    if (box.right() >= breite) box.moveRight(breite - 1);
    if (box.left() < 0) box.moveLeft(0);
    return box;
}

QRect Malflaeche::text(QPoint ref, Ausrichtung ausrichtung, const QString& text,
                       const QFont& schrift, QColor farbe, bool imBild) {
    if (text.isEmpty()) return {};
    QRect box = textBox(ref, ausrichtung, text, schrift);
    if (imBild) box = imBildHalten(box, static_cast<int>(m_breite));
    QPainter p(&m_bild);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.fillRect(box, Qt::white);
    p.setFont(schrift);
    p.setPen(farbe);
    p.drawText(box.left(), box.top() + QFontMetrics(schrift, &m_bild).ascent(), text);
    p.end();
    pixelHolen();
    return box;
}
