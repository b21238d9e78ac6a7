#include "sitzung/bildformat.h"

#include "kern/dateien/bildexport.h"
#include "kern/dateien/einstellungen.h"

#include <QFileInfo>
#include <QString>
#include <stdexcept>

const std::vector<BildformatEintrag>& bildformate() {
    namespace o = ordnerSchluessel;
    static const std::vector<BildformatEintrag> formate = {
        {Bildformat::Png,
         {"png"},
         "PNG-Dateien (*.png)|*.PNG",
         "PNG Datei exportieren",
         o::png,
         nullptr},
        {Bildformat::Svg,
         {"svg"},
         "SVG-Dateien (*.svg)|*.SVG",
         "SVG Datei exportieren",
         o::svg,
         nullptr},
        {Bildformat::Pdf,
         {"pdf"},
         "PDF-Dateien (*.pdf)|*.PDF",
         "PDF Datei exportieren",
         o::pdf,
         nullptr},
        {Bildformat::Jpeg,
         {"jpg", "jpeg"},
         "JPEG-Dateien (*.jpg)|*.JPG",
         "JPEG Datei exportieren",
         o::jpg,
         jpegSpeichern},
        {Bildformat::Bmp,
         {"bmp"},
         "BMP-Dateien (*.bmp)|*.BMP",
         "BMP Datei exportieren",
         o::bmp,
         bmpSpeichern},
    };
    return formate;
}

const BildformatEintrag& bildformatEintrag(Bildformat format) {
    for (const BildformatEintrag& e : bildformate())
        if (e.format == format) return e;
    throw std::logic_error("Bildformat ohne Eintrag");
}

const BildformatEintrag* bildformatVon(const std::string& pfad) {
    const std::string endung =
        QFileInfo(QString::fromStdString(pfad)).suffix().toLower().toStdString();
    for (const BildformatEintrag& e : bildformate())
        for (const std::string& x : e.endungen)
            if (x == endung) return &e;
    return nullptr;
}
