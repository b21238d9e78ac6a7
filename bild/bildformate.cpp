// SPDX-License-Identifier: GPL-3.0-or-later
#include "bild/bildformate.h"

#include "bild/vektorbild.h"
#include "kern/basis/fehler.h"

#include <QBuffer>
#include <QImageWriter>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

// What `schreiben` writes to an in-memory device, as bytes for a safe write.
template <class F> std::string imSpeicher(F&& schreiben) {
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    schreiben(puffer);
    return std::string(daten.constData(), static_cast<size_t>(daten.size()));
}

} // namespace

std::string rgbBytes(const QImage& raster) {
    // Rows of an RGB888 image may be padded; the writers want them packed.
    const QImage rgb = raster.convertToFormat(QImage::Format_RGB888);
    std::string b;
    const qsizetype zeile = qsizetype(rgb.width()) * 3;
    b.reserve(static_cast<size_t>(zeile * rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        b.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), static_cast<size_t>(zeile));
    return b;
}

std::string pngBytes(const QImage& raster, int dpi) {
    return imSpeicher([&](QIODevice& puffer) {
        QImageWriter schreiber(&puffer, "png");
        QImage rgb = raster.convertToFormat(QImage::Format_RGB888);
        const int proMeter = qRound(dpi / 0.0254);
        rgb.setDotsPerMeterX(proMeter);
        rgb.setDotsPerMeterY(proMeter);
        if (!schreiber.write(rgb))
            throw Dateifehler("PNG-Fehler: " + schreiber.errorString().toStdString());
    });
}

namespace {

// XML 1.0 has no way to write C0 controls other than tab and line ends,
// U+FFFE, U+FFFF or surrogates, not even as references: each becomes
// U+FFFD, so that every parser reads the picture.
std::string xmlGueltig(std::string svg) {
    std::string aus;
    aus.reserve(svg.size());
    const auto byte = [&](size_t i) {
        return i < svg.size() ? static_cast<unsigned char>(svg[i]) : 0u;
    };
    for (size_t i = 0; i < svg.size(); ++i) {
        const unsigned b = byte(i), f = byte(i + 1), d = byte(i + 2);
        const bool ffFf = b == 0xEF && f == 0xBF && (d == 0xBE || d == 0xBF);
        const bool surrogat = b == 0xED && f >= 0xA0 && f <= 0xBF && (d & 0xC0) == 0x80;
        if (ffFf || surrogat) {
            aus += "\xEF\xBF\xBD";
            i += 2;
        } else if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') {
            aus += "\xEF\xBF\xBD";
        } else {
            aus += svg[i];
        }
    }
    return aus;
}

} // namespace

std::string svgBytes(const Diagrammbild& bild) {
    const QSize groesse = bild.raster.size();
    return xmlGueltig(imSpeicher([&](QIODevice& puffer) {
        QSvgGenerator svg;
        svg.setOutputDevice(&puffer);
        svg.setSize(groesse);
        svg.setViewBox(QRect(QPoint(0, 0), groesse));
        svg.setResolution(bild.dpi);
        svg.setTitle("Kurvalo-Diagramm");
        svg.setDescription("Messwertdarstellung und Regression");
        QPainter p(&svg);
        vektorMalen(p, bild.zeichnung, groesse);
        p.end();
    }));
}

std::string pdfBytes(const Diagrammbild& bild) {
    const QSize groesse = bild.raster.size();
    return imSpeicher([&](QIODevice& puffer) {
        QPdfWriter pdf(&puffer);
        pdf.setCreator("Kurvalo");
        pdf.setTitle("Kurvalo-Diagramm");
        // The page in whole points, which is all the PDF states: up, so that
        // nothing of the picture is cut off.
        const auto punkte = [&](int pixel) { return std::ceil(pixel * 72.0 / bild.dpi - 1e-9); };
        pdf.setPageSize(QPageSize(QSizeF(punkte(groesse.width()), punkte(groesse.height())),
                                  QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        if (!p.begin(&pdf)) throw Dateifehler("PDF-Fehler: die Seite kann nicht angelegt werden");
        const qreal faktor = qreal(pdf.resolution()) / bild.dpi;
        p.scale(faktor, faktor);
        vektorMalen(p, bild.zeichnung, groesse);
        p.end();
    });
}

const std::vector<BildSchreiber>& bildSchreiber() {
    static const std::vector<BildSchreiber> schreiber = {
        {Bildformat::Png, [](const Diagrammbild& b) { return pngBytes(b.raster, b.dpi); },
         "image/png"},
        {Bildformat::Svg, svgBytes, "image/svg+xml"},
        {Bildformat::Pdf, pdfBytes, nullptr},
        {Bildformat::Jpeg, [](const Diagrammbild& b) { return rgbBytes(b.raster); }, nullptr},
        {Bildformat::Bmp, [](const Diagrammbild& b) { return rgbBytes(b.raster); }, nullptr},
    };
    return schreiber;
}

const BildSchreiber& bildSchreiber(Bildformat format) {
    for (const BildSchreiber& s : bildSchreiber())
        if (s.format == format) return s;
    throw std::logic_error("Bildformat ohne Schreiber");
}

void bildSpeichern(Sitzung& sitzung, Bildformat format, const Diagrammbild& bild) {
    const BildSchreiber& s = bildSchreiber(format);
    sitzung.bildSpeichern(
        format, [&] { return s.schreiben(bild); }, bild.raster.width(), bild.raster.height());
}

QMimeData* ablageDaten(const Diagrammbild& bild) {
    auto daten = std::make_unique<QMimeData>();
    daten->setImageData(bild.raster);
    for (const BildSchreiber& s : bildSchreiber())
        if (s.ablage) daten->setData(s.ablage, QByteArray::fromStdString(s.schreiben(bild)));
    return daten.release();
}
