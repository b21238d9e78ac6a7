// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"
#include "kern/tabelle/tastenfilter.h"
#include "kern/tabelle/uebernahme.h"

#include <QtTest>
#include <cmath>
#include <limits>

namespace {

// Rows "x|y" or "x|y|Δy|Δx" from row 1 on; an empty part leaves that cell empty.
TabellenTexte tabelle(const QStringList& zeilen) {
    TabellenTexte t;
    size_t zeile = 1;
    for (const QString& z : zeilen) {
        for (int s = 0; s < tabellenSpalten; ++s)
            t.setzeText(s, zeile, z.section('|', s, s).toStdString());
        ++zeile;
    }
    return t;
}

// A series as "a b c", NaN as "-", an empty series as "".
QString reihe(const std::vector<double>& r) {
    QStringList t;
    for (double v : r) t << (std::isnan(v) ? QString("-") : QString::number(v));
    return t.join(' ');
}

} // namespace

class UebernahmeTest : public QObject {
    Q_OBJECT
private slots:
    void tastenfilter_data() {
        QTest::addColumn<int>("taste");
        QTest::addColumn<int>("ergebnis");
        const std::pair<char, char> faelle[] = {
            {'0', '0'}, {'5', '5'}, {'9', '9'}, {'-', '-'}, {'E', 'E'}, {'e', 'e'}, {',', '.'},
            {'.', '.'}, {'+', 0},   {' ', 0},   {'a', 0},   {'x', 0},   {8, 8},     {9, 9},
            {13, 13},   {22, 0},    {3, 0},     {24, 0},    {27, 0},    {1, 0}};
        for (const auto& [taste, ergebnis] : faelle)
            QTest::addRow("%d", taste) << int(taste) << int(ergebnis);
    }
    void tastenfilter() {
        QFETCH(int, taste);
        QFETCH(int, ergebnis);
        QCOMPARE(int(GridDatenKeyPress(char(taste))), ergebnis);
    }

    void uebernahme_data() {
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<int>("paare"); // -1: the take-over fails
        QTest::addColumn<bool>("potenz");
        QTest::addColumn<bool>("exponentiell");
        QTest::addColumn<bool>("logarithmisch");
        QTest::newRow("leere Tabelle") << QStringList() << -1 << true << true << true;
        QTest::newRow("fünf x, vier y")
            << QStringList{"1|1", "2|2", "3|3", "4|4", "5|"} << -1 << true << true << true;
        QTest::newRow("leere Zeile wird übersprungen")
            << QStringList{"1|2", "3|4", "|", "5|6"} << 3 << true << true << true;
        QTest::newRow("leere erste Zeile")
            << QStringList{"|", "1|2", "3|4"} << 2 << true << true << true;
        QTest::newRow("leeres y in Zeile 3")
            << QStringList{"1|1", "2|2", "3|", "4|4", "5|5"} << -1 << true << true << true;
        QTest::newRow("ungültige Zelle beendet beide")
            << QStringList{"1|1", "1,5|x", "3|3"} << 1 << true << true << true;
        QTest::newRow("alles positiv")
            << QStringList{"1|2", "2e1|3.5"} << 2 << true << true << true;
        QTest::newRow("x null") << QStringList{"1|2", "0|3"} << 2 << false << true << false;
        QTest::newRow("y negativ") << QStringList{"1|2", "2|-3"} << 2 << false << false << true;
        QTest::newRow("beides") << QStringList{"-1|0"} << 1 << false << false << false;
        QTest::newRow("Blank vorn gilt") << QStringList{" 1| 2"} << 1 << true << true << true;
        QTest::newRow("Punkt allein ist null") << QStringList{".|1"} << 1 << false << true << false;
    }
    void uebernahme() {
        QFETCH(QStringList, zeilen);
        QFETCH(int, paare);
        TMessWerte m;
        m.X = m.Y = m.Zusatz = m.XReg = m.YReg = {7, 8, 9};
        const UebernahmeErgebnis e = WerteAusTabelle(tabelle(zeilen), m);
        if (paare < 0) {
            QVERIFY(!e.erfolgreich);
            QVERIFY(m.X.empty());
            // Different counts leave the other series; two counts of 0 size them to 0.
            QCOMPARE(m.Y.size(), zeilen.isEmpty() ? size_t(0) : size_t(3));
            QCOMPARE(m.YReg.size(), m.Y.size());
            return;
        }
        QVERIFY(e.erfolgreich);
        QCOMPARE(m.X.size(), size_t(paare));
        for (auto* r : {&m.Y, &m.Zusatz, &m.XReg, &m.YReg}) QCOMPARE(r->size(), size_t(paare));
        // The pairs in the order of their rows; empty rows give none.
        QStringList gefuellt = zeilen;
        gefuellt.removeAll("|");
        for (int i = 0; i < paare; ++i) {
            QCOMPARE(m.X[i], TextWert(gefuellt[i].section('|', 0, 0).toStdString()).wert);
            QCOMPARE(m.Y[i], TextWert(gefuellt[i].section('|', 1, 1).toStdString()).wert);
            QCOMPARE(m.Zusatz[i], i < 3 ? 7.0 + i : 0.0);
        }
        QTEST(modellErlaubt(Modell::Potenz, e.freigabe), "potenz");
        QTEST(modellErlaubt(Modell::Exponentiell, e.freigabe), "exponentiell");
        QTEST(modellErlaubt(Modell::Logarithmisch, e.freigabe), "logarithmisch");
    }

    // A text that is no number ends both columns; numbers at or below its
    // row make the take-over say where it stopped.
    void abbruch_data() {
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<int>("paare");      // -1: the take-over fails
        QTest::addColumn<int>("zeile");      // 0: nothing to say
        QTest::addColumn<int>("letzteZahl"); // the last row left out with a number
        QTest::newRow("Tippfehler in x") << QStringList{"1|10", "8.08.1|20", "3|30"} << 1 << 2 << 3;
        QTest::newRow("Zahl nur daneben") << QStringList{"1|10", "a|20"} << 1 << 2 << 2;
        QTest::newRow("Tippfehler in y, x länger")
            << QStringList{"1|10", "2|2-0", "3|"} << 1 << 2 << 3;
        QTest::newRow("gleich in der ersten Zeile") << QStringList{"x|y", "1|2"} << -1 << 1 << 2;
        QTest::newRow("Text ohne Zahl darunter")
            << QStringList{"1|10", "2|20", "a|"} << 2 << 0 << 0;
        QTest::newRow("leere Zeile bleibt still") << QStringList{"1|2", "|", "5|6"} << 2 << 0 << 0;
        QTest::newRow("Tippfehler nach leerer Zeile")
            << QStringList{"1|2", "|", "a|b", "3|4"} << 1 << 3 << 4;
        QTest::newRow("kürzere Spalte bleibt Datenfehler")
            << QStringList{"1|1", "2|", "3|3"} << -1 << 0 << 0;
    }
    void abbruch() {
        QFETCH(QStringList, zeilen);
        QFETCH(int, paare);
        QFETCH(int, zeile);
        TMessWerte m;
        const UebernahmeErgebnis e = WerteAusTabelle(tabelle(zeilen), m);
        QCOMPARE(e.erfolgreich, paare > 0);
        QCOMPARE(int(m.X.size()), std::max(paare, 0));
        QCOMPARE(int(e.abbruch ? e.abbruch->zeile : 0), zeile);
        if (!e.abbruch) return;
        QTEST(int(e.abbruch->letzteZahlZeile), "letzteZahl");
        QCOMPARE(QString::fromStdString(e.abbruch->xText), zeilen[zeile - 1].section('|', 0, 0));
        QCOMPARE(QString::fromStdString(e.abbruch->yText), zeilen[zeile - 1].section('|', 1, 1));
    }

    // A cell the program wrote gives its exact number, whatever its text
    // shows, until it is typed over; a non-finite number ends the count.
    void genaueWerte() {
        TabellenTexte t;
        t.setzeWert(0, 1, 0.1 + 0.2, "0.3");
        t.setzeWert(1, 1, 2.0 / 3, "1");
        t.setzeWert(0, 2, 5, "5.000");
        t.setzeText(1, 2, "7");
        t.setzeWert(0, 3, std::nan(""), "NAN");
        t.setzeWert(1, 3, 1, "1.000");
        t.setzeWert(0, 4, 4, "4.000");
        t.setzeWert(1, 4, 4, "4.000");
        TMessWerte m;
        const UebernahmeErgebnis e = WerteAusTabelle(t, m);
        QCOMPARE(m.X, std::vector<double>({0.1 + 0.2, 5}));
        QCOMPARE(m.Y, std::vector<double>({2.0 / 3, 7}));
        QVERIFY(e.abbruch && e.abbruch->zeile == 3 && e.abbruch->letzteZahlZeile == 4);
        QVERIFY(!t.wert(1, 2));

        // Typed over, deleted, moved up: the numbers go with their cells.
        t.setzeText(0, 1, "0.3");
        QVERIFY(!t.wert(0, 1));
        t.zeileEntfernen(3);
        QCOMPARE(t.wert(0, 3), std::optional<double>(4));
        QCOMPARE(t.text(0, 3), std::string_view("4.000"));
        t.setzeWert(1, 4, 9, "");
        QCOMPARE(t.letzteZeile(), size_t(3)); // an empty text is an empty cell
        QVERIFY(!t.wert(1, 4));
        WerteAusTabelle(t, m);
        QCOMPARE(m.X, std::vector<double>({0.3, 5, 4}));
        QCOMPARE(t.belegteZeilen(), size_t(3));
    }

    void mehrPaareHaengenNullenAn() {
        TMessWerte m;
        m.X = m.Y = m.Zusatz = m.XReg = m.YReg = {7};
        WerteAusTabelle(tabelle({"1|1", "2|2", "3|3"}), m);
        QCOMPARE(m.Zusatz, std::vector<double>({7, 0, 0}));
        QCOMPARE(m.XReg, std::vector<double>({7, 0, 0}));
    }

    void ueberlaufBehaeltAltenSatz() {
        TMessWerte m;
        m.X = m.Y = m.Zusatz = m.XReg = m.YReg = {7, 8};
        const TMessWerte vorher = m;
        try {
            WerteAusTabelle(tabelle({"1|1", "1e400|2", "3|3"}), m);
            QFAIL("no overflow");
        } catch (const Gleitkommafehler& f) {
            QCOMPARE(f.art, Gleitkommafehler::Art::Ueberlauf);
        }
        QCOMPARE(m.X, vorher.X);
        QCOMPARE(m.Y, vorher.Y);
        QCOMPARE(m.Zusatz, vorher.Zusatz);
    }

    // The Δ columns go with the pairs; a bad Δ stops the take-over, naming its row.
    void unsicherheiten_data() {
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<QString>("dy");
        QTest::addColumn<QString>("dx");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("keine") << QStringList{"1|2", "3|4"} << ""
                               << ""
                               << "";
        QTest::newRow("Δy überall") << QStringList{"1|2|0.1", "3|4|0.2"} << "0.1 0.2"
                                    << ""
                                    << "";
        QTest::newRow("Δy und Δx, Lücken")
            << QStringList{"1|2||0.5", "3|4|1e-3|", "5|6|2|"} << "- 0.001 2"
            << "0.5 - -"
            << "";
        QTest::newRow("Δ unter einem Tippfehler zählt nicht")
            << QStringList{"1|2", "3|4", "a|", "||-1|x"} << ""
            << ""
            << "";
        QTest::newRow("Δ gehen mit ihren Paaren über leere Zeilen")
            << QStringList{"|", "1|2|0.1|", "|", "|", "3|4||0.5", "5|6|0.3|"} << "0.1 - 0.3"
            << "- 0.5 -"
            << "";
        QTest::newRow("Δy nach leerer Zeile null")
            << QStringList{"1|2|0.1", "|", "3|4|0"} << ""
            << ""
            << "Zeile 3: Δy muss eine positive Zahl sein, nicht „0“.";
        QTest::newRow("Δy null") << QStringList{"1|2|0.1", "3|4|0"} << ""
                                 << ""
                                 << "Zeile 2: Δy muss eine positive Zahl sein, nicht „0“.";
        QTest::newRow("Δy negativ") << QStringList{"1|2|-0.1"} << ""
                                    << ""
                                    << "Zeile 1: Δy muss eine positive Zahl sein, nicht „-0.1“.";
        QTest::newRow("Δx kein Wert") << QStringList{"1|2", "3|4", "5|6", "7|8||E"} << ""
                                      << ""
                                      << "Zeile 4: Δx muss eine positive Zahl sein, nicht „E“.";
        QTest::newRow("Δx zu groß") << QStringList{"1|2||1e400"} << ""
                                    << ""
                                    << "Zeile 1: Δx muss eine positive Zahl sein, nicht „1e400“.";
    }
    void unsicherheiten() {
        QFETCH(QStringList, zeilen);
        QFETCH(QString, fehler);
        TMessWerte m;
        m.X = m.Y = m.DY = {7};
        try {
            QVERIFY(WerteAusTabelle(tabelle(zeilen), m).erfolgreich);
            QVERIFY2(fehler.isEmpty(), "no error");
            QTEST(reihe(m.DY), "dy");
            QTEST(reihe(m.DX), "dx");
        } catch (const Datenfehler& f) {
            QCOMPARE(QString::fromUtf8(f.what()), fehler);
            QCOMPARE(m.X, std::vector<double>{7}); // nothing changed
            QCOMPARE(m.DY, std::vector<double>{7});
        }
    }

    // A loaded Δ that is refused is quoted as it was written, not as the
    // cell's decimals round it; a cell that shows it exactly keeps its text.
    void geladenesDeltaWieGeschrieben_data() {
        QTest::addColumn<double>("wert");
        QTest::addColumn<QString>("zitiert");
        QTest::newRow("klein und negativ") << -0.0001 << "-0.0001";
        QTest::newRow("unter der Rundung") << -1e-20 << "-1e-20";
        QTest::newRow("negative Null") << -0.0 << "-0";
        QTest::newRow("genau gezeigt") << -2.5 << "-2.500";
        QTest::newRow("Null") << 0.0 << "0.000";
    }
    void geladenesDeltaWieGeschrieben() {
        QFETCH(double, wert);
        QFETCH(QString, zitiert);
        TabellenTexte t;
        for (size_t z = 1; z <= 2; ++z) {
            t.setzeZahl(spalteX, z, double(z), 3);
            t.setzeZahl(spalteY, z, double(z), 3);
            t.setzeZahl(spalteDY, z, z == 2 ? wert : 0.1, 3);
        }
        TMessWerte m;
        try {
            WerteAusTabelle(t, m);
            QFAIL("no error");
        } catch (const Datenfehler& f) {
            QCOMPARE(QString::fromUtf8(f.what()),
                     "Zeile 2: Δy muss eine positive Zahl sein, nicht „" + zitiert + "“.");
        }
    }

    // A take-over that fails leaves no uncertainties without their pairs.
    void fehlschlagLeertUnsicherheiten() {
        TMessWerte m;
        m.X = m.Y = m.DX = m.DY = {7};
        QVERIFY(!WerteAusTabelle(tabelle({"1|2|0.1", "3||0.1"}), m).erfolgreich);
        QVERIFY(m.X.empty() && m.DX.empty() && m.DY.empty());
    }

    // A row with only part of a pair fails the take-over and is named; only
    // a row without any text is skipped.
    void luecke_data() {
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<int>("zeile"); // the row named
        QTest::newRow("x ohne y") << QStringList{"1|1", "2|2", "3|", "4|4"} << 3;
        QTest::newRow("y ohne x") << QStringList{"1|1", "|4"} << 2;
        QTest::newRow("fünf x, vier y") << QStringList{"1|1", "2|2", "3|3", "4|4", "5|"} << 5;
        QTest::newRow("nur x in Zeile 1") << QStringList{"5|", "1|1"} << 1;
        QTest::newRow("nach leerer Zeile") << QStringList{"1|1", "|", "3|", "4|4"} << 3;
        QTest::newRow("nur Δy unter den Paaren") << QStringList{"1|2", "3|4", "||-1|x"} << 3;
        QTest::newRow("nur Δx zwischen Paaren") << QStringList{"1|2", "|||0.2", "3|4"} << 2;
        QTest::newRow("x und Δy ohne y") << QStringList{"1|2|0.1", "3||0.1"} << 2;
    }
    void luecke() {
        QFETCH(QStringList, zeilen);
        QFETCH(int, zeile);
        TMessWerte m;
        m.X = m.Y = m.Zusatz = m.XReg = m.YReg = m.DX = m.DY = {7, 8, 9};
        const UebernahmeErgebnis e = WerteAusTabelle(tabelle(zeilen), m);
        QVERIFY(!e.erfolgreich);
        QVERIFY(e.luecke);
        QVERIFY(!e.abbruch);
        QCOMPARE(int(e.luecke->zeile), zeile);
        for (int s = 0; s < tabellenSpalten; ++s)
            QCOMPARE(QString::fromStdString(e.luecke->texte[size_t(s)]),
                     zeilen[zeile - 1].section('|', s, s));
        // No pairs and no uncertainties without them; the other series stay.
        QVERIFY(m.X.empty() && m.DX.empty() && m.DY.empty());
        QCOMPARE(m.Y, std::vector<double>({7, 8, 9}));
        QCOMPARE(m.YReg, std::vector<double>({7, 8, 9}));
    }

    // The pairs of a long column the program wrote are read at its pace up
    // to an empty row, and the rest row by row; the rows the pairs came from
    // end at the last pair's.
    void leereZeileInLangerTabelle() {
        TabellenTexte t;
        const size_t n = 100'000, leer = 70'000;
        std::vector<double> x(n), y(n);
        for (size_t i = 0; i < n; ++i) {
            x[i] = double(i) / 8;
            y[i] = -double(i);
        }
        t.spalteSetzen(spalteX, x, 3);
        t.spalteSetzen(spalteY, y, 3);
        t.setzeText(spalteX, leer, "");
        t.setzeText(spalteY, leer, "");
        TMessWerte m;
        const UebernahmeErgebnis e = WerteAusTabelle(t, m);
        QVERIFY(e.erfolgreich && !e.luecke && !e.abbruch);
        QCOMPARE(e.bisZeile, n);
        x.erase(x.begin() + long(leer - 1));
        y.erase(y.begin() + long(leer - 1));
        QCOMPARE(m.X, x);
        QCOMPARE(m.Y, y);

        // Only its y emptied, the row is a gap.
        t.setzeZahl(spalteX, leer, 1, 3);
        QVERIFY(WerteAusTabelle(t, m).luecke);
        QVERIFY(m.X.empty());
    }

    void zeilenUnterhalbDerAnzeige() {
        TabellenTexte t;
        for (size_t z = 1; z <= 300; ++z) {
            t.setzeText(0, z, std::to_string(z));
            t.setzeText(1, z, std::to_string(2 * z));
        }
        TMessWerte m;
        QVERIFY(WerteAusTabelle(t, m).erfolgreich);
        QCOMPARE(m.X.size(), size_t(300));
        QCOMPARE(m.Y.back(), 600.0);
    }

    void zeileEntfernen() {
        TabellenTexte t = tabelle({"1|a", "2|b", "3|c"});
        t.setzeText(0, 300, "z");
        t.zeileEntfernen(2);
        QCOMPARE(t.text(0, 2), std::string("3"));
        QCOMPARE(t.text(1, 2), std::string("c"));
        QCOMPARE(t.text(1, 3), std::string());
        QCOMPARE(t.text(0, 299), std::string("z"));
        QCOMPARE(t.letzteZeile(), size_t(299));
        t.zeileEntfernen(1000); // below the data: nothing moves
        QCOMPARE(t.letzteZeile(), size_t(299));

        // A row's Δ go with it, and a Δ alone holds its row.
        TabellenTexte d = tabelle({"1|2|0.1|0.2", "3|4|0.3|0.4"});
        d.zeileEntfernen(1);
        QCOMPARE(d.text(spalteDY, 1), std::string("0.3"));
        QCOMPARE(d.text(spalteDX, 1), std::string("0.4"));
        QVERIFY(d.text(spalteDY, 2).empty());
        d.setzeText(spalteDX, 7, "1");
        QCOMPARE(d.letzteZeile(), size_t(7));
        QCOMPARE(d.belegteZeilen(), size_t(2));
        QVERIFY(d.hatUnsicherheiten());
        d.spalteLeeren(spalteDX);
        d.spalteLeeren(spalteDY);
        QVERIFY(!d.hatUnsicherheiten());
        QCOMPARE(d.letzteZeile(), size_t(1));
    }

    // Texts longer than a cell holds live beside the cells and move with them.
    void langeTexte() {
        TabellenTexte t;
        const std::string lang1(40, '1'), lang2 = "-1.2345678901234567e-300";
        t.setzeText(0, 1, lang1);
        t.setzeText(0, 2, "kurz");
        t.setzeText(0, 3, lang2);
        t.setzeText(0, 1, "123456789012345"); // 15 characters: in the cell
        t.setzeText(1, 5, lang1);
        QCOMPARE(std::string(t.text(0, 1)), std::string("123456789012345"));
        QCOMPARE(std::string(t.text(0, 3)), lang2);
        t.zeileEntfernen(2);
        QCOMPARE(std::string(t.text(0, 2)), lang2);
        QCOMPARE(std::string(t.text(1, 4)), lang1);
        t.setzeText(0, 2, "");
        t.setzeText(1, 4, "");
        QCOMPARE(t.letzteZeile(), size_t(1));
        t.setzeText(1, 9, lang2 + "x");
        QCOMPARE(std::string(t.text(1, 9)), lang2 + "x");
        QVERIFY(t.text(0, 9).empty());

        // Overwriting long texts again and again keeps every cell right.
        for (int runde = 0; runde < 500; ++runde) {
            for (size_t z = 1; z <= 20; ++z)
                t.setzeText(int(z % 2), z, std::to_string(runde) + lang1 + std::to_string(z));
        }
        for (size_t z = 1; z <= 20; ++z)
            QCOMPARE(std::string(t.text(int(z % 2), z)), "499" + lang1 + std::to_string(z));
        QCOMPARE(std::string(t.text(1, 9)), "499" + lang1 + "9");
    }

    // The table keeps numbers and makes their texts when asked: the text of a
    // number is the one its writer would have made, wherever it came from.
    void zahlenUndIhreTexte() {
        TabellenTexte t;
        t.setzeText(0, 1, "2,5x"); // typed: a text without number
        t.setzeZahl(0, 2, 1.0 / 3, 5);
        t.setzeWert(0, 3, 0.1, "0.100");       // a text that is the number with 3 decimals
        t.setzeWert(0, 4, 0.1, "ein Zehntel"); // a text of its own keeps its number
        t.setzeZahl(0, 5, -std::numeric_limits<double>::infinity(), 3);
        QCOMPARE(t.text(0, 1), std::string("2,5x"));
        QVERIFY(!t.wert(0, 1));
        QCOMPARE(t.text(0, 2), ZahlFest(1.0 / 3, 8, 5));
        QCOMPARE(*t.wert(0, 2), 1.0 / 3);
        QCOMPARE(t.text(0, 3), std::string("0.100"));
        QCOMPARE(t.text(0, 4), std::string("ein Zehntel"));
        QCOMPARE(*t.wert(0, 4), 0.1);
        QCOMPARE(t.text(0, 5), ZahlFest(-std::numeric_limits<double>::infinity(), 8, 3));
        QVERIFY(t.hatNichtEndliche(0) && !t.hatNichtEndliche(1));
        t.setzeText(0, 5, "");
        QVERIFY(!t.hatNichtEndliche(0));
        QCOMPARE(t.letzteZeile(), size_t(4));

        // A column written at once keeps the rows below it; in a Δ column NaN is empty.
        t.setzeText(0, 9, "unten");
        t.setzeText(spalteDY, 3, "alt");
        t.spalteSetzen(0, {1, 2, 3}, 2);
        t.spalteSetzen(spalteDY, {0.5, std::nan(""), 0.25}, 3);
        QCOMPARE(t.text(0, 1), std::string("1.00"));
        QCOMPARE(t.text(0, 3), std::string("3.00"));
        QCOMPARE(t.text(0, 4), std::string("ein Zehntel"));
        QCOMPARE(t.text(0, 9), std::string("unten"));
        QVERIFY(t.leer(spalteDY, 2) && !t.wert(spalteDY, 2));
        QCOMPARE(t.text(spalteDY, 3), std::string("0.250"));
        std::vector<double> zahlen;
        QCOMPARE(t.fuehrendeZahlen(0, zahlen), size_t(4)); // up to the empty row 5
        QCOMPARE(zahlen, std::vector<double>({1, 2, 3, 0.1}));

        // Removing a row moves the texts below with their rows.
        t.zeileEntfernen(2);
        QCOMPARE(t.text(0, 3), std::string("ein Zehntel"));
        QCOMPARE(t.text(0, 8), std::string("unten"));
        QCOMPARE(t.text(spalteDY, 2), std::string("0.250"));
        QCOMPARE(t.letzteZeile(), size_t(8));
        // The header row holds texts only.
        t.setzeZahl(1, 0, 2.0, 1);
        QCOMPARE(t.text(1, 0), std::string("2.0"));
        QVERIFY(!t.wert(1, 0));
    }
};

QTEST_GUILESS_MAIN(UebernahmeTest)
#include "uebernahme_test.moc"
