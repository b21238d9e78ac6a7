// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"

#include <QtTest>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <locale>
#include <random>

// Checks the number texts in both directions: tables of values with their expected texts, then
// random runs that compare one conversion with another. The number-to-text rows feed ZahlAllgemein
// and ZahlFest, the reading rows TextZahl with alsDouble or TextWert. Each slot ending in _data
// fills the table of the slot of the same name, which QtTest runs once per row. The comma locale
// set in initTestCase stays in force for the tests after it, so a conversion that followed the
// locale would show up in the rows.
Q_DECLARE_METATYPE(long double)

class ZahltexteTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this once before the first test; if the locale is not installed, the failure
    // here keeps the tests from running.
    void initTestCase() {
        // The texts must not follow a locale whose decimal separator is the comma.
        QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr, "locale de_DE.UTF-8 missing");
        // setlocale reaches the C library; this sets the default for C++ streams constructed from
        // here on, so both routes to a comma are open.
        std::locale::global(std::locale("de_DE.UTF-8"));
    }

    // p is the number of significant digits; trailing zeros after the point are dropped.
    void allgemein_data() {
        QTest::addColumn<double>("wert");
        QTest::addColumn<int>("p");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << 0.0 << 5 << "0";
        QTest::newRow("minus null") << -0.0 << 5 << "0";
        QTest::newRow("negativ") << -2.5 << 10 << "-2.5";
        QTest::newRow("100") << 100.0 << 5 << "100";
        // E in the row names is the exponent with the mantissa written as 0.d…, so 12345 =
        // 0.12345E5 has E = 5. Plain notation lasts while E is at most p; 123456 has E = 6 and
        // turns scientific at p = 5.
        QTest::newRow("E gleich P") << 12345.0 << 5 << "12345";
        QTest::newRow("E über P") << 123456.0 << 5 << "1.2346E5";
        QTest::newRow("1E5") << 100000.0 << 5 << "1E5";
        // The exponent counts after rounding: 99999.5 becomes 100000 at five digits, so E rises
        // from 5 to 6 and the text turns scientific.
        QTest::newRow("Übertrag in E") << 99999.5 << 5 << "1E5";
        // The lower limit of plain notation: 0.0001234 = 0.1234E-3 stays plain, the next row has E
        // = -4 and does not.
        QTest::newRow("E gleich -3") << 0.0001234 << 5 << "0.0001234";
        QTest::newRow("E unter -3") << 0.00001234 << 5 << "1.234E-5";
        // 0.125 is exact in binary and so a true half at two digits. It goes away from zero to
        // 0.13, where rounding half to even would give 0.12.
        QTest::newRow("Hälfte weg von null") << 0.125 << 2 << "0.13";
        QTest::newRow("negative Hälfte") << -0.125 << 2 << "-0.13";
        QTest::newRow("0.1 mit 15") << 0.1 << 15 << "0.1";
        // 18 digits reveal the stored value of 0.1, which is about 0.10000000000000000555, so the
        // last digit rounds up to 6.
        QTest::newRow("0.1 mit 18") << 0.1 << 18 << "0.100000000000000006";
        QTest::newRow("Übertrag 0.9995") << 0.9995 << 3 << "1";
        // The double nearest to 9.9995 is about 9.99949999999999939, below the half, so it rounds
        // down. The one nearest to 0.9995 in the row before lies just above its half and carries.
        QTest::newRow("kein Übertrag 9.9995") << 9.9995 << 4 << "9.999";
        QTest::newRow("Übertrag 9.9996") << 9.9996 << 4 << "10";
        QTest::newRow("Übertrag über E") << 9.9996 << 2 << "10";
        QTest::newRow("größter double") << DBL_MAX << 10 << "1.797693135E308";
        QTest::newRow("subnormal") << 4.9406564584124654e-324 << 5 << "4.9407E-324";
        QTest::newRow("kleine Potenz") << 1e-300 << 10 << "1E-300";
        QTest::newRow("ganze Zahl mit Nullen") << 1200.0 << 5 << "1200";
        QTest::newRow("großer Steigungswert 10") << 1234567.891 << 10 << "1234567.891";
        QTest::newRow("großer Steigungswert 5") << 1234567.891 << 5 << "1.2346E6";
    }
    void allgemein() {
        QFETCH(double, wert);
        QFETCH(int, p);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(ZahlAllgemein(wert, p)), text);
    }

    void allgemeinErweitert_data() {
        // QtTest keeps column values by metatype, which is why long double is declared as one at
        // the top.
        QTest::addColumn<long double>("wert");
        QTest::addColumn<int>("p");
        QTest::addColumn<QString>("text");
        // The value is beyond DBL_MAX, so a detour through double would turn it into infinity.
        QTest::newRow("jenseits double") << 1e4000L << 5 << "1E4000";
        QTest::newRow("ein Drittel") << 1.0L / 3 << 18 << "0.333333333333333333";
        QTest::newRow("e") << std::exp(1.0L) << 10 << "2.718281828";
        // Doubles near 2 are 4.4E-16 apart, so in double the 1e-17 would vanish; the 18th digit
        // shows that it was kept.
        QTest::newRow("ungerundet") << 2.0L + 1e-17L << 18 << "2.00000000000000001";
    }
    void allgemeinErweitert() {
        QFETCH(long double, wert);
        QFETCH(int, p);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(ZahlAllgemein(wert, p)), text);
    }

    // n is the number of decimals, p the limit on significant digits. Unlike in allgemein,
    // trailing zeros stay up to n decimals.
    void fest_data() {
        QTest::addColumn<double>("wert");
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << 0.0 << 8 << 3 << "0.000";
        QTest::newRow("minus null") << -0.0 << 8 << 2 << "0.00";
        QTest::newRow("führende Nullen") << 0.005 << 8 << 4 << "0.0050";
        QTest::newRow("Hälfte aufwärts") << 2.5 << 8 << 0 << "3";
        QTest::newRow("negative Hälfte") << -2.5 << 8 << 0 << "-3";
        // The sign is decided after rounding: -0.04 becomes 0.0 without a minus, while -0.05 in
        // the next row keeps its minus as -0.1.
        QTest::newRow("gerundet auf null ohne Minus") << -0.04 << 8 << 1 << "0.0";
        QTest::newRow("negativ gerundet") << -0.05 << 8 << 1 << "-0.1";
        // p wins over n: seven digits give 1234568, and the two decimals are then filled with
        // zeros rather than with .89.
        QTest::newRow("Stellen begrenzt") << 1234567.891 << 7 << 2 << "1234568.00";
        QTest::newRow("wissenschaftlich") << 123456789.0 << 8 << 2 << "1.2345679E8";
        // Eight digits round 99999999.6 up to 100000000, which has nine places before the point
        // and therefore goes scientific.
        QTest::newRow("Übertrag wissenschaftlich") << 99999999.6 << 8 << 0 << "1E8";
        QTest::newRow("Nullen in den Nachkommastellen") << 123.456789 << 8 << 6 << "123.456790";
        QTest::newRow("drei Stellen") << 2.5 << 8 << 3 << "2.500";
        QTest::newRow("unter halbem Tausendstel") << 0.0004 << 8 << 3 << "0.000";
        QTest::newRow("halbes Tausendstel") << 0.0005 << 8 << 3 << "0.001";
        QTest::newRow("Übertrag in die Einer") << 9.9996 << 8 << 3 << "10.000";
        QTest::newRow("kein Übertrag") << 9.9995 << 8 << 3 << "9.999";
        QTest::newRow("Teilstrich") << 8.8 << 7 << 1 << "8.8";
        QTest::newRow("Teilstrich y") << 19.8 << 7 << 2 << "19.80";
        QTest::newRow("sechs Stellen") << -1.25 << 8 << 6 << "-1.250000";
        QTest::newRow("subnormal") << 5e-324 << 8 << 4 << "0.0000";
    }
    void fest() {
        QFETCH(double, wert);
        QFETCH(int, p);
        QFETCH(int, n);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(ZahlFest(wert, p, n)), text);
    }

    // TextZahl is lenient: blanks around the number are ignored, a lone point counts as 0, and an
    // E without digits leaves the mantissa as it is.
    void textZahl_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("wert");
        QTest::newRow("Blanks") << " 1.5 " << 1.5;
        QTest::newRow("Punkt") << "." << 0.0;
        QTest::newRow("e3") << "1e3" << 1000.0;
        QTest::newRow("E+3") << "1E+3" << 1000.0;
        QTest::newRow("E ohne Ziffern") << "1E" << 1.0;
        QTest::newRow("minus Punkt") << "-.5" << -0.5;
        QTest::newRow("Plus") << "+2" << 2.0;
        // Too small for a double gives 0 without an error, unlike the overflow in
        // textZahlUeberlauf.
        QTest::newRow("E499") << "1E-499" << 0.0;
        QTest::newRow("viele Ziffern") << "0.1000000000000000000000000000000000001" << 0.1;
    }
    void textZahl() {
        QFETCH(QString, text);
        QFETCH(double, wert);
        // QCOMPARE on doubles allows a relative difference of about 1E-12; exact agreement is
        // tested in rundreise.
        QCOMPARE(alsDouble(TextZahl(text.toStdString())), wert);
    }

    void textZahlFalsch_data() {
        QTest::addColumn<QString>("text");
        // The text serves as its own row name. A tab is not taken for a blank, and 1E5000 exceeds
        // what even an 80-bit long double holds.
        for (const char* t : {"", "  ", "+", "E5", "1,5", "1 2", "1E5000", "\t1", "1.5.", "--1"})
            QTest::newRow(t) << t;
    }
    void textZahlFalsch() {
        QFETCH(QString, text);
        try {
            // The result is dropped on purpose: what counts is the exception, and its message must
            // quote the input unchanged, blanks included.
            TextZahl(text.toStdString());
            QFAIL("no error");
        } catch (const Fehler& f) {
            QCOMPARE(QString::fromUtf8(f.what()),
                     "'" + text + "' ist kein gültiger Gleitkommawert");
        }
    }

    // 1E500 fits the extended type, so reading and printing succeed, and the overflow arises in
    // alsDouble, as Gleitkommafehler.
    void textZahlUeberlauf() {
        const long double v = TextZahl("1E500");
        QCOMPARE(ZahlAllgemein(v, 5), std::string("1E500"));
        try {
            alsDouble(v);
            QFAIL("no overflow");
        } catch (const Gleitkommafehler& f) {
            QCOMPARE(QString::fromUtf8(f.what()), QString("Gleitkommaüberlauf"));
        }
    }

    // TextWert reports instead of throwing. pos is 0 for an accepted text, otherwise the 1-based
    // place of the first wrong character: 4 for the second point in 1.5.2, and one past the end
    // when the text stops too early, as 4 for 1E+.
    void textWert_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("wert");
        QTest::addColumn<int>("pos");
        QTest::newRow("leer") << "" << 0.0 << 1;
        QTest::newRow("zwei Blanks") << "  " << 0.0 << 3;
        QTest::newRow("Minus") << "-" << 0.0 << 2;
        QTest::newRow("Blank vorn") << " 7" << 7.0 << 0;
        QTest::newRow("Blank hinten") << "7 " << 0.0 << 2;
        QTest::newRow("Komma") << "1,5" << 0.0 << 2;
        QTest::newRow("zwei Punkte") << "1.5.2" << 0.0 << 4;
        QTest::newRow("E ohne Ziffer") << "1E" << 0.0 << 3;
        QTest::newRow("E+ ohne Ziffer") << "1E+" << 0.0 << 4;
        QTest::newRow("e-2") << "1e-2" << 0.01 << 0;
        // Here a mantissa without digits is accepted as 0, whereas TextZahl refuses the same text.
        QTest::newRow("E5") << "E5" << 0.0 << 0;
        QTest::newRow("Punkt") << "." << 0.0 << 0;
        QTest::newRow("Buchstabe im Exponent") << "1E5x" << 0.0 << 4;
        QTest::newRow("negativ") << "-12.25" << -12.25 << 0;
        QTest::newRow("Unterlauf") << "1e-400" << 0.0 << 0;
        // QCOMPARE's tolerance is no help this far down: one step of 4.9E-324 times 1E12 is far
        // more than 4E-320, so the value must match exactly.
        QTest::newRow("subnormal") << "4e-320" << 4e-320 << 0;
        // Overflow is not a wrong character: pos stays 0 and the value becomes infinity with the
        // sign of the text.
        QTest::newRow("Überlauf") << "1e400" << HUGE_VAL << 0;
        QTest::newRow("Überlauf negativ") << "-2e308" << -HUGE_VAL << 0;
        QTest::newRow("größter") << "1.7976931348623157e308" << DBL_MAX << 0;
        // The exponent exceeds a 32-bit int, so it must be limited while it is read and not wrap
        // around.
        QTest::newRow("riesiger Exponent") << "0.0001e99999999999999" << HUGE_VAL << 0;
    }
    void textWert() {
        QFETCH(QString, text);
        QFETCH(double, wert);
        QFETCH(int, pos);
        const TextWertErgebnis e = TextWert(text.toStdString());
        QCOMPARE(e.pos, pos);
        // For a refused text the value is not compared; the 0.0 in those rows is a filler.
        if (pos == 0) QCOMPARE(e.wert, wert);
    }

    // 17 significant digits identify every double: formatting and reading
    // back must give the same bits, across the whole range.
    void rundreise() {
        // The fixed seed repeats the same bit patterns on each run, so a failure can be
        // reproduced.
        std::mt19937_64 zufall(12345);
        for (int i = 0; i < 200000; ++i) {
            double v;
            const uint64_t bits = zufall();
            std::memcpy(&v, &bits, sizeof v);
            // Random bits also form infinities and NaNs, about one in 2048, which have no number
            // text to read back.
            if (!std::isfinite(v)) continue;
            const std::string t = ZahlAllgemein(v, 17);
            const double zurueck = alsDouble(TextZahl(t));
            const TextWertErgebnis w = TextWert(t);
            // != compares without QCOMPARE's tolerance, so a difference in the last bit fails too.
            if (zurueck != v || w.pos != 0 || w.wert != v) QFAIL(t.c_str());
        }
    }

    // The shortcut for ordinary values gives exactly the texts of the
    // 18-digit rule, also right at and next to the halves.
    void festSchnellWieExakt() {
        std::mt19937_64 zufall(99);
        std::uniform_real_distribution<double> mantisse(1, 10);
        // The values reach from 1E-8 to below 1E10 and p starts at 2, so plain and scientific
        // texts both occur.
        std::uniform_int_distribution<int> exponent(-8, 9), kommastellen(0, 9), praezision(2, 18),
            art(0, 3);
        for (int i = 0; i < 2'000'000; ++i) {
            const int n = kommastellen(zufall);
            double v = mantisse(zufall) * std::pow(10.0, exponent(zufall));
            switch (art(zufall)) {
            case 0: // a half at the rounding position
                // For v = 3.14159 and n = 2: floor(314.159) + 0.5 = 314.5, divided by 100 gives
                // 3.145. Such quotients are mostly inexact in binary and land just beside the
                // half.
                v = (std::floor(v * std::pow(10.0, n)) + 0.5) / std::pow(10.0, n);
                break;
            case 1: // a value with just the shown decimals
                v = std::round(v * std::pow(10.0, n)) / std::pow(10.0, n);
                break;
            case 2: // the neighbours of a half
                // The halves here are those of three decimals whatever n is; nextafter moves one
                // double towards 0 or away from it.
                v = std::nextafter((std::floor(v * 1000) + 0.5) / 1000, zufall() & 1 ? 0.0 : 1e30);
                break;
            default:
                break;
            }
            // The sign comes last, so that floor and round above work on positive values.
            if (zufall() & 1) v = -v;
            const int p = praezision(zufall);
            const std::string schnell = ZahlFest(v, p, n), exakt = ZahlFestExakt(v, p, n);
            if (schnell != exakt)
                QFAIL(qPrintable(
                    QString("%1 (%2, %3): %4 instead of %5")
                        .arg(QString::number(v, 'g', 17))
                        .arg(p)
                        .arg(n)
                        .arg(QString::fromStdString(schnell), QString::fromStdString(exakt))));
        }
    }

    // Short decimal texts take a shortcut too: it must give the nearest double.
    void textWertSchnell() {
        std::mt19937_64 zufall(17);
        // Up to 16 digits reach past 2^53, about 9.007E15, so digit strings that a double holds
        // exactly and longer ones both occur.
        std::uniform_int_distribution<int> stellen(1, 16), punkt(0, 16), exponent(-30, 30);
        for (int i = 0; i < 1'000'000; ++i) {
            std::string t;
            const int k = stellen(zufall);
            for (int j = 0; j < k; ++j) t.push_back(char('0' + zufall() % 10));
            // The limit keeps the point inside the text: p = 0 gives a form like .407, p = k one
            // like 407. with the point at the end.
            const int p = std::min(punkt(zufall), k);
            t.insert(t.begin() + p, '.');
            if (zufall() & 1) t += "e" + std::to_string(exponent(zufall));
            double erwartet = 0;
            // from_chars ignores the locale and rounds to the nearest double, which makes it the
            // reference. With these lengths and exponents nonzero values stay between 1E-46 and
            // 1E46, so it cannot run out of range.
            std::from_chars(t.data(), t.data() + t.size(), erwartet);
            const TextWertErgebnis w = TextWert(t);
            if (w.pos != 0 || w.wert != erwartet) QFAIL(t.c_str());
        }
    }

    // The rows fit a comparison of the last character's code with that of the point, 46: blank
    // (32), minus (45) and the point itself get nothing appended, the slash (47) and letters do.
    // An empty message becomes a lone point.
    void fehlerberichtText_data() {
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("bericht");
        QTest::newRow("Punkt angehängt") << "Gleitkommaüberlauf"
                                         << "Gleitkommaüberlauf.";
        QTest::newRow("schon Punkt") << "Sicherungsdatei kann nicht angelegt werden."
                                     << "Sicherungsdatei kann nicht angelegt werden.";
        QTest::newRow("Zeichen unter Punkt") << "abc-"
                                             << "abc-";
        QTest::newRow("Blank am Ende") << "abc "
                                       << "abc ";
        QTest::newRow("Schrägstrich") << "a/"
                                      << "a/.";
        QTest::newRow("Anführung") << "'1,5' ist kein gültiger Gleitkommawert"
                                   << "'1,5' ist kein gültiger Gleitkommawert.";
        QTest::newRow("leer") << ""
                              << ".";
    }
    void fehlerberichtText() {
        QFETCH(QString, meldung);
        QFETCH(QString, bericht);
        QCOMPARE(QString::fromStdString(berichtText(meldung.toStdString())), bericht);
    }
};

// A QCoreApplication is enough, since no test here opens a window.
QTEST_GUILESS_MAIN(ZahltexteTest)
#include "zahltexte_test.moc"
