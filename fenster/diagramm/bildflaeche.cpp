// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster/diagramm/bildflaeche.h"

#include "bild/vektorbild.h"
#include "kern/basis/fehler.h"

#include <QPainter>

// Creation waits for the first access, when size() is asked for the control's current extent.
// paintEvent does not come this way before a picture exists, so merely showing the control creates
// none.
Diagrammbild& BildFlaeche::veraenderbar() {
    if (!m_bild) m_bild.emplace(size());
    return *m_bild;
}

const Diagrammbild& BildFlaeche::bild() {
    return veraenderbar();
}

void BildFlaeche::loeschen() {
    veraenderbar().loeschen();
    // An empty image never matches the size paintEvent needs for a visible picture, which makes it
    // render the drawing again.
    m_schirm = {};
    update();
}

// Keeps the memory when the size is unchanged. On failure a picture at the control's size takes
// the old one's place before the throw, so the control remains usable.
void BildFlaeche::neu(QSize groesse, int dpi) {
    if (!m_bild || m_bild->raster.size() != groesse) {
        // The old picture goes first: two large ones may not fit together.
        m_bild.reset();
        m_schirm = {};
        Diagrammbild bild(groesse);
        // QImage reports a failed allocation as a null image, not by an exception.
        if (bild.raster.isNull()) {
            m_bild.emplace(size());
            update();
            throw Datenfehler(QString("Ein Bild von %1 × %2 Pixeln passt nicht in den Speicher.")
                                  .arg(groesse.width())
                                  .arg(groesse.height())
                                  .toStdString());
        }
        m_bild.emplace(std::move(bild));
    }
    m_bild->dpi = dpi;
    // Also whitens a picture that was kept and drops its screen image.
    loeschen();
}

void BildFlaeche::malen(Zeichnung&& teil) {
    veraenderbar().malen(std::move(teil));
    m_schirm = {};
    update();
}

// A picture of 800 x 400 in a control of 400 x 300 shows as 400 x 200 at (0, 50).
QRectF BildFlaeche::anzeige() {
    const QSizeF bild = veraenderbar().raster.size();
    if (bild == QSizeF(size())) return {QPointF(0, 0), bild};
    const QSizeF passend = bild.scaled(size(), Qt::KeepAspectRatio);
    return {QPointF((width() - passend.width()) / 2, (height() - passend.height()) / 2), passend};
}

void BildFlaeche::paintEvent(QPaintEvent*) {
    if (!m_bild) return;
    QPainter p(this);
    const qreal faktor = devicePixelRatioF();
    const QRectF ziel = anzeige();
    // At its own size on an ordinary screen the raster is copied as it is, without a screen image.
    if (faktor <= 1 && ziel.size() == QSizeF(m_bild->raster.size())) {
        p.drawImage(0, 0, m_bild->raster);
        return;
    }
    if (ziel.size() != QSizeF(size())) p.fillRect(rect(), Qt::white);
    // Drawn once per change and screen, not on every exposure: a drawing of
    // many circles takes a while.
    const QSize geraet = (ziel.size() * faktor).toSize();
    if (m_schirm.size() != geraet || m_schirm.devicePixelRatio() != faktor) {
        m_schirm = QImage(geraet, QImage::Format_RGB32);
        m_schirm.setDevicePixelRatio(faktor);
        QPainter schirm(&m_schirm);
        // Measured in the control's units, since the painter already applies the device pixel
        // ratio of m_schirm.
        const qreal massstab = ziel.width() / m_bild->raster.width();
        schirm.scale(massstab, massstab);
        vektorMalen(schirm, m_bild->zeichnung, m_bild->raster.size());
    }
    p.drawImage(ziel.topLeft(), m_schirm);
}
