// SPDX-License-Identifier: GPL-3.0-or-later
#include "bild/berichtsmaler.h"
#include "bild/malflaeche.h"
#include "bild/schrift.h"
#include "bild/vektorbild.h"
#include "fenster/diagramm/bildflaeche.h"
#include "fenster/diagramm/diagrammdialog.h"
#include "fensterfixture.h"
#include "kern/basis/zahltexte.h"
#include "kern/dateien/diagrammeinstellungen.h"
#include "kern/dateien/einstellungen.h"
#include "kern/regression/unsicherheitsfit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>
#include <random>

namespace {

const QRgb schwarz = qRgb(0, 0, 0), weiss = qRgb(255, 255, 255), gruen = qRgb(0, 128, 0),
           blau = qRgb(0, 0, 255);

// The worked example: (0, 0) and (10, 20) taken over and plotted.
void beispielPlotten(Fenster& w) {
    w.paare({{"0", "0"}, {"10", "20"}});
    w.t.ButtonOK->click();
    w.t.ButtonWerte->click();
}

QColor feldFarbe(QPlainTextEdit* feld) {
    return feld->palette().color(QPalette::Base);
}

// GPS altitudes of 120 to 140 m over 10 s, taken over.
void hoehenUebernehmen(Fenster& w) {
    w.paare({{"0", "120"},
             {"1", "123.5"},
             {"2", "125"},
             {"4", "129"},
             {"5", "131.5"},
             {"7", "134"},
             {"8", "137"},
             {"10", "140"}});
    w.t.ButtonOK->click();
}

bool dunkel(QRgb p) {
    return qGray(p) < 128;
}

// The longest run of dark pixels in a row or a column.
int laengsterLauf(const QImage& b, int nummer, bool zeile) {
    int laengster = 0, lauf = 0;
    const int n = zeile ? b.width() : b.height();
    for (int i = 0; i < n; ++i) {
        lauf = dunkel(zeile ? b.pixel(i, nummer) : b.pixel(nummer, i)) ? lauf + 1 : 0;
        laengster = std::max(laengster, lauf);
    }
    return laengster;
}

// The rows (or columns) crossed by a dark line at least `anteil` of the
// picture long.
QList<int> linien(const QImage& b, bool zeilen, double anteil) {
    QList<int> gefunden;
    const int n = zeilen ? b.height() : b.width(), laenge = zeilen ? b.width() : b.height();
    for (int i = 0; i < n; ++i)
        if (laengsterLauf(b, i, zeilen) >= anteil * laenge) gefunden << i;
    return gefunden;
}

// Whether the ring of `breite` pixels along the picture's edges is white:
// nothing was cut off there.
bool randFrei(const QImage& b, int breite) {
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const bool rand =
                x < breite || y < breite || x >= b.width() - breite || y >= b.height() - breite;
            if (rand && b.pixel(x, y) != qRgb(255, 255, 255)) return false;
        }
    return true;
}

} // namespace

class DiagrammTest : public QObject {
    Q_OBJECT
private slots:
    void beispielPixel() {
        Fenster w;
        beispielPlotten(w);
        QVERIFY(w.r.meldungen.empty());
        const QImage& b = w.t.Bild->raster();
        QCOMPARE(b.size(), QSize(557, 468));
        auto px = [&](int x, int y) { return b.pixel(x, y); };

        // The circle of (10, 20) at (547, 10): outline in the point colour, white inside.
        for (int x = 545; x <= 548; ++x) QCOMPARE(px(x, 7), gruen);
        for (int y = 8; y <= 11; ++y) QCOMPARE(px(544, y), gruen);
        for (int y = 8; y <= 11; ++y) QCOMPARE(px(549, y), gruen);
        for (int x = 545; x <= 548; ++x) QCOMPARE(px(x, 12), gruen);
        QCOMPARE(px(546, 9), weiss);
        QCOMPARE(px(544, 7), weiss); // the corner is outside the circle
        QCOMPARE(px(550, 10), weiss);

        // The x axis along row 417 and the y axis along column 59.
        for (int x = 60; x < 547; ++x) QCOMPARE(px(x, 417), schwarz);
        for (int y = 16; y < 437; ++y) QCOMPARE(px(59, y), schwarz);
        // Arrowheads: the y axis' points up from row 15 to 5, the x axis' to the right edge.
        QCOMPARE(px(59, 5), schwarz);
        QCOMPARE(px(55, 14), schwarz);
        QCOMPARE(px(63, 14), schwarz);
        QCOMPARE(px(59, 4), weiss);
        QCOMPARE(px(550, 417), schwarz);
        QCOMPARE(px(548, 414), schwarz);
        QCOMPARE(px(548, 420), schwarz);

        // Ticks: x ticks hang 10 rows below the axis, y ticks reach 10 columns to its left.
        for (int c : {113, 166, 220, 274, 327, 381, 435, 488, 542}) {
            for (int y = 417; y < 427; ++y) QCOMPARE(px(c, y), schwarz);
            QCOMPARE(px(c, 427), weiss);
        }
        for (int r : {14, 59, 104, 148, 193, 238, 283, 328, 372, 462}) {
            for (int x = 50; x <= 59; ++x) QCOMPARE(px(x, r), schwarz);
            QCOMPARE(px(49, r), weiss);
        }
        QCOMPARE(px(200, 300), weiss);
        QVERIFY(qFuzzyCompare(w.z.Diagramm.XSkal, 1.1));
        QVERIFY(qFuzzyCompare(w.z.Diagramm.YSkal, 2.2));
        QVERIFY(w.t.MenueBild->menuAction()->isEnabled());
        QVERIFY(w.t.ButtonImageClear->isEnabled());

        w.t.ButtonImageClear->click();
        QCOMPARE(w.t.Bild->raster().pixel(59, 200), weiss);
        QCOMPARE(w.z.Rahmen.XMin, -1.0); // the frame stays
    }

    // Error bars in the point colour: Δy = 2.2 and Δx = 1.1 at (5, 10), whose
    // circle is at (303, 214); 48.82 pixels per x, 20.36 per y. The circle
    // covers the bars' middle; the caps reach 3 pixels to each side.
    void fehlerbalken() {
        Fenster w;
        w.paare({{"0", "0"}, {"5", "10"}, {"10", "20"}});
        w.t.ButtonOK->click();
        w.z.MessWerte.DY = {NAN, 2.2, NAN};
        w.z.MessWerte.DX = {NAN, 1.1, NAN};
        w.t.ButtonWerte->click();
        QVERIFY(w.r.meldungen.empty());
        const QImage& b = w.t.Bild->raster();
        auto px = [&](int x, int y) { return b.pixel(x, y); };
        QCOMPARE(px(303, 211), gruen); // the circle
        QCOMPARE(px(303, 214), weiss);
        // Vertical from 12.2 (row 169) to 7.8 (row 258).
        for (int y : {169, 190, 208, 220, 240, 258}) QCOMPARE(px(303, y), gruen);
        QCOMPARE(px(303, 168), weiss);
        QCOMPARE(px(303, 259), weiss);
        for (int y : {169, 258}) {
            for (int x = 300; x <= 306; ++x) QCOMPARE(px(x, y), gruen);
            QCOMPARE(px(299, y), weiss);
            QCOMPARE(px(307, y), weiss);
        }
        // Horizontal from 3.9 (column 249) to 6.1 (column 357).
        for (int x : {249, 270, 297, 309, 330, 357}) QCOMPARE(px(x, 214), gruen);
        QCOMPARE(px(248, 214), weiss);
        QCOMPARE(px(358, 214), weiss);
        for (int x : {249, 357}) {
            for (int y = 211; y <= 217; ++y) QCOMPARE(px(x, y), gruen);
            QCOMPARE(px(x, 210), weiss);
            QCOMPARE(px(x, 218), weiss);
        }
        // The other pairs have none.
        QCOMPARE(px(547, 20), weiss);
        QCOMPARE(px(537, 10), weiss);
    }

    // All x negative: the y axis, its arrowhead and labels stay inside.
    void alleNegativ() {
        Fenster w;
        w.paare({{"-3", "-1"}, {"-1", "-2"}});
        w.t.ButtonOK->click();
        w.t.ButtonWerte->click();
        QVERIFY(w.r.meldungen.empty());
        const QImage& b = w.t.Bild->raster();
        const int x0 = 10 + qRound((0 + 3.0) * 537 / 3.3);
        const int y0 = 10 + qRound(0.2 * 448 / 2.2);
        QCOMPARE(b.pixel(x0, 200), schwarz);
        QCOMPARE(b.pixel(x0, 6), schwarz); // arrowhead
        QCOMPARE(b.pixel(300, y0), schwarz);
    }

    void kurve() {
        Fenster w;
        beispielPlotten(w);
        w.t.yaxb1->trigger();
        w.t.ButtonAusgleichskurve->click();
        QVERIFY(w.r.meldungen.empty());
        const QImage& b = w.t.Bild->raster();
        // Column c carries the dot of x = c / XFaktor + XMin in columns c + 9 and c + 10.
        for (auto [c, r] : {std::pair{100, 375}, std::pair{300, 208}, std::pair{0, 458}}) {
            QCOMPARE(b.pixel(c + 9, r - 1), blau);
            QCOMPARE(b.pixel(c + 10, r - 1), blau);
            QCOMPARE(b.pixel(c + 9, r), blau);
            QCOMPARE(b.pixel(c + 10, r), blau);
        }
        // Pressing again gives the same picture.
        const QImage vorher = b.copy();
        w.t.ButtonAusgleichskurve->click();
        QCOMPARE(w.t.Bild->raster(), vorher);
    }

    // The stamped circle has the painter's own pixels, also at the edges.
    void kreisWieMaler() {
        std::mt19937 zufall(5);
        std::uniform_int_distribution<int> ort(-5, 25);
        for (int i = 0; i < 300; ++i) {
            QImage a(20, 20, QImage::Format_RGB32), b(20, 20, QImage::Format_RGB32);
            a.fill(Qt::gray);
            b.fill(Qt::gray);
            const int x = ort(zufall), y = ort(zufall);
            Malflaeche(a).kreis(x, y, QColor(0, 128, 0));
            QPainter p(&b);
            p.setPen(QColor(0, 128, 0));
            p.setBrush(Qt::white);
            p.drawEllipse(QRect(x - 3, y - 3, 5, 5));
            p.end();
            QCOMPARE(a, b);
        }
    }

    // Many circles at once give the pixels of drawing each one in order.
    void kreiseWieNacheinander() {
        std::mt19937 zufall(8);
        std::uniform_int_distribution<int> ort(-6, 45);
        for (int runde = 0; runde < 50; ++runde) {
            std::vector<std::pair<long long, long long>> mitten(400);
            for (auto& m : mitten) m = {ort(zufall), ort(zufall) / 2};
            QImage a(40, 20, QImage::Format_RGB32), b(40, 20, QImage::Format_RGB32);
            a.fill(Qt::white);
            b.fill(Qt::white);
            Malflaeche ma(a), mb(b);
            // A later circle's white fill covers an earlier one's outline.
            ma.kreise(
                mitten.size(), [&](size_t i) { return mitten[i]; }, QColor(0, 128, 0));
            for (const auto& [x, y] : mitten) mb.kreis(x, y, QColor(0, 128, 0));
            QCOMPARE(a, b);
        }
    }

    void textBoxen() {
        QImage bild(200, 100, QImage::Format_RGB32);
        bild.fill(Qt::white);
        Malflaeche m(bild);
        const QFont schrift("DejaVu Sans", 8);
        const QFontMetrics fm(schrift, &bild);
        const QRect rechtsOben =
            m.text({150, 20}, Ausrichtung::RechtsOben, "Achse", schrift, Qt::black);
        QCOMPARE(rechtsOben.right() + 1, 150);
        QCOMPARE(rechtsOben.top(), 20);
        QCOMPARE(rechtsOben.height(), fm.height());
        const QRect mitte = m.textBox({100, 50}, Ausrichtung::MitteOben, "12.5", schrift);
        QVERIFY(qAbs(mitte.center().x() - 100) <= 1);
        const QRect grund = m.textBox({80, 70}, Ausrichtung::RechtsGrundlinie, "1.00", schrift);
        QCOMPARE(grund.top(), 70 - fm.ascent());
        // The glyphs lie inside their box and nothing outside it is touched.
        int innen = 0, aussen = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (bild.pixel(x, y) != weiss) (rechtsOben.contains(x, y) ? innen : aussen)++;
        QVERIFY(innen > 0);
        QCOMPARE(aussen, 0);
        QVERIFY(m.text({10, 10}, Ausrichtung::RechtsOben, "", schrift, Qt::black).isNull());
    }

    void einstellungenErsteAnzeige() {
        Fenster w;
        w.r.dialogSkripte.push_back([&](QDialog&) {
            Diagrammdialog& d = w.p->diagrammdialog;
            QCOMPARE(d.windowTitle(), QString("Diagrammeinstellungen"));
            QCOMPARE(d.EditXBeschriftung->text(), QString("x"));
            QCOMPARE(d.EditYBeschriftung->text(), QString("y"));
            QCOMPARE(d.EditxSkal->text(), QString("1"));
            QCOMPARE(d.EditySkal->text(), QString("1"));
            QCOMPARE(d.EditSchriftart->text(),
                     QString::fromStdString(w.z.Diagramm.Schrift.name) + " 8");
            QCOMPARE(feldFarbe(d.FeldFarbeDatenpunkte), QColor(0, 128, 0));
            QCOMPARE(feldFarbe(d.FeldFarbeKurve), QColor(0, 0, 255));
            QVERIFY(d.CheckBoxSkal->isChecked());
            d.ButtonAbbrechen->click();
        });
        w.t.DiagrammEinstellen->trigger();
        QVERIFY(w.r.unerwartet.isEmpty());
    }

    // A caption holds no control characters: a pasted escape sequence, tab
    // or line break is dropped when the settings are confirmed.
    void beschriftungOhneSteuerzeichen() {
        Fenster w;
        w.r.dialogSkripte.push_back([&](QDialog&) {
            Diagrammdialog& d = w.p->diagrammdialog;
            d.EditXBeschriftung->setText(QString::fromUtf8("\x1b[31mWeg\ts in m\x7f"));
            d.EditYBeschriftung->setText(QString::fromUtf8("Kraft\u0085 F\x01 in\uFFFE N\uFFFF"));
            d.ButtonOK->click();
        });
        w.t.DiagrammEinstellen->trigger();
        QCOMPARE(w.z.Diagramm.XBeschriftung, std::string("[31mWegs in m"));
        QCOMPARE(w.z.Diagramm.YBeschriftung, std::string("Kraft F in N"));
    }

    void ungueltigerSchritt() {
        Fenster w;
        w.r.erwarteMeldung("Sie haben als Zahl ein ungültiges Zeichen eingegeben!");
        w.r.erwarteMeldung("Sie haben als Zahl ein ungültiges Zeichen eingegeben!");
        w.r.dialogSkripte.push_back([&](QDialog& dialog) {
            Diagrammdialog& d = w.p->diagrammdialog;
            d.CheckBoxSkal->setChecked(false);
            d.EditXBeschriftung->setText("Zeit");
            d.EditxSkal->setText("2");
            d.EditySkal->setText("abc");
            d.ButtonOK->click();
            QCOMPARE(w.r.meldungen.size(), size_t(1));
            QCOMPARE(w.r.meldungen[0].titel, QString("Ungültiges Zeichen"));
            QCOMPARE(w.r.meldungen[0].text,
                     QString("Sie haben als Zahl ein ungültiges Zeichen eingegeben! \r\n"
                             "Korrigieren Sie den Fehler!"));
            QCOMPARE(w.z.Diagramm.XSkal, 2.0);
            QCOMPARE(w.z.Diagramm.YSkal, 1.0);
            QCOMPARE(w.z.Diagramm.XBeschriftung, std::string("Zeit"));
            QVERIFY(dialog.isVisible());
            d.EditySkal->clear(); // an empty step is no number either
            d.ButtonOK->click();
            QCOMPARE(w.r.meldungen.size(), size_t(2));
            d.CheckBoxSkal->setChecked(true);
            d.ButtonOK->click();
            QVERIFY(!dialog.isVisible());
        });
        w.t.DiagrammEinstellen->trigger();
        QVERIFY(w.r.unerwartet.isEmpty());
    }

    void automatischerSchrittImFeld() {
        Fenster w;
        w.paare({{"-0.1", "1"}, {"0.5", "2"}});
        w.t.ButtonOK->click();
        w.t.ButtonWerte->click();
        w.r.dialogSkripte.push_back([&](QDialog&) {
            QCOMPARE(w.p->diagrammdialog.EditxSkal->text(), QString("0.06"));
            w.p->diagrammdialog.ButtonOK->click();
        });
        w.t.DiagrammEinstellen->trigger();
        QCOMPARE(w.z.Diagramm.XSkal, 0.06);
    }

    // A caption wider than the room beside its axis is moved just enough
    // to start at the picture's left edge ("Kraft F in N" showed as "raft F
    // in N"); one wider than the picture starts there too instead of losing
    // its start. Without ticks (negative steps) nothing covers the captions:
    // they show exactly as the text drawn alone with its box at column 0.
    void beschriftungImBild_data() {
        QTest::addColumn<QString>("xText");
        QTest::addColumn<QString>("yText");
        QTest::addColumn<bool>("yAchse"); // check the y caption, else the x caption
        QTest::newRow("y-Beschriftung breiter als der Platz links") << "Weg s in m"
                                                                    << "Kraft F in N" << true;
        QTest::newRow("x-Beschriftung breiter als das Bild")
            << QString("Auslenkung der Feder aus der Ruhelage in Metern ").repeated(3) << "y"
            << false;
    }
    void beschriftungImBild() {
        QFETCH(QString, xText);
        QFETCH(QString, yText);
        QFETCH(bool, yAchse);
        Fenster w;
        w.z.Diagramm.XBeschriftung = xText.toStdString();
        w.z.Diagramm.YBeschriftung = yText.toStdString();
        w.z.Diagramm.SkalAutomatisch = false;
        w.z.Diagramm.XSkal = w.z.Diagramm.YSkal = -1;
        w.paare({{"1", "1"}, {"10", "20"}});
        w.t.ButtonOK->click();
        w.t.ButtonWerte->click();
        QVERIFY(w.r.meldungen.empty());
        const QImage& b = w.t.Bild->raster();
        const QString text = yAchse ? yText : xText;
        const int oben = yAchse ? 5 : int(w.s->WertePlotten(557, 468).y0) + 5;

        QImage allein(b.size(), b.format());
        allein.fill(Qt::white);
        Malflaeche m(allein);
        const QFont schrift = rasterSchrift(w.z.Diagramm.Schrift);
        const QRect box = m.textBox({0, oben}, Ausrichtung::RechtsOben, text, schrift);
        const QRect ziel = m.text({-box.left(), oben}, Ausrichtung::RechtsOben, text, schrift,
                                  alsQColor(w.z.Diagramm.Schrift.farbe))
                               .intersected(allein.rect());
        QCOMPARE(ziel.left(), 0);
        QCOMPARE(b.copy(ziel), allein.copy(ziel));
    }

    // The style section shows the settings, gives the report settings only
    // in the report style, and takes them on OK; they are kept in the
    // settings file and shown again.
    void stilImDialog() {
        Fenster w;
        w.r.dialogSkripte.push_back([&](QDialog&) {
            Diagrammdialog& d = w.p->diagrammdialog;
            QVERIFY(d.RadioKlassisch->isChecked());
            QVERIFY(!d.CheckBoxGitter->isEnabled() && !d.SpinBreite->isEnabled());
            QVERIFY(d.SpinDpi->isEnabled());
            QCOMPARE(d.SpinBreite->value(), 557);
            QCOMPARE(d.SpinHoehe->value(), 468);
            QCOMPARE(d.SpinDpi->value(), 96);
            QCOMPARE(d.ComboSymbol->currentText(), QString("Kreis"));
            QCOMPARE(d.EditXVon->text(), QString());
            d.RadioBericht->setChecked(true);
            QVERIFY(d.CheckBoxGitter->isEnabled() && d.SpinBreite->isEnabled());
            QVERIFY(!d.ComboLegende->isEnabled());
            d.CheckBoxLegende->setChecked(true);
            QVERIFY(d.ComboLegende->isEnabled());
            d.ComboLegende->setCurrentText("unten rechts");
            d.CheckBoxNullpunkt->setChecked(true);
            d.EditXVon->setText("1000");
            d.EditXBis->setText("1020,5");
            d.CheckBoxDezimalkomma->setChecked(true);
            d.EditTitel->setText("Fallversuch");
            d.CheckBoxGitter->setChecked(true);
            d.ComboSymbol->setCurrentText("Dreieck");
            d.SpinSymbolGroesse->setValue(8.5);
            d.SpinKurvenBreite->setValue(2.25);
            d.CheckBoxBand->setChecked(true);
            d.SpinBreite->setValue(1200);
            d.SpinHoehe->setValue(900);
            d.SpinDpi->setValue(300);
            d.ButtonOK->click();
        });
        w.t.DiagrammEinstellen->trigger();
        DiagrammEinstellungen erwartet;
        erwartet.Stil = DiagrammStil::Bericht;
        erwartet.NullpunktEinschliessen = erwartet.Dezimalkomma = erwartet.Gitter = true;
        erwartet.Legende = erwartet.Band = true;
        erwartet.LegendenPosition = LegendenOrt::UntenRechts;
        erwartet.XBereich = {true, 1000, 1020.5};
        erwartet.Titel = "Fallversuch";
        erwartet.Symbol = Symbolart::Dreieck;
        erwartet.SymbolGroesse = 8.5;
        erwartet.KurvenBreite = 2.25;
        erwartet.Breite = 1200;
        erwartet.Hoehe = 900;
        erwartet.Dpi = 300;
        const std::string gemerkt = iniMitDiagramm("", erwartet);
        QCOMPARE(iniMitDiagramm("", w.z.Diagramm), gemerkt);
        QCOMPARE(w.z.Diagramm.Titel, std::string("Fallversuch"));
        QCOMPARE(einstellungenLesen(w.s->einstellungsDatei), gemerkt);

        // A new start reads them; the dialog shows them.
        Fenster neu;
        neu.s->einstellungsDatei = w.s->einstellungsDatei;
        neu.s->diagrammEinstellungenLesen();
        QCOMPARE(iniMitDiagramm("", neu.z.Diagramm), gemerkt);
        neu.r.dialogSkripte.push_back([&](QDialog&) {
            Diagrammdialog& d = neu.p->diagrammdialog;
            QVERIFY(d.RadioBericht->isChecked());
            QCOMPARE(d.EditXVon->text(), QString("1000"));
            QCOMPARE(d.EditXBis->text(), QString("1020.5"));
            QCOMPARE(d.EditYVon->text(), QString());
            QVERIFY(d.EditTitel->text().isEmpty()); // the title stays with the work
            QCOMPARE(d.ComboLegende->currentText(), QString("unten rechts"));
            QCOMPARE(d.ComboSymbol->currentText(), QString("Dreieck"));
            QCOMPARE(d.SpinSymbolGroesse->value(), 8.5);
            QCOMPARE(d.SpinHoehe->value(), 900);
            QVERIFY(d.CheckBoxBand->isChecked() && d.CheckBoxDezimalkomma->isChecked());
            // Cancelled, nothing changes, in the state or the file.
            d.RadioKlassisch->setChecked(true);
            d.SpinDpi->setValue(600);
            d.ButtonAbbrechen->click();
        });
        neu.t.DiagrammEinstellen->trigger();
        QCOMPARE(iniMitDiagramm("", neu.z.Diagramm), gemerkt);
        QCOMPARE(einstellungenLesen(neu.s->einstellungsDatei), gemerkt);
    }

    // A new resolution keeps the picture's physical size: the pixels follow
    // it from the size the dialog showed, unless the user sets a size.
    void aufloesungBehaeltGroesse_data() {
        QTest::addColumn<QList<int>>("schritte"); // dpi, or -1 then width and height
        QTest::addColumn<QSize>("groesse");
        QTest::addColumn<int>("dpi");
        QTest::newRow("96 auf 300") << QList<int>{300} << QSize(1741, 1463) << 300;
        // From the size shown, not from each step's rounded one (1740 x 1462).
        QTest::newRow("in Schritten") << QList<int>{150, 300} << QSize(1741, 1463) << 300;
        QTest::newRow("hin und zurück") << QList<int>{300, 96} << QSize(557, 468) << 96;
        QTest::newRow("72 dpi") << QList<int>{72} << QSize(418, 351) << 72;
        QTest::newRow("Größe, dann Auflösung")
            << QList<int>{-1, 800, 600, 300} << QSize(800, 600) << 300;
        QTest::newRow("Auflösung, dann Größe")
            << QList<int>{300, -1, 1000, 800} << QSize(1000, 800) << 300;
    }
    void aufloesungBehaeltGroesse() {
        QFETCH(QList<int>, schritte);
        QFETCH(QSize, groesse);
        QFETCH(int, dpi);
        Fenster w;
        w.r.dialogSkripte.push_back([&](QDialog&) {
            Diagrammdialog& d = w.p->diagrammdialog;
            d.RadioBericht->setChecked(true);
            for (qsizetype i = 0; i < schritte.size(); ++i) {
                if (schritte[i] >= 0) {
                    d.SpinDpi->setValue(schritte[i]);
                    continue;
                }
                d.SpinBreite->setValue(schritte[++i]);
                d.SpinHoehe->setValue(schritte[++i]);
            }
            QCOMPARE(QSize(d.SpinBreite->value(), d.SpinHoehe->value()), groesse);
            d.ButtonOK->click();
        });
        w.t.DiagrammEinstellen->trigger();
        QCOMPARE(QSize(w.z.Diagramm.Breite, w.z.Diagramm.Hoehe), groesse);
        QCOMPARE(w.z.Diagramm.Dpi, dpi);
        w.paare({{"1", "1"}, {"10", "20"}});
        w.t.ButtonOK->click();
        w.t.ButtonWerte->click();
        QVERIFY(w.r.meldungen.empty());
        QCOMPARE(w.t.Bild->raster().size(), groesse);
    }

    // A bad range is named with its axis; the dialog stays open and none of
    // the style's settings is taken until it is put right.
    void ungueltigerBereich_data() {
        QTest::addColumn<QString>("xVon");
        QTest::addColumn<QString>("yBis");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("verkehrt")
            << "20"
            << ""
            << "Bereich der x-Achse: Der Anfang muss kleiner als das Ende sein.";
        QTest::newRow("keine Zahl") << "1e400"
                                    << ""
                                    << "Bereich der x-Achse: \"1e400\" ist zu groß";
        QTest::newRow("nur ein Ende") << ""
                                      << "5"
                                      << "Bereich der y-Achse: Geben Sie Anfang und Ende an, oder "
                                         "lassen Sie beide leer für den Bereich der Daten.";
    }
    void ungueltigerBereich() {
        QFETCH(QString, xVon);
        QFETCH(QString, yBis);
        QFETCH(QString, meldung);
        Fenster w;
        w.r.erwarteMeldung(meldung);
        w.r.dialogSkripte.push_back([&](QDialog& dialog) {
            Diagrammdialog& d = w.p->diagrammdialog;
            d.RadioBericht->setChecked(true);
            d.EditXVon->setText(xVon);
            d.EditXBis->setText(xVon.isEmpty() ? "" : "10");
            d.EditYBis->setText(yBis);
            d.ButtonOK->click();
            QCOMPARE(w.r.meldungen.size(), size_t(1));
            QCOMPARE(w.r.meldungen[0].titel, QString("Ungültiger Bereich"));
            QCOMPARE(w.r.meldungen[0].text, meldung);
            QVERIFY(dialog.isVisible());
            QCOMPARE(w.z.Diagramm.Stil, DiagrammStil::Klassisch);
            for (QLineEdit* feld : {d.EditXVon, d.EditXBis, d.EditYBis}) feld->clear();
            d.ButtonOK->click();
            QVERIFY(!dialog.isVisible());
        });
        w.t.DiagrammEinstellen->trigger();
        QCOMPARE(w.z.Diagramm.Stil, DiagrammStil::Bericht);
        QVERIFY(!w.z.Diagramm.XBereich.fest && !w.z.Diagramm.YBereich.fest);
    }

    // The report-style picture of GPS altitudes: a frame, nothing at the
    // picture's edges, the picture of the size set, shown scaled in the
    // control of the classic size. The classic picture after it is as ever.
    void berichtBild() {
        Fenster w;
        w.z.Diagramm.Stil = DiagrammStil::Bericht;
        w.z.Diagramm.Breite = 1114;
        w.z.Diagramm.Hoehe = 936;
        hoehenUebernehmen(w);
        w.t.yaxb1->trigger();
        w.t.ButtonAusgleichskurve->click();
        QVERIFY(w.r.meldungen.empty());
        const QImage b = w.t.Bild->raster().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(b.size(), QSize(1114, 936));
        QCOMPARE(w.t.Bild->size(), QSize(557, 468));
        QVERIFY(w.z.Rahmen.YMax >= 140); // the frame of the plot is fixed in either style
        // The frame: two long lines across, two down, the plot area between.
        const QList<int> waagrecht = linien(b, true, 0.6), senkrecht = linien(b, false, 0.6);
        QVERIFY2(waagrecht.size() >= 2, qPrintable(QString::number(waagrecht.size())));
        QVERIFY2(senkrecht.size() >= 2, qPrintable(QString::number(senkrecht.size())));
        QVERIFY(waagrecht.back() - waagrecht.front() > b.height() / 2);
        QVERIFY(senkrecht.back() - senkrecht.front() > b.width() / 2);
        QVERIFY(randFrei(b, 2));
        // The labels left of and below the frame are drawn.
        int tinte = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < senkrecht.front() - 2; ++x) tinte += dunkel(b.pixel(x, y));
        QVERIFY(tinte > 50);
        // The curve in its colour.
        int blau = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) blau += b.pixel(x, y) == qRgb(0, 0, 255);
        QVERIFY(blau > 100);

        // On screen the same diagram, scaled to the control.
        const QImage schirm = w.t.Bild->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(schirm.size(), QSize(557, 468));
        QImage halb(schirm.size(), QImage::Format_RGB32);
        {
            QPainter p(&halb);
            p.scale(0.5, 0.5);
            vektorMalen(p, w.t.Bild->bild().zeichnung, b.size());
        }
        QCOMPARE(schirm, halb);

        // Back to the classic style: its own picture, as a fresh window draws it.
        w.z.Diagramm.Stil = DiagrammStil::Klassisch;
        w.t.ButtonAusgleichskurve->click();
        Fenster klassisch;
        hoehenUebernehmen(klassisch);
        klassisch.t.yaxb1->trigger();
        klassisch.t.ButtonAusgleichskurve->click();
        QCOMPARE(w.t.Bild->raster(), klassisch.t.Bild->raster());
    }

    // The report drawing takes the fit's curve, its equation and R² into the
    // legend and the band only when asked for; the classic one is the value
    // plot and curve as ever.
    void berichtZeichnungInhalt_data() {
        QTest::addColumn<bool>("bericht");
        QTest::addColumn<bool>("mitKurve");
        QTest::addColumn<bool>("band");
        QTest::addColumn<int>("flaechen"); // the band's areas, in the curve's colour
        QTest::newRow("Werte") << true << false << true << 0;
        QTest::newRow("Kurve ohne Band") << true << true << false << 0;
        QTest::newRow("Kurve mit Band") << true << true << true << 1;
        QTest::newRow("klassisch") << false << true << true << 0;
    }
    void berichtZeichnungInhalt() {
        QFETCH(bool, bericht);
        QFETCH(bool, mitKurve);
        QFETCH(bool, band);
        QFETCH(int, flaechen);
        Fenster w;
        DiagrammEinstellungen& d = w.z.Diagramm;
        d.Stil = bericht ? DiagrammStil::Bericht : DiagrammStil::Klassisch;
        d.Band = band;
        d.Legende = true;
        hoehenUebernehmen(w);
        w.t.yaxb1->trigger();
        const Zeichnung z = w.s->DiagrammZeichnen(557, 468, mitKurve, textMessen);
        int gefunden = 0;
        QStringList texte;
        for (const Zeichen& e : z.elemente) {
            if (const auto* f = std::get_if<zeichen::Flaeche>(&e)) gefunden += f->farbe == d.FarbeK;
            if (const auto* b = std::get_if<zeichen::Beschriftung>(&e))
                texte << QString::fromStdString(b->text);
        }
        QCOMPARE(gefunden, flaechen);
        if (!bericht) {
            Zeichnung klassisch = w.s->WerteZeichnen(557, 468);
            klassisch.anhaengen(w.s->KurveZeichnen(557, 468));
            QCOMPARE(z.elemente.size(), klassisch.elemente.size());
            QVERIFY(texte.isEmpty());
            return;
        }
        QVERIFY(texte.contains("Messwerte"));
        const QString gleichung = QString::fromStdString(w.s->fitTexte->gleichung);
        QCOMPARE(texte.contains(gleichung), mitKurve);
        QCOMPARE(texte.filter(QRegularExpression("^R² = 0\\.99\\d\\d$")).size(), mitKurve ? 1 : 0);
    }

    // After a weighted fit the report picture draws the band of that fit,
    // wider or narrower as its uncertainties are taken as given or scaled,
    // and the legend shows its weighted R², the square of the report's r.
    void berichtNachGewichtetemFit() {
        Fenster w;
        DiagrammEinstellungen& d = w.z.Diagramm;
        d.Stil = DiagrammStil::Bericht;
        d.Band = d.Legende = true;
        hoehenUebernehmen(w);
        const auto zeichnen = [&] {
            std::vector<Ort> band;
            QStringList texte;
            for (const Zeichen& e : w.s->DiagrammZeichnen(557, 468, true, textMessen).elemente) {
                if (const auto* f = std::get_if<zeichen::Flaeche>(&e); f && f->farbe == d.FarbeK)
                    band = f->punkte;
                if (const auto* b = std::get_if<zeichen::Beschriftung>(&e))
                    texte << QString::fromStdString(b->text);
            }
            return std::make_pair(band, texte.filter(QRegularExpression("^R² = ")));
        };
        w.t.yaxb1->trigger();
        const auto [ungewichtet, r2Ungewichtet] = zeichnen();

        w.z.MessWerte.DY = {0.5, 2, 1, 0.5, 3, 1, 2, 0.5};
        w.t.yaxb1->trigger();
        QVERIFY(w.r.meldungen.empty());
        const UnsicherheitsFit f =
            anpassen(Modell::Gerade, {w.z.MessWerte.X, w.z.MessWerte.Y, w.z.MessWerte.DY, {}});
        QVERIFY(f.r);
        const FitDetails details = w.s->Details();
        QCOMPARE(details.bestimmtheit.front().bezeichnung,
                 std::string("R² (zentriert), gewichtet"));
        QVERIFY(std::fabs(*details.bestimmtheit.front().wert - *f.r * *f.r) < 1e-12);
        const auto [wieGegeben, r2] = zeichnen();
        QCOMPARE(r2, QStringList{QString::fromStdString("R² = " + ZahlFest(*f.r * *f.r, 18, 4))});
        QVERIFY(r2 != r2Ungewichtet);
        QVERIFY(!wieGegeben.empty());
        QVERIFY(wieGegeben != ungewichtet);

        w.s->unsicherheitenSkalieren = true;
        const auto [skaliert, r2Skaliert] = zeichnen();
        QVERIFY(!skaliert.empty());
        QVERIFY(skaliert != wieGegeben);
        QCOMPARE(r2Skaliert, r2);
    }

    // Font and colours take effect when confirmed in their dialogs, also
    // when the settings are then left with "Abbrechen".
    void schriftUndFarben() {
        Fenster w;
        QFont gewaehlt("DejaVu Sans", 12);
        gewaehlt.setBold(true);
        w.r.schriften = {gewaehlt};
        w.r.farben = {QColor(255, 0, 0), std::nullopt};
        w.r.dialogSkripte.push_back([&](QDialog&) {
            Diagrammdialog& d = w.p->diagrammdialog;
            QTest::mouseClick(d.EditSchriftart, Qt::LeftButton);
            QCOMPARE(d.EditSchriftart->text(), QString("DejaVu Sans 12"));
            QTest::mouseClick(d.FeldFarbeDatenpunkte->viewport(), Qt::LeftButton);
            QCOMPARE(feldFarbe(d.FeldFarbeDatenpunkte), QColor(255, 0, 0));
            d.FeldFarbeKurve->setPlainText("abc");
            QTest::mouseClick(d.FeldFarbeKurve->viewport(), Qt::LeftButton); // cancelled
            QVERIFY(d.FeldFarbeKurve->toPlainText().isEmpty());
            d.CheckBoxSkal->setChecked(false);
            d.ButtonAbbrechen->click();
        });
        w.t.DiagrammEinstellen->trigger();
        QVERIFY(w.r.unerwartet.isEmpty());
        QCOMPARE(w.z.Diagramm.Schrift.punkte, 12);
        QVERIFY(w.z.Diagramm.Schrift.fett);
        QCOMPARE(w.z.Diagramm.FarbeDP, rgb(255, 0, 0));
        QCOMPARE(w.z.Diagramm.FarbeK, rgb(0, 0, 255));
        // The shared colour dialog opened first with black, then with the red chosen before.
        QCOMPARE(w.r.farbStarts, std::vector<QColor>({QColor(Qt::black), QColor(255, 0, 0)}));

        // "automatisch" stays off: the next plot uses the stored steps of 1.
        beispielPlotten(w);
        QCOMPARE(w.z.Diagramm.XSkal, 1.0);
        QCOMPARE(w.t.Bild->raster().pixel(547, 7), qRgb(255, 0, 0));
        w.r.dialogSkripte.push_back([&](QDialog&) {
            QCOMPARE(w.p->diagrammdialog.EditSchriftart->text(), QString("DejaVu Sans 12"));
            QVERIFY(!w.p->diagrammdialog.CheckBoxSkal->isChecked());
        });
        w.t.DiagrammEinstellen->trigger();
    }

    // A font size the files would refuse is refused in the dialog, and the
    // font chosen before stays.
    void schriftZuGross() {
        Fenster w;
        w.r.schriften = {QFont("DejaVu Sans", 120)};
        w.r.erwarteMeldung("Schriftgröße 120: erlaubt sind 1 bis 100 Punkte.");
        w.r.dialogSkripte.push_back([&](QDialog&) {
            Diagrammdialog& d = w.p->diagrammdialog;
            const QString vorher = d.EditSchriftart->text();
            QTest::mouseClick(d.EditSchriftart, Qt::LeftButton);
            QCOMPARE(d.EditSchriftart->text(), vorher);
            d.ButtonOK->click();
        });
        const int punkte = w.z.Diagramm.Schrift.punkte;
        w.t.DiagrammEinstellen->trigger();
        QVERIFY(w.r.unerwartet.isEmpty());
        QCOMPARE(w.z.Diagramm.Schrift.punkte, punkte);
    }
};

QTEST_MAIN(DiagrammTest)
#include "diagramm_test.moc"
