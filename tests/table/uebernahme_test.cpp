/*
 * Checks how two text columns of a table become series of numbers, along with the key filter and
 * the text table underneath. The take-over tests fill a TabellenTexte, pass it to WerteAusTabelle
 * with a TMessWerte that mostly holds old values already, and then look at both the result and
 * what became of those old values. The table tests work on TabellenTexte alone and check that
 * texts stay in the right cell when rows are removed or texts overwritten.
 */
#include "app/fehler.h"
#include "app/zahltexte.h"
#include "table/tastenfilter.h"
#include "table/uebernahme.h"

#include <QtTest>

namespace {

// Rows "x|y" from row 1 on; an empty side leaves that cell empty.
TabellenTexte tabelle(const QStringList& zeilen) {
    TabellenTexte t;
    size_t zeile = 1;
    for (const QString& z : zeilen) {
        // section() yields an empty string for a missing part, so "5|" sets x to "5" and y to an
        // empty text.
        t.setzeText(0, zeile, z.section('|', 0, 0).toStdString());
        t.setzeText(1, zeile, z.section('|', 1, 1).toStdString());
        ++zeile;
    }
    return t;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data first supplies the rows for
// the slot of the same name.
class UebernahmeTest : public QObject {
    Q_OBJECT
private slots:
    void tastenfilter_data() {
        QTest::addColumn<int>("taste");
        QTest::addColumn<int>("ergebnis");
        // Pairs of key and expected result, where 0 means the key is not let through. A comma
        // comes back as a point, while a typed point gives 0.
        const std::pair<char, char> faelle[] = {
            {'0', '0'}, {'5', '5'}, {'9', '9'}, {'-', '-'}, {'E', 'E'}, {'e', 'e'}, {',', '.'},
            {'.', 0},   {'+', 0},   {' ', 0},   {'a', 0},   {'x', 0},   {8, 8},     {9, 9},
            {13, 13},   {22, 0},    {3, 0},     {24, 0},    {27, 0},    {1, 0}};
        // The row is named by the character code because control characters such as 8 or 13 would
        // be unreadable as a name.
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
        // Rows with -1 still need all columns filled, but their three flags are not compared
        // because the test returns early.
        QTest::newRow("leere Tabelle") << QStringList() << -1 << true << true << true;
        QTest::newRow("fünf x, vier y")
            << QStringList{"1|1", "2|2", "3|3", "4|4", "5|"} << -1 << true << true << true;
        // Both columns stop at row 3, so the counts agree at 2 and "5|6" is not taken over.
        QTest::newRow("leere Zeile beendet beide")
            << QStringList{"1|2", "3|4", "|", "5|6"} << 2 << true << true << true;
        // Here only y stops at the gap: 2 values against 5 for x, so the take-over fails.
        QTest::newRow("leeres y in Zeile 3")
            << QStringList{"1|1", "2|2", "3|", "4|4", "5|5"} << -1 << true << true << true;
        // "1,5" with a comma is not a number in a cell, so x and y both end after row 1 and one
        // pair remains.
        QTest::newRow("ungültige Zelle beendet beide")
            << QStringList{"1|1", "1,5|x", "3|3"} << 1 << true << true << true;
        QTest::newRow("alles positiv")
            << QStringList{"1|2", "2e1|3.5"} << 2 << true << true << true;
        // A zero or negative x rules out potenz and logarithmisch; a zero or negative y rules out
        // potenz and exponentiell.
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
        // Three known old values in each series show later what was kept, cut or emptied.
        m.X = m.Y = m.Zusatz = m.XReg = m.YReg = {7, 8, 9};
        const UebernahmeErgebnis e = WerteAusTabelle(tabelle(zeilen), m);
        if (paare < 0) {
            QVERIFY(!e.erfolgreich);
            // A failed take-over empties X even though it held three values before.
            QVERIFY(m.X.empty());
            // Different counts leave the other series; two counts of 0 size them to 0.
            QCOMPARE(m.Y.size(), zeilen.isEmpty() ? size_t(0) : size_t(3));
            QCOMPARE(m.YReg.size(), m.Y.size());
            return;
        }
        QVERIFY(e.erfolgreich);
        QCOMPARE(m.X.size(), size_t(paare));
        for (auto* r : {&m.Y, &m.Zusatz, &m.XReg, &m.YReg}) QCOMPARE(r->size(), size_t(paare));
        for (int i = 0; i < paare; ++i) {
            QCOMPARE(m.X[i], TextWert(zeilen[i].section('|', 0, 0).toStdString()).wert);
            QCOMPARE(m.Y[i], TextWert(zeilen[i].section('|', 1, 1).toStdString()).wert);
            // Old Zusatz values survive by position: two pairs turn {7, 8, 9} into {7, 8}.
            QCOMPARE(m.Zusatz[i], i < 3 ? 7.0 + i : 0.0);
        }
        // QTEST compares with the data column of that name, so the flags need no QFETCH.
        QTEST(e.freigabe.potenz, "potenz");
        QTEST(e.freigabe.exponentiell, "exponentiell");
        QTEST(e.freigabe.logarithmisch, "logarithmisch");
    }

    void mehrPaareHaengenNullenAn() {
        TMessWerte m;
        m.X = m.Y = m.Zusatz = m.XReg = m.YReg = {7};
        WerteAusTabelle(tabelle({"1|1", "2|2", "3|3"}), m);
        // Growing from one value to three keeps the 7 and fills up with zeros.
        QCOMPARE(m.Zusatz, std::vector<double>({7, 0, 0}));
        QCOMPARE(m.XReg, std::vector<double>({7, 0, 0}));
    }

    void ueberlaufBehaeltAltenSatz() {
        TMessWerte m;
        m.X = m.Y = m.Zusatz = m.XReg = m.YReg = {7, 8};
        const TMessWerte vorher = m;
        try {
            // 1e400 is beyond the range of a double (about 1.8e308). Row 1 is valid, so this also
            // shows that nothing is written to m before the error is thrown.
            WerteAusTabelle(tabelle({"1|1", "1e400|2", "3|3"}), m);
            QFAIL("no overflow");
        } catch (const Gleitkommafehler& f) {
            QCOMPARE(f.art, Gleitkommafehler::Art::Ueberlauf);
        }
        QCOMPARE(m.X, vorher.X);
        QCOMPARE(m.Y, vorher.Y);
        QCOMPARE(m.Zusatz, vorher.Zusatz);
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
        // Row 300 leaves a wide gap after row 3, so the removal must also move rows that lie
        // beyond empty ones.
        t.setzeText(0, 300, "z");
        t.zeileEntfernen(2);
        QCOMPARE(t.text(0, 2), std::string("3"));
        QCOMPARE(t.text(1, 2), std::string("c"));
        QCOMPARE(t.text(1, 3), std::string());
        QCOMPARE(t.text(0, 299), std::string("z"));
        QCOMPARE(t.letzteZeile(), size_t(299));
        t.zeileEntfernen(1000); // below the data: nothing moves
        QCOMPARE(t.letzteZeile(), size_t(299));
    }

    // Texts longer than a cell holds live beside the cells and move with them.
    void langeTexte() {
        TabellenTexte t;
        const std::string lang1(40, '1'), lang2 = "-1.2345678901234567e-300";
        t.setzeText(0, 1, lang1);
        t.setzeText(0, 2, "kurz");
        t.setzeText(0, 3, lang2);
        // Replacing a long text by a short one must leave the other long text, in row 3, intact.
        t.setzeText(0, 1, "123456789012345"); // 15 characters: in the cell
        t.setzeText(1, 5, lang1);
        QCOMPARE(std::string(t.text(0, 1)), std::string("123456789012345"));
        QCOMPARE(std::string(t.text(0, 3)), lang2);
        // Row 3 moves to 2 and row 5 to 4, each with its long text.
        t.zeileEntfernen(2);
        QCOMPARE(std::string(t.text(0, 2)), lang2);
        QCOMPARE(std::string(t.text(1, 4)), lang1);
        t.setzeText(0, 2, "");
        t.setzeText(1, 4, "");
        // Emptied cells no longer count, so the last row falls back to 1.
        QCOMPARE(t.letzteZeile(), size_t(1));
        t.setzeText(1, 9, lang2 + "x");
        QCOMPARE(std::string(t.text(1, 9)), lang2 + "x");
        QVERIFY(t.text(0, 9).empty());

        // Overwriting long texts again and again keeps every cell right.
        for (int runde = 0; runde < 500; ++runde) {
            // Odd rows write column 1 and even rows column 0, so row 9 replaces the long text set
            // just above.
            for (size_t z = 1; z <= 20; ++z)
                t.setzeText(int(z % 2), z, std::to_string(runde) + lang1 + std::to_string(z));
        }
        // Only the texts of the last round, 499, may remain.
        for (size_t z = 1; z <= 20; ++z)
            QCOMPARE(std::string(t.text(int(z % 2), z)), "499" + lang1 + std::to_string(z));
        QCOMPARE(std::string(t.text(1, 9)), "499" + lang1 + "9");
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The moc file has to be
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(UebernahmeTest)
#include "uebernahme_test.moc"
