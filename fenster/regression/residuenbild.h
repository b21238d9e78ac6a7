// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small plot of the residuals over x with the zero line. The zero line
// runs through the middle and the largest residual reaches the edge, so
// that the sign and the pattern of the residuals show at a glance. In the
// report style the plot has the diagram's framed axes with round ticks and
// captions instead.

#include "kern/basis/zustand.h"
#include "kern/regression/fitdetails.h"

#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

class ResiduenBild : public QWidget {
    Q_OBJECT
public:
    // Holds on to `paare` for as long as the widget may paint.
    explicit ResiduenBild(std::shared_ptr<const std::vector<PaarDetails>> paare,
                          QWidget* parent = nullptr);
    // The diagram settings whose style and font the plot takes.
    void setzeDiagramm(const DiagrammEinstellungen& diagramm);

    // The picture painted for the widget's present size.
    const QImage& bild() const { return m_bild; }
    // The row of the zero line and the colours, for whoever reads the picture.
    static int nullZeile(int hoehe);
    static const QColor punktFarbe, linienFarbe;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void malen();
    void berichtMalen();

    DiagrammEinstellungen m_diagramm;
    // The finite pairs' x and residuals, gathered for the report style's
    // drawing when it is first painted.
    std::vector<double> m_x, m_residuen;

    std::shared_ptr<const std::vector<PaarDetails>> m_paare;
    QImage m_bild;
};
