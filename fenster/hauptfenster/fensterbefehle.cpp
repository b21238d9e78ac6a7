// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's slots: each forwards to the session and shows what it
// returns. Only painting, the clipboard and the program's own dialogs are
// the window's own work.

#include "bild/berichtsmaler.h"
#include "bild/bildformate.h"
#include "bild/diagrammmalen.h"
#include "fenster/dateien/druckseite.h"
#include "fenster/diagramm/bildflaeche.h"
#include "fenster/diagramm/diagrammdialog.h"
#include "fenster/hauptfenster/hauptfenster.h"
#include "fenster/hauptfenster/schrittfortschritt.h"
#include "fenster/regression/detailsdialog.h"
#include "fenster/tabelle/ablesedialog.h"
#include "fenster/tabelle/tabellenformatdialog.h"
#include "fenster/tabelle/wertetabelle.h"
#include "kern/basis/fehler.h"
#include "kern/dateien/dateien.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <climits>

void Hauptfenster::zeigeUebernahme(const Uebernahme& u) {
    if (u.abgebrochen) return;
    if (u.freigabe) {
        for (QAction* punkt : menue(Menue::Regression)->actions())
            if (const std::optional<Modell> m = modellAusTag(punkt->data().toInt()))
                punkt->setEnabled(modellErlaubt(*m, *u.freigabe));
    }
    anwenden(u.uebergang);
    if (u.projekt) zeigeProjekt();
}

// --- The value table ---

void Hauptfenster::werteUebernehmen() {
    zeigeUebernahme(mitFortschritt(this, "Werte übernehmen …",
                                   "Die Übernahme wurde abgebrochen; die Werte sind unverändert",
                                   [this] { return sitzung.uebernehmen(); }));
}

void Hauptfenster::allesLoeschen() {
    if (const auto u = sitzung.allesLoeschen()) anwenden(*u);
}

void Hauptfenster::zeileLoeschen() {
    if (const auto u = sitzung.zeileLoeschen(GridDaten->aktuelleZeile())) zeigeUebernahme(*u);
}

void Hauptfenster::sortieren() {
    sitzung.sortieren();
}

void Hauptfenster::formatieren() {
    rueckfragen.zeigeModal(*formatdialog);
    sitzung.formatieren(z.Tabelle.KommastellenX, z.Tabelle.KommastellenY);
}

void Hauptfenster::unsicherheitenZeigen() {
    GridDaten->unsicherheitenZeigen(Unsicherheiten->isChecked());
}

void Hauptfenster::ablesegenauigkeitWaehlen() {
    AbleseDialog dialog(ablesewahl, rueckfragen, this);
    rueckfragen.zeigeModal(dialog);
    if (dialog.result() != QDialog::Accepted) return;
    if (const auto u = sitzung.ablesegenauigkeit(ablesewahl)) {
        Unsicherheiten->setChecked(true);
        anwenden(*u);
    }
}

// --- Regression ---

void Hauptfenster::regressionRechnen(int tag) {
    const ModellTexte texte = mitFortschritt(
        this, "Regression …", "Die Regression wurde abgebrochen; das Ergebnis ist unverändert",
        [&] { return sitzung.rechnen(tag); });
    EditFunktion->setText(QString::fromStdString(texte.gleichung));
    EditFunktion->setCursorPosition(0); // show the equation from its start
    MemoReg->setPlainText(QString::fromStdString(texte.bericht).replace("\r\n", "\n"));
    anwenden(Uebergang::Ergebnis);
}

// The choices hold for the next fit and the details, and for the next start.
void Hauptfenster::methodeWaehlen() {
    sitzung.fitMethode = MethodeDirekt->isChecked() ? FitMethode::Direkt : FitMethode::Logarithmen;
    sitzung.fitWahlMerken();
}

void Hauptfenster::skalierenWaehlen() {
    sitzung.unsicherheitenSkalieren = Skalieren->isChecked();
    sitzung.fitWahlMerken();
}

void Hauptfenster::fitWahlZeigen() {
    (sitzung.fitMethode == FitMethode::Direkt ? MethodeDirekt : MethodeLogarithmen)
        ->setChecked(true);
    Skalieren->setChecked(sitzung.unsicherheitenSkalieren);
}

void Hauptfenster::detailsZeigen() {
    DetailsDialog dialog(sitzung.Details(), rueckfragen, this, z.Diagramm);
    rueckfragen.zeigeModal(dialog);
}

// --- The diagram ---

void Hauptfenster::darstellungLoeschen() {
    Bild->loeschen();
    sitzung.bildInhalt = {};
}

void Hauptfenster::werteDarstellen() {
    diagrammZeichnen(false);
}

void Hauptfenster::ausgleichskurveZeichnen() {
    diagrammZeichnen(true);
}

// The whole diagram anew, on a picture of the size in force.
void Hauptfenster::diagrammZeichnen(bool mitKurve) {
    const Sitzung::Bildgroesse g = sitzung.DiagrammGroesse();
    // Drawn first, so that a stopped plot leaves the picture as it was.
    Zeichnung zeichnung = mitFortschritt(
        this, "Diagramm zeichnen …", "Das Zeichnen wurde abgebrochen; das Bild ist unverändert",
        [&] { return sitzung.DiagrammZeichnen(g.breite, g.hoehe, mitKurve, textMessen); });
    Bild->neu(QSize(g.breite, g.hoehe), z.Diagramm.Dpi);
    Bild->malen(std::move(zeichnung));
    sitzung.bildInhalt = {true, mitKurve, sitzung.fitStand()};
    anwenden(Uebergang::Geplottet);
}

void Hauptfenster::diagrammEinstellen() {
    if (!diagrammdialog) return;
    diagrammdialog->setResult(QDialog::Rejected);
    rueckfragen.zeigeModal(*diagrammdialog);
    // The next start draws with the settings confirmed.
    if (diagrammdialog->result() == QDialog::Accepted) sitzung.diagrammEinstellungenMerken();
}

// --- Files ---

bool Hauptfenster::aenderungenSichern() {
    bool weiter = false;
    befehl([this, &weiter] { weiter = sitzung.aenderungenSichern(); });
    return weiter;
}

void Hauptfenster::closeEvent(QCloseEvent* event) {
    if (!aenderungenSichern()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void Hauptfenster::datenSpeichern() {
    if (const auto u = sitzung.speichern()) zeigeUebernahme(*u);
}

namespace {

// A load or an import of millions of pairs takes seconds: it shows its
// progress, read by the session, and can be cancelled, which leaves the table
// as it was. The take-over that follows shows in the same dialog, without
// "Abbrechen": the table holds the new pairs by then.
template <class F>
Uebernahme mitLadeFortschritt(Sitzung& sitzung, QWidget* eltern, const QString& titel,
                              const char* name, const char* abbruchText, F schritt) {
    Schrittanzeige anzeige(eltern, titel + " …", titel, name);
    const std::function<void(int)> vorher = std::exchange(sitzung.fortschritt, [&](int prozent) {
        if (vorher) vorher(prozent);
        anzeige.prozent(prozent);
        if (anzeige.abgebrochen()) throw Datenfehler(abbruchText);
    });
    const auto zurueck = qScopeGuard([&] { sitzung.fortschritt = vorher; });
    // The column choice and the messages of the load pause the dialog too.
    const Fortschrittsanzeige uebernahme(
        [&anzeige, begonnen = false](double anteil) mutable {
            if (!std::exchange(begonnen, true)) {
                anzeige.dialog().setCancelButton(nullptr);
                anzeige.dialog().setLabelText("Werte übernehmen …");
            }
            anzeige.anteil(anteil);
        },
        [&anzeige](bool wartet) { anzeige.warten(wartet); });
    return schritt();
}

} // namespace

void Hauptfenster::datenLaden() {
    if (!aenderungenSichern()) return;
    zeigeUebernahme(mitLadeFortschritt(sitzung, this, "Daten laden", "ladeFortschritt",
                                       "Das Laden wurde abgebrochen; die Tabelle ist unverändert",
                                       [this] { return sitzung.laden(); }));
}

void Hauptfenster::casioImportieren() {
    if (!aenderungenSichern()) return;
    zeigeUebernahme(sitzung.casioImportieren());
}

void Hauptfenster::textImportieren() {
    if (!aenderungenSichern()) return;
    zeigeUebernahme(mitLadeFortschritt(sitzung, this, "Import Text/CSV", "importFortschritt",
                                       "Der Import wurde abgebrochen; die Tabelle ist unverändert",
                                       [this] { return sitzung.textImportieren(); }));
}

void Hauptfenster::datenExportieren() {
    sitzung.exportieren();
}

namespace {

// The local files among dropped or pasted data.
QStringList lokaleDateien(const QMimeData* daten) {
    QStringList dateien;
    if (daten)
        for (const QUrl& url : daten->urls())
            if (url.isLocalFile()) dateien << url.toLocalFile();
    return dateien;
}

} // namespace

void Hauptfenster::dragEnterEvent(QDragEnterEvent* event) {
    if (!lokaleDateien(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void Hauptfenster::dropEvent(QDropEvent* event) {
    const QStringList dateien = lokaleDateien(event->mimeData());
    if (dateien.isEmpty()) return;
    event->acceptProposedAction();
    befehl([&] {
        if (dateien.size() > 1) {
            rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Datei öffnen",
                                "Bitte legen Sie nur eine Datei auf dem Fenster ab.");
            return;
        }
        if (!sitzung.aenderungenSichern()) return;
        if (const auto u = sitzung.dateiOeffnen(dateien.first().toStdString())) zeigeUebernahme(*u);
    });
}

void Hauptfenster::kopieren() {
    // The shortcut serves the whole window: in the equation or the report
    // box it copies what is selected there, not the table's cells.
    QWidget* fokus = QApplication::focusWidget();
    if (auto* zeile = qobject_cast<QLineEdit*>(fokus); zeile && !GridDaten->isAncestorOf(zeile)) {
        zeile->copy();
        return;
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(fokus)) {
        text->copy();
        return;
    }
    // The bounds of the selected ranges, not a list of every cell: a whole
    // table of millions of rows is selected at once. Hidden Δ columns, the
    // last two, are not copied.
    const QItemSelection auswahl = GridDaten->selectionModel()->selection();
    const int letzteSpalte = GridDaten->unsicherheitenSichtbar() ? spalteDX : spalteY;
    int oben = INT_MAX, unten = -1, links = INT_MAX, rechts = -1;
    for (const QItemSelectionRange& b : auswahl) {
        if (b.left() > letzteSpalte) continue;
        oben = std::min(oben, b.top());
        unten = std::max(unten, b.bottom());
        links = std::min(links, b.left());
        rechts = std::max(rechts, std::min(b.right(), letzteSpalte));
    }
    if (unten < 0) {
        const QModelIndex i = GridDaten->currentIndex();
        if (!i.isValid()) return;
        oben = unten = i.row();
        links = rechts = i.column();
    }
    const std::string text = sitzung.kopieren(static_cast<size_t>(oben) + 1,
                                              static_cast<size_t>(unten) + 1, links, rechts);
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void Hauptfenster::einfuegen() {
    const QString text = QGuiApplication::clipboard()->text();
    const QModelIndex i = GridDaten->currentIndex();
    const auto u = sitzung.einfuegen(i.isValid() ? static_cast<size_t>(i.row()) + 1 : 1,
                                     i.isValid() ? i.column() : 0, text.toStdString());
    if (u) anwenden(*u);
}

// An export shows the fit whose equation the window shows: a curve of an
// earlier fit is drawn anew first, as "Ausgleichskurve zeichnen" draws it.
// A picture whose curve is current is exported as plot and curve left it.
void Hauptfenster::bildAktualisieren() {
    if (sitzung.kurveVeraltet()) diagrammZeichnen(true);
}

void Hauptfenster::bildSpeichern(Bildformat format) {
    bildAktualisieren();
    ::bildSpeichern(sitzung, format, Bild->bild());
}

void Hauptfenster::drucken() {
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setDocName("Kurvalo");
    if (!rueckfragen.druckerWaehlen(drucker)) return;
    bildAktualisieren();
    druckseiteMalen(drucker, Bild->bild(), sitzung.fitTexte);
}

void Hauptfenster::inZwischenablageKopieren() {
    QClipboard* ablage = QGuiApplication::clipboard();
    if (!ablage) throw Dateifehler::keineZwischenablage();
    bildAktualisieren();
    ablage->clear();
    // The bitmap, and the same picture as PNG and SVG for programs that
    // take those.
    ablage->setMimeData(ablageDaten(Bild->bild()));
}

void Hauptfenster::programmBeenden() {
    close();
}

// --- The project file ---

void Hauptfenster::projektOeffnen() {
    if (!aenderungenSichern()) return;
    if (const auto u = sitzung.projektWaehlen()) zeigeUebernahme(*u);
}

void Hauptfenster::projektSpeichern() {
    sitzung.projektSpeichern();
}

void Hauptfenster::projektSpeichernUnter() {
    sitzung.projektSpeichernUnter();
}

// After an opened project: its fit in the result fields, its picture drawn
// anew as it was saved.
void Hauptfenster::zeigeProjekt() {
    Bild->loeschen();
    fitWahlZeigen();
    if (sitzung.fitTexte) {
        EditFunktion->setText(QString::fromStdString(sitzung.fitTexte->gleichung));
        EditFunktion->setCursorPosition(0);
        MemoReg->setPlainText(
            QString::fromStdString(sitzung.fitTexte->bericht).replace("\r\n", "\n"));
        anwenden(Uebergang::Ergebnis);
    }
    const Sitzung::BildInhalt bild = sitzung.bildInhalt;
    if (bild.kurve)
        ausgleichskurveZeichnen();
    else if (bild.werte)
        werteDarstellen();
    sitzung.bildInhalt = bild;
}

void Hauptfenster::titelZeigen() {
    const QString titel = "Messwertdarstellung und Regression";
    if (sitzung.projektDatei.empty()) {
        setWindowTitle(titel);
        setWindowModified(false);
        return;
    }
    // Qt puts the mark in place of [*] while the window is modified.
    setWindowTitle(titel + " – " +
                   QFileInfo(QString::fromStdString(sitzung.projektDatei)).fileName() + "[*]");
    setWindowModified(sitzung.projektUngesichert());
}

void Hauptfenster::zuletztAufbauen() {
    QMenu* liste = Zuletzt->menu();
    liste->clear();
    const std::vector<std::string> dateien = sitzung.zuletztGeoeffnet();
    if (dateien.empty()) liste->addAction("(keine)")->setEnabled(false);
    int nummer = 0;
    for (const std::string& d : dateien) {
        const QString datei = QString::fromStdString(d);
        const QFileInfo info(datei);
        QAction* a = liste->addAction(
            QString("&%1 %2 (%3)")
                .arg(++nummer)
                .arg(info.fileName().replace('&', "&&"), info.path().replace('&', "&&")));
        a->setToolTip(datei);
        a->setData(datei);
        connect(a, &QAction::triggered, this,
                [this, datei] { befehl([this, datei] { zuletztOeffnen(datei); }); });
    }
}

void Hauptfenster::zuletztOeffnen(const QString& datei) {
    // A folder or FIFO under the name stays on the list; opening it says why
    // it cannot be read.
    if (gibtEsNicht(datei.toStdString())) {
        rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Zuletzt geöffnet",
                            "Die Datei " + datei +
                                " gibt es nicht mehr; sie wird aus der Liste genommen.");
        sitzung.zuletztVergessen(datei.toStdString());
        return;
    }
    if (!sitzung.aenderungenSichern()) return;
    if (const auto u = sitzung.dateiOeffnen(datei.toStdString())) zeigeUebernahme(*u);
}
