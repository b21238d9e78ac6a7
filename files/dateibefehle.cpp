// The file commands of the main window: folder memory, the measurement
// file, the list import and the picture export.

#include "app/fehler.h"
#include "app/hauptfenster.h"
#include "diagram/bildflaeche.h"
#include "files/bildexport.h"
#include "files/dateien.h"
#include "files/einstellungen.h"
#include "files/listenimport.h"
#include "files/messdatei.h"
#include "table/wertetabelle.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace {

// A name typed without extension gets the command's default extension.
std::string mitEndung(std::string name, const char* endung) {
    if (nameVon(name).find('.') == std::string::npos) name += std::string(".") + endung;
    return name;
}

// The raster as 24-bit RGB rows from the top.
QImage alsRgb(const QImage& raster) {
    return raster.convertToFormat(QImage::Format_RGB888);
}

// Rows of an RGB888 image may be padded; the writers want them packed.
std::string gepackt(const QImage& rgb) {
    std::string b;
    const qsizetype zeile = qsizetype(rgb.width()) * 3;
    b.reserve(static_cast<size_t>(zeile * rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        b.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), static_cast<size_t>(zeile));
    return b;
}

} // namespace

std::optional<std::string> TForm1::dateiWaehlen(DateiDialogZustand& d, bool speichern,
                                                const char* schluessel, const char* endung,
                                                const char* filter, const char* titel) {
    if (const auto ordner = ordnerLesen(einstellungsDatei, schluessel))
        d.anfangsordner = QString::fromStdString(*ordner);
    d.standardEndung = endung;
    d.filter = filter;
    d.titel = titel;
    const std::optional<QString> wahl = rueckfragen.dateiWaehlen(d, speichern);
    if (!wahl) return {};
    // An existing file chosen to be opened is taken as it is named.
    const bool vorhanden = !speichern && QFileInfo::exists(*wahl);
    d.dateiname =
        vorhanden ? *wahl : QString::fromStdString(mitEndung(wahl->toStdString(), endung));
    return d.dateiname.toStdString();
}

void TForm1::ordnerMerken(const char* schluessel, const DateiDialogZustand& d) {
    ordnerSpeichern(einstellungsDatei, schluessel, d.dateiname.toStdString());
}

void TForm1::Datenspeichern1Click() {
    const auto name = dateiWaehlen(SaveDialog1, true, ordnerSchluessel::datenSchreiben, "mew",
                                   "Messwerte (*.mew)|*.MEW", "Messwertedatei speichern");
    if (!name) return;
    messdateiSpeichern(*name, z.MessWerte);
    ordnerMerken(ordnerSchluessel::datenSchreiben, SaveDialog1);
}

void TForm1::Datenladen1Click() {
    const auto name = dateiWaehlen(OpenDialog1, false, ordnerSchluessel::datenLesen, "mew",
                                   "Messwerte (*.mew)|*.mew", "Messwertedatei öffnen");
    if (name) {
        MessdateiInhalt d = messdateiLesen(*name);
        const size_t n = d.x.size();
        GridDaten->modell()->massenAenderung([&](TabellenTexte& t) {
            t.reserviere(n);
            for (size_t i = 0; i < n; ++i) {
                t.setzeText(0, i + 1, tabellenText(d.x[i], 3));
                t.setzeText(1, i + 1, tabellenText(d.y[i], 3));
                // A large file takes seconds: show how far it is and keep the
                // window painted, without taking input meanwhile.
                if ((i & 0xFFFF) == 0xFFFF && n > 0x40000) {
                    FussLeiste->setText(QString("Daten werden geladen: %1 %").arg(100 * i / n));
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                }
            }
        });
        z.MessWerte.X = std::move(d.x);
        z.MessWerte.Y = std::move(d.y);
        ordnerMerken(ordnerSchluessel::datenLesen, OpenDialog1);
        const auto nichtEndlich = std::count_if(z.MessWerte.X.begin(), z.MessWerte.X.end(),
                                                [](double v) { return !std::isfinite(v); }) +
                                  std::count_if(z.MessWerte.Y.begin(), z.MessWerte.Y.end(),
                                                [](double v) { return !std::isfinite(v); });
        if (nichtEndlich) {
            rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Daten laden",
                                QString("Die Datei enthält %1 Werte, die keine Zahlen sind (NAN "
                                        "oder INF); die Übernahme endet vor dem ersten davon.")
                                    .arg(nichtEndlich));
        }
        if (d.restBytes) {
            rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Daten laden",
                                QString("Die Datei endet mit einem unvollständigen Datensatz "
                                        "(%1 Bytes); er wurde nicht geladen.")
                                    .arg(d.restBytes));
        }
    }
    ButtonOKClick();
}

void TForm1::ImportCasio1Click() {
    const auto name =
        dateiWaehlen(OpenDialog1, false, ordnerSchluessel::casio, "cat",
                     "Casio CAT-Dateien (*.cat)|*.CAT", "Import aus einer Casio-Datei");
    if (name) {
        std::string bytes;
        dateiLesen(*name, bytes); // a file that cannot be read reads as empty
        // Values are collected and written to the table at the end, or when
        // an error stops the import, so the table is told once.
        std::vector<std::pair<std::pair<int, size_t>, double>> werte;
        auto eintragen = [&] {
            GridDaten->modell()->massenAenderung([&](TabellenTexte& t) {
                for (const auto& [zelle, wert] : werte)
                    t.setzeText(zelle.first, zelle.second, tabellenText(wert, 4));
            });
        };
        try {
            listenImport(
                bytes,
                [this] {
                    rueckfragen.meldung(Rueckfragen::Symbol::Keins, "Fehler beim Öffnen",
                                        "Kein gültiges Datenformat - Andere Datei öffnen!");
                    ImportCasio1Click();
                },
                [&](int spalte, size_t zeile, double wert) {
                    werte.push_back({{spalte, zeile}, wert});
                });
        } catch (...) {
            eintragen();
            throw;
        }
        eintragen();
        ordnerMerken(ordnerSchluessel::casio, OpenDialog1);
    }
    ButtonOKClick();
}

void TForm1::bildSpeichern(const char* schluessel, const char* endung, const char* filter,
                           const char* titel, BildSchreiber schreiben) {
    const auto name = dateiWaehlen(SaveDialog1, true, schluessel, endung, filter, titel);
    if (!name) return;
    const QImage rgb = alsRgb(Bild->raster());
    const std::string daten = gepackt(rgb);
    schreiben(*name, reinterpret_cast<const std::uint8_t*>(daten.data()), rgb.width(),
              rgb.height());
    ordnerMerken(schluessel, SaveDialog1);
}

void TForm1::Speichern1Click() {
    bildSpeichern(ordnerSchluessel::jpg, "jpg", "JPEG-Dateien (*.jpg)|*.JPG",
                  "JPEG Datei exportieren", jpegSpeichern);
}

void TForm1::AlsBMPSpeichern1Click() {
    bildSpeichern(ordnerSchluessel::bmp, "bmp", "BMP-Dateien (*.bmp)|*.BMP",
                  "BMP Datei exportieren", bmpSpeichern);
}

void TForm1::InZwischenablagekopieren1Click() {
    QClipboard* ablage = QGuiApplication::clipboard();
    if (!ablage) throw Fehler("Zwischenablage kann nicht geöffnet werden");
    ablage->clear();
    ablage->setImage(Bild->raster());
}
