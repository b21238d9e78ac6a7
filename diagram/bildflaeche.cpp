#include "diagram/bildflaeche.h"

#include <QPainter>

QImage& BildFlaeche::raster() {
    if (m_raster.isNull()) {
        m_raster = QImage(size(), QImage::Format_RGB32);
        m_raster.fill(Qt::white);
    }
    return m_raster;
}

void BildFlaeche::paintEvent(QPaintEvent*) {
    if (m_raster.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, m_raster);
}
