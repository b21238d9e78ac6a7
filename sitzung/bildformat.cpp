// SPDX-License-Identifier: GPL-3.0-or-later
#include "sitzung/bildformat.h"

#include "kern/dateien/bildexport.h"
#include "kern/dateien/einstellungen.h"

#include <QFileInfo>
#include <QString>
#include <stdexcept>

// Keeps one static table of picture formats and finds rows in it, by enum value or by a path's
// extension. The table is built on the first call and is const, so the references and pointers
// handed out stay valid until the program ends. A format without a row throws, while a path with
// an unknown extension gives nullptr.
const std::vector<BildformatEintrag>& bildformate() {
    namespace o = ordnerSchluessel;
    static const std::vector<BildformatEintrag> formate = {
        {Bildformat::Png,
         {"png"},
         "PNG-Dateien (*.png)|*.PNG",
         "PNG Datei exportieren",
         o::png,
         "Als PNG speichern",
         nullptr},
        {Bildformat::Svg,
         {"svg"},
         "SVG-Dateien (*.svg)|*.SVG",
         "SVG Datei exportieren",
         o::svg,
         "Als SVG speichern",
         nullptr},
        {Bildformat::Pdf,
         {"pdf"},
         "PDF-Dateien (*.pdf)|*.PDF",
         "PDF Datei exportieren",
         o::pdf,
         "Als PDF speichern",
         nullptr},
        {Bildformat::Jpeg,
         {"jpg", "jpeg"},
         "JPEG-Dateien (*.jpg)|*.JPG",
         "JPEG Datei exportieren",
         o::jpg,
         "Als JPEG Speichern",
         jpegSpeichern},
        {Bildformat::Bmp,
         {"bmp"},
         "BMP-Dateien (*.bmp)|*.BMP",
         "BMP Datei exportieren",
         o::bmp,
         "Als BMP Speichern",
         bmpSpeichern},
    };
    return formate;
}

const BildformatEintrag& bildformatEintrag(Bildformat format) {
    // Searched, not indexed, because the rows follow another order than the enum: Jpeg has value 0
    // but stands fourth.
    for (const BildformatEintrag& e : bildformate())
        if (e.format == format) return e;
    throw std::logic_error("Bildformat ohne Eintrag");
}

const BildformatEintrag* bildformatVon(const std::string& pfad) {
    // Only the part after the last point counts: "a.b.PNG" gives "png".
    const std::string endung =
        QFileInfo(QString::fromStdString(pfad)).suffix().toLower().toStdString();
    for (const BildformatEintrag& e : bildformate())
        for (const std::string& x : e.endungen)
            if (x == endung) return &e;
    return nullptr;
}
