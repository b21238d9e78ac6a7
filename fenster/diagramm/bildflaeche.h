// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture control: shows the picture. The picture is created at the
// control's size the first time it is drawn on; the report style gives it
// a size of its own, and the control shows it scaled to fit, its drawing
// sharp at the screen's resolution. On a screen of high resolution the
// control shows the picture's drawing at the screen's resolution too. The
// raster, which every export of pixels uses, keeps the picture's size.

#include "bild/diagrammmalen.h"

#include <QImage>
#include <QWidget>
#include <optional>

class BildFlaeche : public QWidget {
    Q_OBJECT
public:
    explicit BildFlaeche(QWidget* parent = nullptr) : QWidget(parent) {}
    // The picture, created white at the control's size on first use.
    const Diagrammbild& bild();
    const QImage& raster() { return bild().raster; }

    void loeschen();
    // A white picture of `groesse` pixels in place of the picture, its
    // resolution `dpi`. Throws Datenfehler when it does not fit into memory.
    void neu(QSize groesse, int dpi);
    // Paints `teil` on top of the picture.
    void malen(Zeichnung&& teil);
    // Where the picture shows in the control: all of it at its own size, or
    // scaled to fit and centred.
    QRectF anzeige();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Diagrammbild& veraenderbar();
    std::optional<Diagrammbild> m_bild;
    QImage m_schirm; // the drawing at the screen's resolution, made when first shown
};
