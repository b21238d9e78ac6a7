// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster/dateien/druckseite.h"

#include "bild/vektorbild.h"
#include "kern/basis/fehler.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>
#include <algorithm>

void druckseiteMalen(QPagedPaintDevice& geraet, const Diagrammbild& bild,
                     const std::optional<ModellTexte>& fit) {
    QPainter p;
    if (!p.begin(&geraet)) throw Dateifehler::keinDrucker();
    const QSizeF seite(geraet.width(), geraet.height());
    QFont schrift = QGuiApplication::font();
    schrift.setPointSize(10);
    QFont fett = schrift;
    fett.setBold(true);
    // Measured for the device, so that line heights come out in its pixels and not in those of the
    // screen.
    const QFontMetricsF zeile(schrift, &geraet);
    QStringList bericht;
    if (fit) bericht = QString::fromStdString(fit->bericht).split("\r\n");
    const qreal abstand = zeile.lineSpacing();
    // The two extra lines are the gap below the picture and the equation.
    const qreal textHoehe = fit ? (bericht.size() + 2) * abstand : 0;

    // The picture as wide as the page, smaller where the texts need the room,
    // on a page too small for both at least a quarter of the page high.
    const QSizeF groesse = bild.raster.size();
    // A page of 5000 x 7000 with a 500 x 400 picture and texts 2000 high gives min(10, 12.5) = 10.
    // Texts 6000 high leave 1000, the quarter page of 1750 wins, and the factor is 4.375.
    const qreal faktor =
        std::min(seite.width() / groesse.width(),
                 std::max(seite.height() - textHoehe, seite.height() / 4) / groesse.height());
    // The scale must end with the picture, as the texts below are placed in device pixels.
    p.save();
    p.scale(faktor, faktor);
    vektorMalen(p, bild.zeichnung, bild.raster.size());
    p.restore();

    if (fit) {
        // drawText takes the baseline, hence the ascent on top of the gap.
        qreal y = groesse.height() * faktor + abstand + zeile.ascent();
        p.setPen(Qt::black);
        p.setFont(fett);
        p.drawText(QPointF(0, y), QString::fromStdString(fit->gleichung));
        p.setFont(schrift);
        for (const QString& z : bericht) {
            y += abstand;
            p.drawText(QPointF(0, y), z);
        }
    }
    if (!p.end()) throw Dateifehler::keinDrucker();
}
