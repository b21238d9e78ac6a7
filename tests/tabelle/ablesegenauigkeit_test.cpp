// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/basis/fehler.h"
#include "kern/tabelle/ablesegenauigkeit.h"

#include <QtTest>
#include <cmath>
#include <limits>

namespace {

// Rows "x|y" from row 1 on; an empty part leaves that cell empty.
TabellenTexte tabelle(const QStringList& zeilen) {
    // Rows count from 1, as the table does, and an empty string in the list still uses up its row
    // number. {"1|2", "", "5|6"} thus fills rows 1 and 3. A string without "|" gives an empty y,
    // since section() returns an empty part for a field that is not there.
    TabellenTexte t;
    size_t zeile = 1;
    for (const QString& z : zeilen) {
        t.setzeText(spalteX, zeile, z.section('|', 0, 0).toStdString());
        t.setzeText(spalteY, zeile, z.section('|', 1, 1).toStdString());
        ++zeile;
    }
    return t;
}

} // namespace

// Checks how a reading accuracy becomes a Δ for each pair, and how the text typed for it becomes a
// number. The slots carry the names of the functions they test, so the calls inside the class need
// the leading "::" to reach the free function instead of the slot itself.
class AblesegenauigkeitTest : public QObject {
    Q_OBJECT
private slots:
    // A case expects either rows with their Δ values or a message, not both. With a message the
    // two expected lists stay empty and are not looked at, because the call has to throw.
    void ablesewerte_data() {
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<int>("spalte");
        QTest::addColumn<bool>("prozent");
        QTest::addColumn<double>("wert");
        QTest::addColumn<QList<int>>("erwartetZeilen");
        QTest::addColumn<QList<double>>("erwartetWerte");
        QTest::addColumn<QString>("fehler"); // a part of the message, or empty
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::nan("");
        const QStringList zwei{"1|2", "3|-4"};
        QTest::newRow("fester Wert für Δy") << zwei << spalteDY << false << 0.05 << QList<int>{1, 2}
                                            << QList<double>{0.05, 0.05} << "";
        // Row 2 lacks x, row 3 has no number for x, row 4 lacks y and row 5 is empty. The result
        // skips them but keeps the table's own row numbers, hence 1 and 6 and not 1 and 2.
        QTest::newRow("Zeilen ohne Paar bleiben leer")
            << QStringList{"1|2", "|5", "abc|3", "4|", "", "5|6"} << spalteDX << false << 0.5
            << QList<int>{1, 6} << QList<double>{0.5, 0.5} << "";
        // 10 % of |-20| is 2 and 10 % of 0.5 is 0.05. Row 3 drops out: a decimal comma in a table
        // cell is not read as a number here, unlike in the text that ablesezahl() takes.
        QTest::newRow("Prozent von |y|")
            << QStringList{"1|-20", "2|0.5", "3|0,25"} << spalteDY << true << 10.0
            << QList<int>{1, 2} << QList<double>{2, 0.05} << "";
        // The column chosen decides which value the percentage refers to. For Δx, 2 % of |-4| is
        // 0.08 and 2 % of 250 is 5, and the zeros in y do no harm.
        QTest::newRow("Prozent von |x|") << QStringList{"-4|0", "250|0"} << spalteDX << true << 2.0
                                         << QList<int>{1, 2} << QList<double>{0.08, 5} << "";
        QTest::newRow("x = 0 stört Δy nicht") << QStringList{"0|2"} << spalteDY << true << 5.0
                                              << QList<int>{1} << QList<double>{0.1} << "";
        // 1e308 times 50 would leave the range of double, which ends near 1.8e308, although the
        // result 5e307 lies well inside it. The case fails if the product is formed before the
        // division by 100.
        QTest::newRow("großes y, kleiner Prozentsatz")
            << QStringList{"1|1e308"} << spalteDY << true << 50.0 << QList<int>{1}
            << QList<double>{5e307} << "";
        // Rows 2 and 3 both have y = 0, since "-0" equals 0. The message names the first of them,
        // and no Δ is returned for row 1 either.
        QTest::newRow("y = 0 nennt die erste Zeile")
            << QStringList{"1|2", "2|0", "3|-0"} << spalteDY << true << 5.0 << QList<int>{}
            << QList<double>{} << "Zeile 2: y ist 0, der Prozentsatz gäbe Δy = 0";
        QTest::newRow("x = 0 bei Δx")
            << QStringList{"0|2"} << spalteDX << true << 5.0 << QList<int>{} << QList<double>{}
            << "Zeile 1: x ist 0, der Prozentsatz gäbe Δx = 0";
        // 500 % of 1 is a plain 5, but 500 % of 1e308 is beyond the largest double, so row 2 is
        // the one named.
        QTest::newRow("Δ jenseits des Bereichs")
            << QStringList{"1|1", "1|1e308"} << spalteDY << true << 500.0 << QList<int>{}
            << QList<double>{} << "Zeile 2: Der Prozentsatz von |y| gibt kein Δy";
        // 5e-324 is the smallest positive double. A tenth of it rounds to 0, which is no usable Δ
        // even though y itself is not 0.
        QTest::newRow("Δ unter dem Bereich")
            << QStringList{"1|5e-324"} << spalteDY << true << 10.0 << QList<int>{}
            << QList<double>{} << "Zeile 1: Der Prozentsatz von |y| gibt kein Δy";
        QTest::newRow("kein Paar") << QStringList{"|1", "2|", "x|y"} << spalteDY << false << 1.0
                                   << QList<int>{} << QList<double>{} << "kein Wertepaar";
        // The first element spells out std::pair and so fixes the type for the braced ones after
        // it. NaN needs a case of its own because each ordering comparison with it is false, so a
        // mere test for "<= 0" would let it through.
        for (const auto& [name, wert] : {std::pair{"Wert 0", 0.0},
                                         {"Wert negativ", -0.1},
                                         {"Wert unendlich", inf},
                                         {"Wert NaN", nan}})
            QTest::newRow(name) << zwei << spalteDY << false << wert << QList<int>{}
                                << QList<double>{} << "Der Wert muss eine positive Zahl sein";
        QTest::newRow("Prozentsatz 0")
            << zwei << spalteDY << true << 0.0 << QList<int>{} << QList<double>{}
            << "Der Prozentsatz muss eine positive Zahl sein";
    }
    void ablesewerte() {
        QFETCH(QStringList, zeilen);
        QFETCH(int, spalte);
        QFETCH(bool, prozent);
        QFETCH(double, wert);
        QFETCH(QList<int>, erwartetZeilen);
        QFETCH(QList<double>, erwartetWerte);
        QFETCH(QString, fehler);
        const TabellenTexte t = tabelle(zeilen);
        try {
            const std::vector<AbleseWert> w = ::ablesewerte(t, {spalte, prozent, wert});
            QVERIFY2(fehler.isEmpty(), "keine Meldung");
            // Row numbers and values go into two lists in the order returned, so the comparison
            // also checks that order.
            QList<int> z;
            QList<double> d;
            for (const AbleseWert& a : w) {
                z << int(a.zeile);
                d << a.wert;
            }
            QCOMPARE(z, erwartetZeilen);
            QCOMPARE(d, erwartetWerte);
        } catch (const Datenfehler& f) {
            // The test for an empty expectation must come first: contains("") is true for every
            // string, so an unexpected exception would otherwise pass.
            QVERIFY2(!fehler.isEmpty() && QString::fromUtf8(f.what()).contains(fehler), f.what());
        }
    }

    // Program-written cells count with their exact numbers, as in the take-over.
    void geschriebeneZellen() {
        TabellenTexte t;
        // The stored number and the text shown are set apart from each other. 100 % of |y| gives y
        // back, so 0.123456 proves that the number was used and not the rounded text 0.123.
        t.setzeWert(spalteX, 1, 1, "1.000");
        t.setzeWert(spalteY, 1, 0.123456, "0.123");
        const std::vector<AbleseWert> w = ::ablesewerte(t, {spalteDY, true, 100});
        QCOMPARE(w.size(), size_t(1));
        QCOMPARE(w[0].wert, 0.123456);
    }

    void ablesezahl_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("prozent");
        QTest::addColumn<double>("erwartet");
        QTest::addColumn<QString>("fehler"); // a part of the message, or empty
        QTest::newRow("Punkt") << "0.05" << false << 0.05 << "";
        QTest::newRow("Komma") << "0,05" << false << 0.05 << "";
        QTest::newRow("Leerzeichen") << " 2,5\t" << true << 2.5 << "";
        QTest::newRow("Exponent") << "1e-3" << false << 0.001 << "";
        QTest::newRow("leer") << "" << false << 0.0 << "Bitte geben Sie einen Wert ein.";
        // Blanks alone count as empty. The flag only chooses the noun in the message,
        // "Prozentsatz" here and "Wert" otherwise.
        QTest::newRow("leer, Prozent")
            << "  " << true << 0.0 << "Bitte geben Sie einen Prozentsatz ein.";
        QTest::newRow("Buchstaben") << "abc" << false << 0.0 << "„abc“ ist keine Zahl.";
        QTest::newRow("zwei Kommas") << "1,2,3" << false << 0.0 << "„1,2,3“ ist keine Zahl.";
        QTest::newRow("Prozentzeichen") << "5 %" << true << 0.0 << "„5 %“ ist keine Zahl.";
        QTest::newRow("null") << "0" << false << 0.0 << "Der Wert muss größer als 0 sein.";
        // "-0" compares equal to 0, so it gets the same message as "0".
        QTest::newRow("minus null") << "-0" << false << 0.0 << "Der Wert muss größer als 0 sein.";
        QTest::newRow("negativ, Prozent")
            << "-1" << true << 0.0 << "Der Prozentsatz muss größer als 0 sein.";
        // 1e999 is well formed but beyond double, so it gets a message of its own and is not
        // called "keine Zahl".
        QTest::newRow("zu groß") << "1e999" << false << 0.0 << "„1e999“ ist zu groß.";
    }
    void ablesezahl() {
        QFETCH(QString, text);
        QFETCH(bool, prozent);
        QFETCH(double, erwartet);
        QFETCH(QString, fehler);
        try {
            const double w = ::ablesezahl(text.toStdString(), prozent);
            QVERIFY2(fehler.isEmpty(), "keine Meldung");
            QCOMPARE(w, erwartet);
        } catch (const Datenfehler& f) {
            // Here the whole message has to match, while ablesewerte() above looks for a part of
            // it.
            QCOMPARE(QString::fromUtf8(f.what()), fehler);
        }
    }
};

QTEST_GUILESS_MAIN(AblesegenauigkeitTest)
#include "ablesegenauigkeit_test.moc"
