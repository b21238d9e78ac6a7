#include "diagram/bildflaeche.h"

#include "diagram/vektorbild.h"

#include <QPainter>

Diagrammbild& BildFlaeche::veraenderbar() {
    if (!m_bild) m_bild.emplace(size());
    return *m_bild;
}

const Diagrammbild& BildFlaeche::bild() {
    return veraenderbar();
}

void BildFlaeche::loeschen() {
    veraenderbar().loeschen();
    m_schirm = {};
    update();
}

void BildFlaeche::malen(Zeichnung&& teil) {
    veraenderbar().malen(std::move(teil));
    m_schirm = {};
    update();
}

void BildFlaeche::paintEvent(QPaintEvent*) {
    if (!m_bild) return;
    QPainter p(this);
    const qreal faktor = devicePixelRatioF();
    if (faktor <= 1) {
        p.drawImage(0, 0, m_bild->raster);
        return;
    }
    // Drawn once per change and screen, not on every exposure: a drawing of
    // many circles takes a while.
    const QSize geraet = (QSizeF(m_bild->raster.size()) * faktor).toSize();
    if (m_schirm.size() != geraet || m_schirm.devicePixelRatio() != faktor) {
        m_schirm = QImage(geraet, QImage::Format_RGB32);
        m_schirm.setDevicePixelRatio(faktor);
        QPainter schirm(&m_schirm);
        vektorMalen(schirm, m_bild->zeichnung, m_bild->raster.size());
    }
    p.drawImage(0, 0, m_schirm);
}
