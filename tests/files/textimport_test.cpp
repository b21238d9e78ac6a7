// The text and CSV import and the CSV export, without a window: one small
// file per dialect written and read back through the file functions.

#include "app/fehler.h"
#include "app/zahltexte.h"
#include "files/csvexport.h"
#include "files/dateien.h"
#include "files/textimport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

// Drives the import and export with tables of small inputs and compares texts, counts, messages
// and values. For the import, bytes go through a temporary file into textDateiLesen, which settles
// separator, decimal sign, encoding, names and numeric columns, and textPaare then takes the pairs
// from two chosen columns. zahlLesen is tested on single fields, and csvText and csvSpeichern on
// their output, which is also imported again. Doubles are mostly compared by their bits, because
// == would take -0.0 for 0.0 and hide a lost sign.
std::uint64_t bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// The file as the import sees it: written to disk and read back.
std::string ueberDatei(const QByteArray& inhalt) {
    // The folder is deleted when the function returns, so the content is read back before that and
    // returned as a string of its own.
    QTemporaryDir ordner;
    const std::string pfad = ordner.filePath("messung.csv").toStdString();
    dateiErsetzen(pfad, inhalt.toStdString());
    std::string bytes;
    // This helper returns a value, so it cannot use QVERIFY, which returns without one. A file
    // that cannot be read ends the program instead.
    if (!dateiLesen(pfad, bytes)) qFatal("fixture not readable");
    return bytes;
}

// Turns an expected Fehler into its message, so that it can be compared like any other value. No
// exception gives an empty string, which fails against an expected message. Exceptions of other
// types pass through.
QString fehlerVon(const std::function<void()>& f) {
    try {
        f();
    } catch (const Fehler& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// As a QStringList, a column list can be stored in a data row and compared with it directly.
QStringList alsListe(const std::vector<std::string>& v) {
    QStringList l;
    for (const auto& s : v) l << QString::fromStdString(s);
    return l;
}

// One character for each column, so "1101" means that the third of four columns is not numeric.
QString numerischMuster(const TextDatei& d) {
    QString m;
    for (bool n : d.numerisch) m += n ? '1' : '0';
    return m;
}

// A phyphox-like recording whose second column has no value for longer
// than the rows looked at first.
QByteArray langerNaNAnfang() {
    QByteArray t = "t,y\n";
    for (int i = 0; i < 300; ++i) t += QByteArray::number(i) + ",NaN\n";
    return t + "300,1.5\n";
}

} // namespace

// Qt Test runs each private slot as a test. Where a slot with the same name and the ending _data
// exists, it fills a table first, and the test runs once for each row of it.
class TextimportTest : public QObject {
    Q_OBJECT
private slots:
    // strtod is the independent reference for the nearest double; it reads
    // the point only in the C locale.
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    // The values of a row are streamed in the order in which the columns are added here, and each
    // must have exactly the type of its column.
    void dialekte_data() {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("trenner");
        QTest::addColumn<QString>("dezimal");
        QTest::addColumn<int>("kodierung");
        QTest::addColumn<QStringList>("namen");
        QTest::addColumn<QString>("numerisch");
        QTest::addColumn<QStringList>("xTexte");
        QTest::addColumn<QStringList>("yTexte");
        QTest::addColumn<int>("uebersprungen");
        QTest::addColumn<int>("ersteZeile");
        QTest::addColumn<QString>("ersteText");
        // The encoding travels as int, because that is the type of its column; the test converts
        // the result the same way.
        const int utf8 = int(Kodierung::Utf8);
        QTest::newRow("Komma, Punkt, Kopf in Anführungszeichen, NaN")
            << QByteArray("\"Time (s)\",\"Linear Acceleration x (m/s^2)\",\"Linear Acceleration "
                          "y (m/s^2)\",\"Absolute acceleration (m/s^2)\"\n"
                          "0.000000000E0,NaN,NaN,NaN\n"
                          "3.822818600E-2,-1.234567890E-1,5.500000000E0,5.501385263E0\n"
                          "7.645637200E-2,2.500000000E-1,NaN,2.500000000E-1\n")
            << ","
            << "." << utf8
            << QStringList{"Time (s)", "Linear Acceleration x (m/s^2)",
                           "Linear Acceleration y (m/s^2)", "Absolute acceleration (m/s^2)"}
            << "1111" << QStringList{"3.822818600E-2", "7.645637200E-2"}
            << QStringList{"-1.234567890E-1", "2.500000000E-1"} << 1 << 2
            << "0.000000000E0,NaN,NaN,NaN";
        QTest::newRow("Tab, Punkt")
            << QByteArray("t\tU\n0.0\t1.5\n0.1\t-1.75\n") << "\t"
            << "." << utf8 << QStringList{"t", "U"} << "11" << QStringList{"0.0", "0.1"}
            << QStringList{"1.5", "-1.75"} << 0 << 0 << "";
        // The expected texts always have a decimal point: "0,5" comes back as "0.5". Exponent and
        // plus sign stay as they were written.
        QTest::newRow("Semikolon, Dezimalkomma, Kopf in Anführungszeichen")
            << QByteArray("\"Zeit in s\";\"Weg in m\"\n0,5;3,822818600E-2\n1,0;-1e5\n2;+2\n") << ";"
            << "," << utf8 << QStringList{"Zeit in s", "Weg in m"} << "11"
            << QStringList{"0.5", "1.0", "2"} << QStringList{"3.822818600E-2", "-1e5", "+2"} << 0
            << 0 << "";
        // The comma is separator and decimal sign at once, and only the quotes tell them apart. A
        // doubled quote in a name stands for one, and the blank line at the end is not a skipped
        // row.
        QTest::newRow("Tabellenexport: BOM, CR LF, \"1,5\"")
            << QByteArray("\xEF\xBB\xBFx,\"Weg \"\"s\"\" in m\"\r\n\"1,5\",\"2,25\"\r\n3,\"-0,"
                          "125\"\r\n\r\n")
            << ","
            << "," << int(Kodierung::Utf8MitBom) << QStringList{"x", "Weg \"s\" in m"} << "11"
            << QStringList{"1.5", "3"} << QStringList{"2.25", "-0.125"} << 0 << 0 << "";
        // Any run of blanks and tabs separates two fields here, and blanks at either end of a line
        // add no field. Comment lines may stand before and after the data.
        QTest::newRow("Leerzeichen, Kommentare")
            << QByteArray("# Logger 7\n% Kanal A\n   t    U\n  0.0   1.5\n\n  0.1 \t 1.75   \n# "
                          "Ende\n")
            << " "
            << "." << utf8 << QStringList{"t", "U"} << "11" << QStringList{"0.0", "0.1"}
            << QStringList{"1.5", "1.75"} << 0 << 0 << "";
        // The byte B0 followed by a line's next character is not valid UTF-8, so the text must be
        // read as Windows-1252, where 80 is the euro sign.
        QTest::newRow("Windows-1252 mit °, µ und €")
            << QByteArray("Winkel in \xB0;Spannung in \xB5V;Preis in \x80\r\n10;0,5;1\r\n20;0,"
                          "25;2\r\n")
            << ";"
            << "," << int(Kodierung::Windows1252)
            << QStringList{"Winkel in °", "Spannung in µV", "Preis in €"} << "111"
            << QStringList{"10", "20"} << QStringList{"0.5", "0.25"} << 0 << 0 << "";
        // Here µ is the valid UTF-8 sequence C2 B5, which is recognised without a BOM. No field
        // has a decimal sign, and beside a semicolon the comma is then expected.
        QTest::newRow("UTF-8 ohne BOM mit µ")
            << QByteArray("t;U in \xC2\xB5V\n1;2\n") << ";"
            << "," << utf8 << QStringList{"t", "U in µV"} << "11" << QStringList{"1"}
            << QStringList{"2"} << 0 << 0 << "";
        QTest::newRow("nur CR") << QByteArray("x\ty\r1.5\t2\r\r3\t4.25\rNaN\t1\r") << "\t"
                                << "." << utf8 << QStringList{"x", "y"} << "11"
                                << QStringList{"1.5", "3"} << QStringList{"2", "4.25"} << 1 << 5
                                << "NaN\t1";
        QTest::newRow("Vorspann, Zeilenumbruch im Kopf")
            << QByteArray("Versuch: Federpendel\nDatum: heute\n\"Zeit\nin s\",Weg\n0.1,NaN\n0.2,"
                          "0.5\n")
            << ","
            << "." << utf8 << QStringList{"Zeit\nin s", "Weg"} << "11" << QStringList{"0.2"}
            << QStringList{"0.5"} << 1 << 5 << "0.1,NaN";
        // Two tabs in a row enclose an empty field, which keeps its place as a column without name
        // or numbers. The columns after it must not move to the left.
        QTest::newRow("Tab, Dezimalkomma, leere Spalte")
            << QByteArray("t\tx\t\ty\n0,5\t1,5\t\t2\n1\t2,5\t\t3\n") << "\t"
            << "," << utf8 << QStringList{"t", "x", "", "y"} << "1101" << QStringList{"0.5", "1"}
            << QStringList{"1.5", "2.5"} << 0 << 0 << "";
        QTest::newRow("Semikolon, Punkt")
            << QByteArray("a;b\n1.5;2.5\n") << ";"
            << "." << utf8 << QStringList{"a", "b"} << "11" << QStringList{"1.5"}
            << QStringList{"2.5"} << 0 << 0 << "";
        // The header alone has more commas than semicolons, but the comma would cut "1,7552;0,1"
        // into 1, "7552;0" and 1. The semicolon gives two clean numbers in the data row.
        QTest::newRow("Kopf mit Zahlen zwischen Kommas")
            << QByteArray("1,2,3,4 Hz;U in V\n1,7552;0,1\n") << ";"
            << "," << utf8 << QStringList{"1,2,3,4 Hz", "U in V"} << "11" << QStringList{"1.7552"}
            << QStringList{"0.1"} << 0 << 0 << "";
        // Three words stand above two columns, so they cannot be assigned. The list of names is
        // then empty rather than filled in part.
        QTest::newRow("Kopf ohne passende Felder gibt keine Namen")
            << QByteArray("Messung vom Montag\n0.1 0.5\n0.2 0.7\n") << " "
            << "." << utf8 << QStringList{} << "11" << QStringList{"0.1", "0.2"}
            << QStringList{"0.5", "0.7"} << 0 << 0 << "";
        // A column must not be judged by its first rows alone: y becomes numeric through its last
        // row.
        QTest::newRow("NaN-Spalte länger als die ersten Zeilen")
            << langerNaNAnfang() << ","
            << "." << utf8 << QStringList{"t", "y"} << "11" << QStringList{"300"}
            << QStringList{"1.5"} << 300 << 2 << "0,NaN";
    }
    // Only the input and the lists compared by hand are fetched; QTEST takes the other expected
    // values from the table by column name.
    void dialekte() {
        QFETCH(QByteArray, inhalt);
        QFETCH(QStringList, xTexte);
        QFETCH(QStringList, yTexte);
        const TextDatei d = textDateiLesen(ueberDatei(inhalt));
        QTEST(QString(d.trenner), "trenner");
        QTEST(QString(d.dezimal), "dezimal");
        QTEST(int(d.kodierung), "kodierung");
        QTEST(alsListe(d.namen), "namen");
        QTEST(numerischMuster(d), "numerisch");
        // The stored count must agree with the flags, which are kept separately.
        QCOMPARE(d.numerischeSpalten, size_t(numerischMuster(d).count('1')));

        // At least two indexes exist here, because textDateiLesen throws for a file with fewer
        // than two numeric columns. For "1101" they are 0, 1 and 3, and the first two are used.
        const std::vector<size_t> z = d.zahlenSpalten();
        const TextPaare p = textPaare(d, z[0], z[1]);
        QStringList xs, ys;
        for (size_t i = 0; i < p.anzahl(); ++i) {
            // The copy into a std::string gives strtod the terminating zero that it needs.
            xs << QString::fromStdString(std::string(p.xText(i)));
            ys << QString::fromStdString(std::string(p.yText(i)));
            // Each value is the nearest double to its text.
            QCOMPARE(bits(p.x[i]), bits(std::strtod(std::string(p.xText(i)).c_str(), nullptr)));
            QCOMPARE(bits(p.y[i]), bits(std::strtod(std::string(p.yText(i)).c_str(), nullptr)));
        }
        QCOMPARE(xs, xTexte);
        QCOMPARE(ys, yTexte);
        QTEST(int(p.uebersprungen), "uebersprungen");
        // When no row was skipped, the line is 0 and the text empty.
        QTEST(int(p.ersteUebersprungeneZeile), "ersteZeile");
        QTEST(QString::fromStdString(p.ersteUebersprungene), "ersteText");
    }

    // For a field that is no number, the columns text and wert are mere fillers; the test returns
    // before using them.
    void zahlen_data() {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("dezimal");
        QTest::addColumn<bool>("zahl");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("wert");
        // The smallest double above zero, about 4.94e-324.
        const double min = std::numeric_limits<double>::denorm_min();
        QTest::newRow("Exponent") << "3.822818600E-2"
                                  << "." << true << "3.822818600E-2" << 3.822818600E-2;
        QTest::newRow("Exponent mit Komma") << "3,822818600E-2"
                                            << "," << true << "3.822818600E-2" << 3.822818600E-2;
        QTest::newRow("negativ, kleines e") << "-1e5"
                                            << "." << true << "-1e5" << -1e5;
        QTest::newRow("Pluszeichen") << "+2"
                                     << "." << true << "+2" << 2.0;
        QTest::newRow("ohne Ganzes") << ".5"
                                     << "." << true << ".5" << 0.5;
        QTest::newRow("ohne Ganzes, Komma") << "-,25"
                                            << "," << true << "-.25" << -0.25;
        QTest::newRow("Punkt am Ende") << "5."
                                       << "." << true << "5." << 5.0;
        QTest::newRow("0.1") << "0.1"
                             << "." << true << "0.1" << 0.1;
        // Passes only if the sign of zero survives, since the values are compared by bits.
        QTest::newRow("minus null") << "-0"
                                    << "." << true << "-0" << -0.0;
        // This is 2^53 + 1, exactly halfway between the doubles ending in 992 and 994. A tie goes
        // to the even mantissa, which is 992.
        QTest::newRow("Mitte, zur geraden")
            << "9007199254740993"
            << "." << true << "9007199254740993" << 9007199254740992.0;
        // The last digit lifts the value just above the halfway point, so it rounds up to 994.
        // Dropping digits too far behind the point would give 992.
        QTest::newRow("knapp über der Mitte")
            << "9007199254740993.00000000000000000001"
            << "." << true << "9007199254740993.00000000000000000001" << 9007199254740994.0;
        // Just below the smallest normal double, 2.2250738585072014e-308, so the nearest double is
        // the largest subnormal one.
        QTest::newRow("kleinste normale Grenze")
            << "2.2250738585072011e-308"
            << "." << true << "2.2250738585072011e-308" << 2.2250738585072011e-308;
        QTest::newRow("kleinste subnormale") << "4,9406564584124654E-324"
                                             << "," << true << "4.9406564584124654E-324" << min;
        // Half of the smallest double is about 2.47e-324. 3e-324 lies above it and rounds up to
        // that double, while 2e-324 in the next row rounds to zero.
        QTest::newRow("über der halben kleinsten") << "3e-324"
                                                   << "." << true << "3e-324" << min;
        QTest::newRow("unter der halben kleinsten") << "2e-324"
                                                    << "." << true << "2e-324" << 0.0;
        // A value too small for a double is still a number and becomes a zero with its sign. A
        // value too large is rejected, as the rows below show.
        QTest::newRow("weit unter dem Bereich") << "-1e-400"
                                                << "." << true << "-1e-400" << -0.0;
        // Slightly above DBL_MAX as text, but nearer to it than to the next step, so it rounds
        // down to DBL_MAX. With a 9 as last digit it would round beyond the range and is no
        // number.
        QTest::newRow("größte") << "1.7976931348623158e308"
                                << "." << true << "1.7976931348623158e308" << DBL_MAX;
        QTest::newRow("über der größten") << "1.7976931348623159e308"
                                          << "." << false << "" << 0.0;
        QTest::newRow("1e400") << "1e400"
                               << "." << false << "" << 0.0;
        QTest::newRow("NaN") << "NaN"
                             << "." << false << "" << 0.0;
        QTest::newRow("inf") << "inf"
                             << "." << false << "" << 0.0;
        QTest::newRow("leer") << ""
                              << "." << false << "" << 0.0;
        QTest::newRow("nur Punkt") << "."
                                   << "." << false << "" << 0.0;
        QTest::newRow("ohne Mantisse") << "e5"
                                       << "." << false << "" << 0.0;
        QTest::newRow("Exponent ohne Ziffern") << "1e+"
                                               << "." << false << "" << 0.0;
        // Only the decimal sign passed in is accepted. The other one makes the field invalid
        // instead of ending the number early at 1.
        QTest::newRow("Komma bei Punkt") << "1,5"
                                         << "." << false << "" << 0.0;
        QTest::newRow("Punkt bei Komma") << "1.5"
                                         << "," << false << "" << 0.0;
        QTest::newRow("Tausenderpunkt") << "1.234,5"
                                        << "," << false << "" << 0.0;
        QTest::newRow("hexadezimal") << "0x10"
                                     << "." << false << "" << 0.0;
        QTest::newRow("Leerzeichen innen") << "1 000"
                                           << "." << false << "" << 0.0;
        QTest::newRow("zwei Vorzeichen") << "--1"
                                         << "." << false << "" << 0.0;
    }
    // Checks that zahlLesen appends the number's text to what the string already holds, and that
    // it leaves the string alone when the field is no number.
    void zahlen() {
        QFETCH(QString, feld);
        QFETCH(QString, dezimal);
        QFETCH(bool, zahl);
        QFETCH(double, wert);
        // Six characters stand before the result, which is why the text is cut at 6 below.
        std::string text = "davor ";
        // A start value that no row expects, so a w left unset would be noticed.
        double w = 42;
        QCOMPARE(zahlLesen(feld.toStdString(), dezimal.at(0).toLatin1(), text, w), zahl);
        if (!zahl) {
            QCOMPARE(text, std::string("davor "));
            return;
        }
        QTEST(QString::fromStdString(text.substr(6)), "text");
        QCOMPARE(bits(w), bits(wert));
        // The text reads back to the value in the table and by the C library.
        const TextWertErgebnis zurueck = TextWert(text.substr(6));
        // Position 0 is the expected mark for a text that was accepted.
        QCOMPARE(zurueck.pos, 0);
        QCOMPARE(bits(zurueck.wert), bits(wert));
        QCOMPARE(bits(std::strtod(text.substr(6).c_str(), nullptr)), bits(wert));
    }

    // Two messages are told apart: one for a file with nothing but blank space, one for content
    // that does not give two numeric columns.
    void fehler_data() {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("meldung");
        const QString leer = "Die Datei ist leer";
        const QString keineZwei = "Die Datei enthält keine zwei Spalten mit Zahlen";
        QTest::newRow("leer") << QByteArray() << leer;
        QTest::newRow("nur BOM") << QByteArray("\xEF\xBB\xBF") << leer;
        QTest::newRow("nur Leerzeilen") << QByteArray("\r\n \t\n\n") << leer;
        // Comments count as content, so this file is not called empty.
        QTest::newRow("nur Kommentare") << QByteArray("# a\n% b\n") << keineZwei;
        QTest::newRow("eine Zahlenspalte") << QByteArray("Zeit\n1\n2.5\n3\n") << keineZwei;
        // Split at the comma, these lines would look like two columns: 1 and 5, 2 and 25, 3 and
        // 125. They must be taken as one column with decimal commas.
        QTest::newRow("eine Spalte mit Dezimalkomma")
            << QByteArray("Weg in m\n1,5\n2,25\n3,125\n") << keineZwei;
        QTest::newRow("Zahlen und Text") << QByteArray("1;a\n2;b\n") << keineZwei;
        // A column with nothing but NaN is not numeric; it takes at least one number, as in the
        // long NaN column above.
        QTest::newRow("nur NaN neben Zahlen") << QByteArray("1,NaN\n2,NaN\n") << keineZwei;
        // The length is given because the data starts with a zero byte. Without it the array would
        // end there and be empty, which leads to the other message.
        QTest::newRow("Binärdaten") << QByteArray("\x00\x01\xFF\xFE\x10\x80", 6) << keineZwei;
    }
    void fehler() {
        QFETCH(QByteArray, inhalt);
        QTEST(fehlerVon([&] { textDateiLesen(ueberDatei(inhalt)); }), "meldung");
    }

    // Shows that the pairs depend on the chosen columns and their order, all on one file with a
    // text column and a NaN.
    void spaltenwahl() {
        const TextDatei d = textDateiLesen(ueberDatei("t;Name;x;y\n"
                                                      "0;a;1,5;2\n"
                                                      "1;b;3;4,5\n"
                                                      "2;\"c;d\";NaN;6\n"));
        QCOMPARE(numerischMuster(d), QString("1011"));
        QCOMPARE(d.numerischeSpalten, size_t(3));
        QCOMPARE(d.zahlenSpalten(), (std::vector<size_t>{0, 2, 3}));
        // The preview holds the data rows without the header, with quotes removed and the
        // separator inside them kept.
        QCOMPARE(d.vorschau.size(), size_t(3));
        QCOMPARE(alsListe(d.vorschau[2]), (QStringList{"2", "c;d", "NaN", "6"}));

        const TextPaare p = textPaare(d, 3, 2);
        QCOMPARE(p.x, (std::vector<double>{2, 4.5}));
        QCOMPARE(p.y, (std::vector<double>{1.5, 3}));
        QCOMPARE(p.xText(1), std::string_view("4.5"));
        QCOMPARE(p.uebersprungen, size_t(1));
        QCOMPARE(p.ersteUebersprungeneZeile, size_t(4));
        // The skipped row is given as it stands in the file, quotes included, unlike the preview.
        QCOMPARE(p.ersteUebersprungene, std::string("2;\"c;d\";NaN;6"));

        // The same row counts here, because neither of these two columns has the NaN.
        QCOMPARE(textPaare(d, 0, 3).y, (std::vector<double>{2, 4.5, 6}));
        // Column 1 holds only text, so no row gives a pair, and that is an error rather than an
        // empty result.
        QCOMPARE(fehlerVon([&] { textPaare(d, 1, 0); }),
                 QString("Die gewählten Spalten enthalten kein Zahlenpaar"));
        // The file has columns 0 to 3. A wrong index is a mistake of the caller and gives
        // std::out_of_range instead of a Fehler with a message for the user.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, textPaare(d, 0, 4));
    }

    // Every kind of row that has no pair in the chosen columns is counted,
    // and the first one named with its line, whatever the line ends.
    void uebersprungeneZeilen_data() {
        QTest::addColumn<QByteArray>("zeilenende");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("CR") << QByteArray("\r");
    }
    void uebersprungeneZeilen() {
        QFETCH(QByteArray, zeilenende);
        // Among the rows are an empty field, NaN, inf, a number beyond the range, a word and a row
        // that is too short.
        const QList<QByteArray> zeilen = {
            "# Messung", "x,y,z",     "1,2,3",   "",  "2,,3",  "3,NaN,3",
            "4,inf,3",   "5,1e999,3", "6,abc,3", "7", "8,9,0", ",,",
        };
        const TextDatei d = textDateiLesen(ueberDatei(zeilen.join(zeilenende) + zeilenende));
        const TextPaare p = textPaare(d, 0, 1);
        // Reading goes on after a row without a pair, so the values of "8,9,0" are still found.
        QCOMPARE(p.x, (std::vector<double>{1, 8}));
        QCOMPARE(p.y, (std::vector<double>{2, 9}));
        QCOMPARE(p.uebersprungen, size_t(6));
        QCOMPARE(p.ersteUebersprungeneZeile, size_t(5));
        QCOMPARE(p.ersteUebersprungene, std::string("2,,3"));
    }

    void fortschritt() {
        QByteArray t = "a\tb\n";
        // Each row has 4 bytes and so has the header, which makes a file of 800004 bytes, enough
        // for several progress calls.
        for (int i = 0; i < 200000; ++i) t += "1\t2\n";
        const TextDatei d = textDateiLesen(ueberDatei(t));
        std::vector<size_t> stand;
        const TextPaare p = textPaare(d, 0, 1, [&](size_t gelesen, size_t gesamt) {
            // A failed QCOMPARE returns only from the lambda. The test is marked as failed, but
            // textPaare goes on.
            QCOMPARE(gesamt, d.text.size());
            stand.push_back(gelesen);
        });
        QCOMPARE(p.anzahl(), size_t(200000));
        // Three calls for 200000 rows: progress is reported at wide intervals, not for every row.
        QCOMPARE(stand.size(), size_t(3));
        QVERIFY(std::is_sorted(stand.begin(), stand.end()));
        // No call announces the end, so a caller must not wait for the read count to reach the
        // total.
        QVERIFY(stand.back() < d.text.size());
    }

    // The pairs are the same for every row, (1.5, 0.1) and (-0.0, 1e308); only captions and
    // dialect vary.
    void csvText_data() {
        QTest::addColumn<int>("dialekt");
        QTest::addColumn<QString>("xName");
        QTest::addColumn<QString>("yName");
        QTest::addColumn<QByteArray>("text");
        const int sk = int(CsvDialekt::SemikolonDezimalkomma);
        const int kp = int(CsvDialekt::KommaDezimalpunkt);
        // Captions are quoted, numbers are not, and lines end with CR LF. The semicolon goes with
        // a decimal comma, so 0.1 is written as "0,1".
        QTest::newRow("Semikolon") << sk << "x"
                                   << "y" << QByteArray("\"x\";\"y\"\r\n1,5;0,1\r\n-0;1e+308\r\n");
        QTest::newRow("Komma") << kp << "x"
                               << "y" << QByteArray("\"x\",\"y\"\r\n1.5,0.1\r\n-0,1e+308\r\n");
        // Quotes inside a caption are doubled, while a separator or line break stays as it is,
        // protected by the outer quotes.
        QTest::newRow("Anführungszeichen, Trenner, Zeilenumbruch")
            << sk << "Weg; \"s\""
            << "t\r\nin s"
            << QByteArray("\"Weg; \"\"s\"\"\";\"t\r\nin s\"\r\n1,5;0,1\r\n-0;1e+308\r\n");
        // The degree sign is not ASCII, so the file starts with a BOM. The rows with plain ASCII
        // captions expect none.
        QTest::newRow("° mit BOM") << sk << "Winkel in °"
                                   << "y"
                                   << QByteArray("\xEF\xBB\xBF\"Winkel in \xC2\xB0\";\"y\"\r\n1,5;"
                                                 "0,1\r\n-0;1e+308\r\n");
        // A caption that reads as a number could be taken for data, so the whole header is left
        // out, including the harmless "y".
        QTest::newRow("Beschriftung als Zahl ohne Kopf")
            << kp << " 1,5"
            << "y" << QByteArray("1.5,0.1\r\n-0,1e+308\r\n");
    }
    void csvText() {
        QFETCH(int, dialekt);
        QFETCH(QString, xName);
        QFETCH(QString, yName);
        TMessWerte m;
        m.X = {1.5, -0.0};
        m.Y = {0.1, 1e308};
        // The leading :: is needed because the test method of the same name hides the function
        // under test inside the class.
        QTEST(QByteArray::fromStdString(
                  ::csvText(m, xName.toStdString(), yName.toStdString(), CsvDialekt(dialekt))),
              "text");
    }

    // Captions of any content come back, and never turn into pairs, even
    // where read with the other dialect's separator they hold numbers.
    void csvRundreise_data() {
        QTest::addColumn<int>("dialekt");
        QTest::addColumn<QString>("xName");
        QTest::addColumn<QString>("yName");
        // These captions imitate what the import looks for: a comment sign, an empty name,
        // separators between digits, and whole lines that read as pairs. With blanks as separator,
        // the last one alone holds three rows of two numbers.
        const QString namen[][2] = {
            {" #Zeit, in s", "Winkel; \"φ\" in °"},
            {"", "Weg [;in m\n10,;05\r\n20;1\r\n10,;("},
            {"x", ";1;2;3;4;5;6"},
            {"x", ",1,2,3,4,5,6,7"},
            {"x", "Kanal\nt U\n0.1 1.75\n0.2 1.5\n0.3 1.25"},
        };
        // The number serves both as index for the dialect's name and as the CsvDialekt value
        // itself.
        for (const int dialekt : {0, 1}) {
            // addRow builds the row name from a format, so a failure shows the dialect and both
            // captions.
            for (const auto& n : namen)
                QTest::addRow("%s: %s", csvDialektNamen[dialekt], qPrintable(n[0] + "|" + n[1]))
                    << dialekt << n[0] << n[1];
        }
    }
    // Exports and imports the same values and demands that captions, count and bits are unchanged.
    void csvRundreise() {
        QFETCH(int, dialekt);
        QFETCH(QString, xName);
        QFETCH(QString, yName);
        const double min = std::numeric_limits<double>::denorm_min();
        TMessWerte alle;
        // Includes both zeros, the smallest and the largest double and values on either side of
        // the normal range, where a text with too few digits would read back as a neighbour.
        alle.X = {0.1, -0.0, min,  -min, 2.2250738585072014e-308, 1e308, DBL_MAX,
                  3,   -1.5, 1e22, 1e-7};
        alle.Y = {1e308, 0.1,     -2.5e-310, 123456789012345680, 0.0, -0.1, 7, 1.0 / 3,
                  2,     -1e-300, 5e15};
        // With a single pair, the digits in the captions outnumber the data, which makes the
        // layout hardest to recognise.
        TMessWerte eins;
        eins.X = {-0.25};
        eins.Y = {3};
        for (const TMessWerte* m : {&alle, &eins}) {
            QTemporaryDir ordner;
            const std::string pfad = ordner.filePath("export.csv").toStdString();
            csvSpeichern(pfad, *m, xName.toStdString(), yName.toStdString(), CsvDialekt(dialekt));
            std::string bytes;
            QVERIFY(dateiLesen(pfad, bytes));
            const TextDatei d = textDateiLesen(bytes);
            // The captions must come back exactly, with leading blanks, quotes and line breaks.
            QCOMPARE(alsListe(d.namen), (QStringList{xName, yName}));
            const TextPaare p = textPaare(d, 0, 1);
            // No skipped row and the exact count together show that no part of a caption was read
            // as a data row.
            QCOMPARE(p.uebersprungen, size_t(0));
            QCOMPARE(p.anzahl(), m->X.size());
            for (size_t i = 0; i < m->X.size(); ++i) {
                QCOMPARE(bits(p.x[i]), bits(m->X[i]));
                QCOMPARE(bits(p.y[i]), bits(m->Y[i]));
            }
        }
    }

    // Both ways for an export to fail: values that cannot be written, and a folder that does not
    // exist. Neither may harm the file that is already there.
    void csvFehler() {
        QTemporaryDir ordner;
        TMessWerte m;
        m.X = {1, 2};
        m.Y = {3, 4};
        const std::string pfad = ordner.filePath("alt.csv").toStdString();
        dateiErsetzen(pfad, "alter Inhalt");
        // The bad value stands in the last pair, so an export that wrote straight into the file
        // would already have replaced its start.
        m.Y[1] = std::nan("");
        QCOMPARE(fehlerVon([&] { csvSpeichern(pfad, m, "x", "y", CsvDialekt::KommaDezimalpunkt); }),
                 QString("Die Messwerte enthalten Werte, die keine Zahlen sind (NAN oder INF)"));
        // With valid values again, the next error can only come from the missing folder.
        m.Y[1] = 4;
        const std::string ohneOrdner = ordner.filePath("fehlt/neu.csv").toStdString();
        QCOMPARE(fehlerVon(
                     [&] { csvSpeichern(ohneOrdner, m, "x", "y", CsvDialekt::KommaDezimalpunkt); }),
                 QString::fromStdString("Datei " + ohneOrdner +
                                        " kann nicht erstellt werden (Ordner nicht gefunden)"));
        std::string alt;
        // Checked after both failures. The old content shows that the rejected export did not
        // touch its target.
        QVERIFY(dateiLesen(pfad, alt));
        QCOMPARE(alt, std::string("alter Inhalt"));
        // Hidden files are listed too, so a temporary file left behind by a failed export would be
        // found.
        QCOMPARE(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"alt.csv"});
    }
};

// Runs with a QCoreApplication, so the tests need no display. The moc file is included below
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TextimportTest)
#include "textimport_test.moc"
