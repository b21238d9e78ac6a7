#pragma once
// The picture control: shows the picture raster. The raster is created at
// the control's size the first time it is drawn on.

#include <QImage>
#include <QWidget>

class BildFlaeche : public QWidget {
    Q_OBJECT
public:
    explicit BildFlaeche(QWidget* parent = nullptr) : QWidget(parent) {}
    // The raster, created white at the control's size on first use.
    QImage& raster();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_raster;
};
