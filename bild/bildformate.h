// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture in the forms that go into documents and other programs: the
// raster as packed RGB rows (for the JPEG and BMP writers) and as PNG, the
// drawing as SVG and as a PDF page of the picture's size, and all of them
// together for the clipboard. One row per format gives its writer.

#include "bild/diagrammmalen.h"
#include "sitzung/sitzung.h"

#include <string>
#include <vector>

class QMimeData;

// 24-bit RGB, rows from the top, 3 bytes a pixel, no padding.
std::string rgbBytes(const QImage& raster);
// The raster, lossless, stating `dpi` pixels an inch.
std::string pngBytes(const QImage& raster, int dpi = 96);
// The drawing as vectors at the raster's size in pixels, its physical size
// that at the picture's resolution; texts stay texts.
std::string svgBytes(const Diagrammbild& bild);
// One page of the raster's size at the picture's resolution with the
// drawing as vectors.
std::string pdfBytes(const Diagrammbild& bild);
// The writer of each picture format: what it makes of the picture (for a
// format with the session's raster writer the packed RGB rows, else the
// file's bytes), and the MIME type it has on the clipboard, if any.
struct BildSchreiber {
    Bildformat format;
    std::string (*schreiben)(const Diagrammbild& bild);
    const char* ablage;
};
const std::vector<BildSchreiber>& bildSchreiber();
const BildSchreiber& bildSchreiber(Bildformat format);

// Saves the picture in `format` to a file the session's dialog gives.
void bildSpeichern(Sitzung& sitzung, Bildformat format, const Diagrammbild& bild);

// The bitmap, and PNG ("image/png") and SVG ("image/svg+xml") of the same
// picture.
QMimeData* ablageDaten(const Diagrammbild& bild);
