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
#include "table/uebernahme.h"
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

// The rows (from 1) of pairs with a value that is not a number: the first
// few of them, how many there are, and how many such values they hold.
struct ZeilenOhneZahl {
    std::vector<size_t> erste;
    size_t anzahl = 0;
    size_t werte = 0;
};

ZeilenOhneZahl zeilenOhneZahl(const std::vector<double>& x, const std::vector<double>& y) {
    ZeilenOhneZahl z;
    for (size_t i = 0; i < x.size(); ++i) {
        const size_t werte = !std::isfinite(x[i]) + !std::isfinite(y[i]);
        if (!werte) continue;
        if (z.erste.size() < 5) z.erste.push_back(i + 1);
        ++z.anzahl;
        z.werte += werte;
    }
    return z;
}

// "Zeile 3", "den Zeilen 3 und 7", "den Zeilen 3, 7, 9, 12, 15 und 4 weiteren".
QString zeilenText(const ZeilenOhneZahl& z) {
    if (z.anzahl == 1) return QString("Zeile %1").arg(z.erste[0]);
    QStringList nummern;
    for (size_t zeile : z.erste) nummern << QString::number(zeile);
    const size_t rest = z.anzahl - z.erste.size();
    const QString letzte = rest == 0   ? nummern.takeLast()
                           : rest == 1 ? QString("einer weiteren")
                                       : QString("%1 weiteren").arg(rest);
    return "den Zeilen " + nummern.join(", ") + " und " + letzte;
}

// How many pairs the take-over makes of the table: 0 when it fails.
size_t paareDerUebernahme(const TabellenTexte& tabelle) {
    TMessWerte probe;
    try {
        return WerteAusTabelle(tabelle, probe).erfolgreich ? probe.X.size() : 0;
    } catch (const Gleitkommafehler&) {
        return 0; // the take-over ends with this error
    }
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
        // NAN and INF are shown as such in the table, and the take-over counts
        // each column's numbers only down to the first of them: say which rows
        // hold them and how many pairs the take-over will take.
        const ZeilenOhneZahl ohneZahl = zeilenOhneZahl(z.MessWerte.X, z.MessWerte.Y);
        if (ohneZahl.anzahl) {
            const size_t paare = paareDerUebernahme(GridDaten->modell()->texte());
            const QString werte =
                ohneZahl.werte == 1
                    ? QString("einen Wert, der keine Zahl ist")
                    : QString("%1 Werte, die keine Zahlen sind").arg(ohneZahl.werte);
            const QString folge =
                paare == 0   ? QString("Deshalb wird nichts übernommen.")
                : paare == 1 ? QString("Übernommen wird nur das Paar davor.")
                             : QString("Übernommen werden nur die %1 Paare davor.").arg(paare);
            rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Daten laden",
                                "Die Datei enthält " + werte + " (NAN oder INF), in " +
                                    zeilenText(ohneZahl) + ". " + folge);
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
    if (!ablage) throw Dateifehler("Zwischenablage kann nicht geöffnet werden");
    ablage->clear();
    ablage->setImage(Bild->raster());
}
