// SPDX-License-Identifier: GPL-3.0-or-later
// The picture for documents: PNG with the raster's pixels, SVG and PDF with
// the same diagram as vectors, the printed page and the clipboard's forms,
// all through the menu "Bild".

#include "bild/bildformate.h"
#include "bildvergleich.h"
#include "fensterfixture.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/einstellungen.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

using bildvergleich::gleicheTinte;
using bildvergleich::poppler;

// Four pairs, one of them twice, fitted with the parabola; plot and curve.
void kurveZeichnen(Fenster& w) {
    w.paare({{"0", "0"}, {"2.5", "5"}, {"10", "20"}, {"7", "9"}, {"2.5", "5"}});
    w.t.ButtonOK->click();
    w.t.yax2bxc1->trigger();
    w.t.ButtonAusgleichskurve->click();
    QVERIFY(w.r.meldungen.empty());
}

QByteArray lies(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// What an SVG file holds: its circles, the paths in the curve's colour with
// the number of their points, and its texts.
struct SvgInhalt {
    int kreise = 0;
    QList<int> kurvenPunkte;
    QStringList texte;
    QString fehler;
};

SvgInhalt svgLesen(const QByteArray& daten) {
    SvgInhalt s;
    QXmlStreamReader xml(daten);
    QString strich; // the stroke colour of the group being read
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = xml.attributes();
        if (xml.name() == u"g") strich = a.value("stroke").toString();
        if (xml.name() == u"circle") ++s.kreise;
        if (xml.name() == u"path" && strich == "#0000ff")
            s.kurvenPunkte << int(a.value("d").count('L')) + 1;
        if (xml.name() == u"text") s.texte << xml.readElementText();
    }
    if (xml.hasError()) s.fehler = xml.errorString();
    return s;
}

QImage svgBild(const QByteArray& daten, QSize groesse) {
    QSvgRenderer svg(daten);
    QImage bild(groesse, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    svg.render(&p);
    return bild;
}

// The report picture's frame: the outermost rows and columns crossed by a
// dark line of more than half the picture.
QRect rahmenVon(const QImage& b) {
    const auto lang = [&](int n, bool zeile) {
        int lauf = 0, laengster = 0;
        for (int i = 0; i < (zeile ? b.width() : b.height()); ++i) {
            lauf = qGray(zeile ? b.pixel(i, n) : b.pixel(n, i)) < 128 ? lauf + 1 : 0;
            laengster = std::max(laengster, lauf);
        }
        return laengster > (zeile ? b.width() : b.height()) / 2;
    };
    QList<int> zeilen, spalten;
    for (int y = 0; y < b.height(); ++y)
        if (lang(y, true)) zeilen << y;
    for (int x = 0; x < b.width(); ++x)
        if (lang(x, false)) spalten << x;
    if (zeilen.size() < 2 || spalten.size() < 2) return {};
    return QRect(QPoint(spalten.front(), zeilen.front()), QPoint(spalten.back(), zeilen.back()));
}

// The pixels in the curve's blue outside the rectangle.
int blauAusserhalb(const QImage& b, const QRect& rahmen) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            n += !rahmen.contains(x, y) &&
                 bildvergleich::tinte(b.pixel(x, y)) == bildvergleich::Tinte::Blau;
    return n;
}

} // namespace

class BildformateTest : public QObject {
    Q_OBJECT
private slots:
    // Each format has its own dialog and remembered folder; a name typed
    // without extension gets the format's; a file that cannot be created is
    // reported and remembers nothing.
    void dialoge_data() {
        QTest::addColumn<QString>("punkt");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("endung");
        QTest::newRow("PNG") << "AlsPngSpeichern"
                             << "PNG Datei exportieren"
                             << "PNG-Dateien (*.png)|*.PNG"
                             << "png";
        QTest::newRow("SVG") << "AlsSvgSpeichern"
                             << "SVG Datei exportieren"
                             << "SVG-Dateien (*.svg)|*.SVG"
                             << "svg";
        QTest::newRow("PDF") << "AlsPdfSpeichern"
                             << "PDF Datei exportieren"
                             << "PDF-Dateien (*.pdf)|*.PDF"
                             << "pdf";
    }
    void dialoge() {
        QFETCH(QString, punkt);
        QFETCH(QString, titel);
        QFETCH(QString, filter);
        QFETCH(QString, endung);
        Fenster w;
        kurveZeichnen(w);
        QAction* befehl = fensterTeil<QAction>(*w.f, qPrintable(punkt));
        w.r.dateien = {w.pfad("bild"), w.pfad("fehlt/bild." + endung)};
        befehl->trigger();
        QCOMPARE(w.r.dateiDialoge[0].titel, titel);
        QCOMPARE(w.r.dateiDialoge[0].filter, filter);
        QCOMPARE(w.r.dateiDialoge[0].standardEndung, endung);
        QVERIFY(w.r.meldungen.empty());
        QVERIFY(lies(w.pfad("bild." + endung)).size() > 1000);
        QCOMPARE(ordnerLesen(w.s->einstellungsDatei, endung.toStdString()),
                 ordnerVon(w.pfad("x").toStdString()));

        w.r.erwarteMeldung("Datei " + w.pfad("fehlt/bild." + endung) +
                           " kann nicht erstellt werden.");
        befehl->trigger();
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(w.r.meldungen[0].text,
                 "Datei " + w.pfad("fehlt/bild." + endung) + " kann nicht erstellt werden.");
        QCOMPARE(ordnerLesen(w.s->einstellungsDatei, endung.toStdString()),
                 ordnerVon(w.pfad("x").toStdString()));
    }

    void pngWieBmp() {
        Fenster w;
        kurveZeichnen(w);
        w.r.dateien = {w.pfad("bild.png"), w.pfad("bild.bmp")};
        w.t.AlsPngSpeichern->trigger();
        w.t.AlsBmpSpeichern->trigger();
        QVERIFY(w.r.meldungen.empty());
        QVERIFY(lies(w.pfad("bild.png")).startsWith("\x89PNG"));
        const QImage png = QImage(w.pfad("bild.png"), "PNG").convertToFormat(QImage::Format_RGB32);
        const QImage bmp = QImage(w.pfad("bild.bmp"), "BMP").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(png.size(), QSize(557, 468));
        QCOMPARE(png, bmp);
        QCOMPARE(png, w.t.Bild->raster().convertToFormat(QImage::Format_RGB32));
    }

    // The SVG is well-formed XML with one circle per point that shows (the
    // pair given twice once), the curve as one path through every column
    // with a dot, the captions and labels as texts, and drawn it agrees
    // with the raster.
    void svg() {
        Fenster w;
        kurveZeichnen(w);
        w.r.dateien = {w.pfad("bild.svg")};
        w.t.AlsSvgSpeichern->trigger();
        QVERIFY(w.r.meldungen.empty());
        const QByteArray daten = lies(w.pfad("bild.svg"));
        const SvgInhalt s = svgLesen(daten);
        QCOMPARE(s.fehler, QString());
        QCOMPARE(s.kreise, 4);
        const auto kurve = w.s->Ausgleichskurve(557, 468);
        QCOMPARE(s.kurvenPunkte, QList<int>{int(kurve.size())});
        QVERIFY(s.texte.contains("x") && s.texte.contains("y"));
        QVERIFY(s.texte.contains("8.8") && s.texte.contains("19.80"));
        gleicheTinte(w.t.Bild->raster(), svgBild(daten, QSize(557, 468)));
    }

    // Captions with control characters (from a file's header, say) and
    // XML's own characters give an SVG that an XML parser reads; the
    // captions show without the control characters.
    void svgMitSteuerzeichen_data() {
        QTest::addColumn<QString>("beschriftung");
        QTest::addColumn<QString>("gezeigt");
        QTest::newRow("Escape") << "\x1b[31mWeg s in m"
                                << "[31mWeg s in m";
        QTest::newRow("NUL, Tabulator, Zeilenumbruch")
            << QString::fromUtf8("F\0\t\nin N", 9) << "Fin N";
        QTest::newRow("C1 und DEL") << QString::fromUtf8("t\u0085 in\x7f s") << "t in s";
        QTest::newRow("XML-Zeichen") << "<a> & \"b\""
                                     << "<a> & \"b\"";
        QTest::newRow("U+FFFE und U+FFFF") << QString::fromUtf8("F\uFFFE in \uFFFFN") << "F in N";
    }
    void svgMitSteuerzeichen() {
        QFETCH(QString, beschriftung);
        QFETCH(QString, gezeigt);
        Fenster w;
        w.z.Diagramm.YBeschriftung = beschriftung.toStdString();
        kurveZeichnen(w);
        w.r.dateien = {w.pfad("bild.svg")};
        w.t.AlsSvgSpeichern->trigger();
        QVERIFY(w.r.meldungen.empty());
        const SvgInhalt s = svgLesen(lies(w.pfad("bild.svg")));
        QCOMPARE(s.fehler, QString());
        QVERIFY2(s.texte.contains(gezeigt), qPrintable(s.texte.join('|')));
    }

    // Whatever reaches the SVG, it stays well-formed XML: characters XML
    // forbids (U+FFFE, U+FFFF, a surrogate encoded on its own, C0 controls)
    // show as U+FFFD.
    void svgOhneVerboteneZeichen() {
        Diagrammbild bild(QSize(200, 100));
        bild.malen(Zeichnung{
            {zeichen::Schrift{SchriftInfo{"DejaVu Sans", 8}}, zeichen::Text{{100, 10},
                                                                            Ausrichtung::MitteOben,
                                                                            "a\xEF\xBF\xBE"
                                                                            "b\xEF\xBF\xBF"
                                                                            "c\xED\xA0\x80"
                                                                            "d\x01"
                                                                            "e\xEF\xBF\xBD",
                                                                            false}}});
        const SvgInhalt s = svgLesen(QByteArray::fromStdString(svgBytes(bild)));
        QCOMPARE(s.fehler, QString());
        QCOMPARE(s.texte,
                 QStringList{QString::fromUtf8("a\uFFFDb\uFFFDc\uFFFD\uFFFD\uFFFDd\uFFFDe\uFFFD")});
    }

    // The PDF is one page of the picture's size with selectable texts, and
    // rendered at the picture's size it agrees with the raster.
    void pdf() {
        Fenster w;
        kurveZeichnen(w);
        w.r.dateien = {w.pfad("bild.pdf")};
        w.t.AlsPdfSpeichern->trigger();
        QVERIFY(w.r.meldungen.empty());
        const QString info = poppler("pdfinfo", {w.pfad("bild.pdf")});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\n")), qPrintable(info));
        // 557 x 468 pixels at 96 dpi are 417.75 x 351 points.
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+41[78](\\.\\d+)? x 351")),
                 qPrintable(info));
        const QString text = poppler("pdftotext", {w.pfad("bild.pdf"), "-"});
        for (const char* t : {"8.8", "19.80", "-2.20"}) QVERIFY2(text.contains(t), t);
        // At 96 dpi a pixel of the page is one of the picture; the page ends
        // on a whole point, a third of a pixel beyond the picture's edge.
        const QImage seite = bildvergleich::pdfSeite(w.pfad("bild.pdf"), 96, w.pfad("seite"));
        QCOMPARE(seite.size(), QSize(558, 468));
        gleicheTinte(w.t.Bild->raster(), seite.copy(0, 0, 557, 468));
    }

    // Printing puts the diagram on the page, scaled to its width, and the
    // equation and report of the fit below it; without a fit for these
    // pairs only the diagram.
    void drucken_data() {
        QTest::addColumn<bool>("mitFit");
        QTest::newRow("nach dem Fit") << true;
        QTest::newRow("nach einer neuen Übernahme") << false;
    }
    void drucken() {
        QFETCH(bool, mitFit);
        Fenster w;
        kurveZeichnen(w);
        if (!mitFit) w.t.ButtonOK->click();
        const QString ziel = w.pfad("druck.pdf");
        w.r.druckDialoge.push_back([&](QPrinter& d) {
            d.setOutputFormat(QPrinter::PdfFormat);
            d.setOutputFileName(ziel);
            d.setPageSize(QPageSize(QPageSize::A4));
            return true;
        });
        w.t.Drucken->trigger();
        QVERIFY(w.r.meldungen.empty());
        const QString info = poppler("pdfinfo", {ziel});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\n")), qPrintable(info));
        QVERIFY2(info.contains("595 x 842"), qPrintable(info)); // A4
        // pdftotext guesses the blanks between glyphs: compare without them.
        const auto ohneLeer = [](QString t) { return t.remove(QRegularExpression("\\s")); };
        const QString text = ohneLeer(poppler("pdftotext", {ziel, "-"}));
        QVERIFY(text.contains("19.80"));
        QCOMPARE(text.contains("QuadratischePolynomregression"), mitFit);
        QCOMPARE(text.contains(ohneLeer(QString::fromStdString(w.s->rechnen(6).gleichung))),
                 mitFit);

        // The diagram across the page's width: its x axis and the curve.
        const QImage seite = bildvergleich::pdfSeite(ziel, 72, w.pfad("seite"));
        int blau = 0, schwarzeZeile = 0;
        for (int y = 0; y < seite.height(); ++y) {
            int schwarz = 0;
            for (int x = 0; x < seite.width(); ++x) {
                const auto t = bildvergleich::tinte(seite.pixel(x, y));
                blau += t == bildvergleich::Tinte::Blau;
                schwarz += t == bildvergleich::Tinte::Schwarz;
            }
            if (schwarz > seite.width() * 3 / 4) schwarzeZeile = y;
        }
        QVERIFY(blau > 300);
        QVERIFY2(schwarzeZeile > 300 && schwarzeZeile < 450,
                 qPrintable(QString::number(schwarzeZeile)));
    }

    void druckenAbgebrochen() {
        Fenster w;
        kurveZeichnen(w);
        w.r.druckDialoge.push_back([](QPrinter&) { return false; });
        w.t.Drucken->trigger();
        QVERIFY(w.r.meldungen.empty());
    }

    void druckerNichtOffen() {
        Fenster w;
        kurveZeichnen(w);
        w.r.druckDialoge.push_back([&](QPrinter& d) {
            d.setOutputFormat(QPrinter::PdfFormat);
            d.setOutputFileName(w.pfad("fehlt/druck.pdf"));
            return true;
        });
        w.r.erwarteMeldung("Drucker kann nicht geöffnet werden.");
        w.t.Drucken->trigger();
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(w.r.meldungen[0].text, QString("Drucker kann nicht geöffnet werden."));
    }

    // A report-style picture of its own size and resolution: every form has
    // its full size, PNG, SVG and PDF state the resolution, and the texts
    // are the labels on the data's range.
    void bericht() {
        Fenster w;
        DiagrammEinstellungen& d = w.z.Diagramm;
        d.Stil = DiagrammStil::Bericht;
        d.Breite = 1114;
        d.Hoehe = 936;
        d.Dpi = 300;
        d.Legende = true;
        // The curve leaves the range at its ends: each form cuts it off at the frame.
        d.YBereich = {true, 120.5, 139.5};
        w.paare({{"1000", "120"},
                 {"1004", "125"},
                 {"1010", "131.5"},
                 {"1014", "134"},
                 {"1020", "140"}});
        w.t.ButtonOK->click();
        w.t.yaxb1->trigger();
        w.t.ButtonAusgleichskurve->click();
        const QImage raster = w.t.Bild->raster().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(raster.size(), QSize(1114, 936));
        w.r.dateien = {w.pfad("b.png"), w.pfad("b.bmp"), w.pfad("b.svg"), w.pfad("b.pdf")};
        w.t.AlsPngSpeichern->trigger();
        w.t.AlsBmpSpeichern->trigger();
        w.t.AlsSvgSpeichern->trigger();
        w.t.AlsPdfSpeichern->trigger();
        w.t.InZwischenablageKopieren->trigger();
        QVERIFY(w.r.meldungen.empty());

        const QImage png(w.pfad("b.png"), "PNG");
        QCOMPARE(png.convertToFormat(QImage::Format_RGB32), raster);
        QCOMPARE(png.dotsPerMeterX(), 11811); // 300 dpi
        QCOMPARE(png.dotsPerMeterY(), 11811);
        QCOMPARE(QImage(w.pfad("b.bmp"), "BMP").convertToFormat(QImage::Format_RGB32), raster);
        const QMimeData* ablage = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(qvariant_cast<QImage>(ablage->imageData()).convertToFormat(QImage::Format_RGB32),
                 raster);
        // The printed page: the report picture's texts.
        const QString druck = w.pfad("druck.pdf");
        w.r.druckDialoge.push_back([&](QPrinter& drucker) {
            drucker.setOutputFormat(QPrinter::PdfFormat);
            drucker.setOutputFileName(druck);
            return true;
        });
        w.t.Drucken->trigger();
        const QString gedruckt = poppler("pdftotext", {druck, "-"});
        for (const char* t : {"Messwerte", "1000", "1020", "Lineare Regression"})
            QVERIFY2(gedruckt.contains(t), qPrintable(gedruckt));

        const QByteArray svg = lies(w.pfad("b.svg"));
        const SvgInhalt s = svgLesen(svg);
        QCOMPARE(s.fehler, QString());
        for (const char* t : {"1000", "1020", "x", "y", "Messwerte"})
            QVERIFY2(s.texte.contains(t), qPrintable(t + (": " + s.texte.join('|'))));
        // Labels within the typed range of y.
        for (const char* t : {"12[2-9].*", "13\\d.*"}) // whole texts
            QVERIFY2(s.texte.indexOf(QRegularExpression(t)) >= 0, qPrintable(s.texte.join('|')));
        QVERIFY2(!s.texte.contains("0"), qPrintable(s.texte.join('|')));
        // 1114 pixels at 300 dpi are 94.32 mm.
        QVERIFY2(svg.contains("width=\"94.3"), svg.left(400).constData());
        QVERIFY(svg.contains("viewBox=\"0 0 1114 936\""));
        const QRect rahmen = rahmenVon(raster);
        QVERIFY(rahmen.width() > 500 && rahmen.height() > 400);
        QCOMPARE(blauAusserhalb(raster, rahmen), 0);
        const QImage svgGemalt = svgBild(svg, raster.size());
        QCOMPARE(rahmenVon(svgGemalt), rahmen);
        QCOMPARE(blauAusserhalb(svgGemalt, rahmen), 0);

        // 1114 x 936 pixels at 300 dpi are 267.36 x 224.64 points: the page
        // takes the whole points that hold them.
        const QString info = poppler("pdfinfo", {w.pfad("b.pdf")});
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+268 x 225 pts")),
                 qPrintable(info));
        const QString text = poppler("pdftotext", {w.pfad("b.pdf"), "-"});
        for (const char* t : {"1000", "1020", "Messwerte"}) QVERIFY2(text.contains(t), t);
        const QImage seite = bildvergleich::pdfSeite(w.pfad("b.pdf"), 300, w.pfad("seite"));
        QCOMPARE(rahmenVon(seite.copy(0, 0, 1114, 936)), rahmen);
        QCOMPARE(blauAusserhalb(seite, rahmen), 0);
    }

    // An export after another fit shows that fit's curve, the one whose
    // equation the window shows: the picture is drawn anew first. Where the
    // curve shown is the current fit's, or no curve is shown, the picture
    // is exported as plot and curve left it, even after settings changed.
    void aktuelleKurve_data() {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("endung"); // empty: the clipboard
        QTest::addColumn<bool>("vorherKurve");
        QTest::addColumn<bool>("neuerFit");
        QTest::newRow("PNG nach neuem Fit") << "AlsPngSpeichern"
                                            << "png" << true << true;
        QTest::newRow("BMP nach neuem Fit") << "AlsBmpSpeichern"
                                            << "bmp" << true << true;
        QTest::newRow("Zwischenablage nach neuem Fit") << "InZwischenablageKopieren"
                                                       << "" << true << true;
        QTest::newRow("PNG, Kurve des Fits") << "AlsPngSpeichern"
                                             << "png" << true << false;
        QTest::newRow("PNG, nur Werte") << "AlsPngSpeichern"
                                        << "png" << false << true;
    }
    void aktuelleKurve() {
        QFETCH(QString, befehl);
        QFETCH(QString, endung);
        QFETCH(bool, vorherKurve);
        QFETCH(bool, neuerFit);
        Fenster w;
        w.paare({{"1", "2"}, {"2", "3.5"}, {"4", "9"}, {"8", "30"}});
        w.t.ButtonOK->click();
        w.t.yaxb1->trigger();
        if (vorherKurve)
            w.t.ButtonAusgleichskurve->click();
        else
            w.t.ButtonWerte->click();
        const QImage gezeigt = w.t.Bild->raster().convertToFormat(QImage::Format_RGB32);
        // Not drawn anew where nothing asks for it: settings wait for the next plot.
        w.z.Diagramm.FarbeDP = rgb(255, 0, 0);
        if (neuerFit) w.t.yaxb2->trigger(); // y = a x^b

        const QString pfad = w.pfad("bild." + endung);
        if (!endung.isEmpty()) w.r.dateien = {pfad};
        fensterTeil<QAction>(*w.f, qPrintable(befehl))->trigger();
        QVERIFY(w.r.meldungen.empty());
        const QImage bild =
            (endung.isEmpty()
                 ? qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData())
                 : QImage(pfad))
                .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(bild.size(), QSize(557, 468));
        // The window shows what was exported.
        QVERIFY(w.t.Bild->raster().convertToFormat(QImage::Format_RGB32) == bild);
        if (vorherKurve && neuerFit) {
            QVERIFY(bild != gezeigt);
            // The power law's curve, as the window draws it.
            w.t.ButtonAusgleichskurve->click();
            QVERIFY(w.t.Bild->raster().convertToFormat(QImage::Format_RGB32) == bild);
        } else {
            QVERIFY(bild == gezeigt);
        }
    }

    // The clipboard holds the bitmap as before, and PNG and SVG of the same
    // picture; no text.
    void zwischenablage() {
        Fenster w;
        kurveZeichnen(w);
        QGuiApplication::clipboard()->setText("alt");
        w.t.InZwischenablageKopieren->trigger();
        QVERIFY(w.r.meldungen.empty());
        const QMimeData* d = QGuiApplication::clipboard()->mimeData();
        QVERIFY(d);
        const QImage raster = w.t.Bild->raster().convertToFormat(QImage::Format_RGB32);
        QVERIFY(d->hasImage());
        QCOMPARE(qvariant_cast<QImage>(d->imageData()).convertToFormat(QImage::Format_RGB32),
                 raster);
        QVERIFY(!d->hasText());
        QVERIFY(d->hasFormat("image/png") && d->hasFormat("image/svg+xml"));
        QCOMPARE(
            QImage::fromData(d->data("image/png"), "PNG").convertToFormat(QImage::Format_RGB32),
            raster);
        const SvgInhalt s = svgLesen(d->data("image/svg+xml"));
        QCOMPARE(s.fehler, QString());
        QCOMPARE(s.kreise, 4);
    }
};

QTEST_MAIN(BildformateTest)
#include "bildformate_test.moc"
