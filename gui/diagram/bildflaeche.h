#pragma once
// The picture control: shows the picture. The picture is created at the
// control's size the first time it is drawn on. On a screen of high
// resolution it shows the picture's drawing at the screen's resolution;
// the raster, which every export of pixels uses, keeps the control's size.

#include "diagram/diagrammmalen.h"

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
    // Paints `teil` on top of the picture.
    void malen(Zeichnung&& teil);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Diagrammbild& veraenderbar();
    std::optional<Diagrammbild> m_bild;
    QImage m_schirm; // the drawing at the screen's resolution, made when first shown
};
