// SPDX-License-Identifier: GPL-3.0-or-later
// The text and CSV import and the CSV export, without a window: one small
// file per dialect written and read back through the file functions.

#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"
#include "kern/dateien/csvexport.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/textimport.h"
#include "kern/dateien/zitat.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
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

// Comparing bit patterns is stricter than comparing doubles: QCOMPARE lets two doubles pass that
// differ slightly, and == takes -0.0 for 0.0. With the bits, an error in the last place or a lost
// minus sign fails the test.
std::uint64_t bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// The file as the import sees it: written to disk and read back.
std::string ueberDatei(const QByteArray& inhalt) {
    // The folder and its file vanish when this function returns, which does no harm because the
    // bytes are in memory by then. A test that needs the file on disk for longer has to keep its
    // own QTemporaryDir.
    QTemporaryDir ordner;
    const std::string pfad = ordner.filePath("messung.csv").toStdString();
    dateiErsetzen(pfad, inhalt.toStdString());
    std::string bytes;
    // QVERIFY leaves a function with a plain return and so can't be used in one that returns a
    // string. qFatal ends the run instead.
    if (!dateiLesen(pfad, bytes)) qFatal("fixture not readable");
    return bytes;
}

// Gives the message of a Fehler, or an empty string when f returns normally, so comparing with a
// message also fails where nothing was thrown. Other exception types pass through to the caller,
// which is why the out_of_range case in spaltenwahl is checked with its own macro.
QString fehlerVon(const std::function<void()>& f) {
    try {
        f();
    } catch (const Fehler& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

QStringList alsListe(const std::vector<std::string>& v) {
    QStringList l;
    for (const auto& s : v) l << QString::fromStdString(s);
    return l;
}

// The vector is held in a local so that begin and end are sure to belong to the same object,
// whatever alle() returns.
QList<double> werte(const Zahlenspalte& spalte) {
    const std::vector<double> alle = spalte.alle();
    return QList<double>(alle.begin(), alle.end());
}

// One character per column, in file order: "1011" means that all columns but the second count as
// numeric.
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

// A spreadsheet's "Unicode text": UTF-16 with byte-order mark.
QByteArray utf16(const QString& text, bool le) {
    // The byte-order mark has to match the order of the bytes after it: FF FE goes with the low
    // byte first, FE FF with the high byte first.
    QByteArray b = le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        // Works on UTF-16 code units, so a character beyond U+FFFF comes out as its two
        // surrogates. For µ, U+00B5, hoch is 00 and tief is B5, written as B5 00 in little endian
        // and 00 B5 in big endian.
        const char hoch = char(c.unicode() >> 8), tief = char(c.unicode() & 0xFF);
        b.append(le ? tief : hoch).append(le ? hoch : tief);
    }
    return b;
}

// An oscilloscope's CSV export: 18 lines of settings in the first three
// columns beside the time and the voltage of 2,500 samples.
QByteArray oszilloskop() {
    const char* einstellungen[18][3] = {{"Record Length", "2.500000e+03", "Points"},
                                        {"Sample Interval", "4.000000e-07", "s"},
                                        {"Trigger Point", "1.250000000000e+03", "Samples"},
                                        {"", "", ""},
                                        {"", "", ""},
                                        {"", "", ""},
                                        {"Source", "CH1", ""},
                                        {"Vertical Units", "V", ""},
                                        {"Vertical Scale", "5.000000e-01", ""},
                                        {"Vertical Offset", "0.000000e+00", ""},
                                        {"Horizontal Units", "s", ""},
                                        {"Horizontal Scale", "1.000000e-04", ""},
                                        {"Pt Fmt", "Y", ""},
                                        {"Yzero", "0.000000e+00", ""},
                                        {"Probe Atten", "1.000000e+01", ""},
                                        {"Model Number", "TDS2012B", ""},
                                        {"Serial Number", "C012345", ""},
                                        {"Firmware Version", "FV:v22.11", ""}};
    QByteArray t;
    for (int i = 0; i < 2500; ++i) {
        // From row 18 on, the empty fourth entry of the table is used again, so the first three
        // columns stay blank for the other 2482 rows.
        const auto* e = i < 18 ? einstellungen[i] : einstellungen[3];
        // Row 0 gives -5.000000e-04 and 0.00, and row 49 gives 0.04 * 49 = 1.96. The comma before
        // the line end opens a sixth column that is empty throughout.
        t += QByteArray(e[0]) + "," + e[1] + "," + e[2] + "," +
             QByteArray::number(-5e-4 + i * 4e-7, 'e', 6) + "," +
             QByteArray::number(0.04 * (i % 50), 'f', 2) + ",\r\n";
    }
    return t;
}

// All that an import finds in a file and reads from it, as one text: the
// structure, then the pairs of the first two numeric columns with the
// third as Δy where there is one (and `mitDy`), or the message that stopped it.
std::string importAbbild(const std::function<TextDatei()>& lesen, bool mitTexten,
                         bool mitDy = true) {
    // The result is compared as a plain string, so whatever may differ between two ways of reading
    // has to be written into it. A Fehler is turned into text as well: two readings agree only if
    // they stop with the same message.
    try {
        const TextDatei d = lesen();
        std::string a = std::to_string(int(d.kodierung)) + d.trenner + d.dezimal + " Zeile " +
                        std::to_string(d.datenZeile) + "\n";
        for (const auto& n : d.namen) a += "[" + n + "]";
        for (const bool n : d.numerisch) a += n ? '1' : '0';
        for (const auto& zeile : d.vorschau)
            for (const auto& f : zeile) a += "|" + f;
        // Taking z[0] and z[1] without a check relies on textDateiLesen, which is expected to
        // throw for a file with fewer than two numeric columns.
        const std::vector<size_t> z = d.zahlenSpalten();
        // With numeric columns 0, 2 and 3, the pairs come from 0 and 2 and the uncertainty from 3.
        // With just two numeric columns, or without mitDy, keineSpalte says that none is wanted.
        const size_t dy = z.size() > 2 && mitDy ? z[2] : keineSpalte;
        const TextPaare p =
            mitTexten ? textPaare(d, z[0], z[1], {}, dy) : textWerte(d, z[0], z[1], {}, dy);
        a += "\n" + std::to_string(p.uebersprungen) + " ab " +
             std::to_string(p.ersteUebersprungeneZeile) + ": " + p.ersteUebersprungene + "\n";
        // The texts are gathered apart and appended last. That makes the result without texts an
        // exact beginning of the result with texts, which bloeckeWieGanz checks with starts_with.
        // Writing them beside the values would break that check.
        std::string texte;
        for (size_t i = 0; i < p.anzahl(); ++i) {
            // Values go in as the integers of their bit patterns, so no rounding in the output can
            // hide a difference.
            a += std::to_string(bits(p.x[i])) + " " + std::to_string(bits(p.y[i]));
            // The uncertainties may be empty when no column was chosen, hence the check of the
            // size before the access.
            if (i < p.dy.size()) a += " " + std::to_string(bits(p.dy[i]));
            a += "\n";
            if (mitTexten) texte += std::string(p.xText(i)) + ";" + std::string(p.yText(i)) + "\n";
        }
        return a + texte;
    } catch (const Fehler& e) {
        return std::string("Fehler: ") + e.what();
    }
}

} // namespace

// Most slots are driven by a table: Qt Test runs the slot once for every row that the slot of the
// same name with _data adds. The rows state the rules of the import, and the slot bodies only
// apply them, so a new dialect or edge case usually needs just a new row.
class TextimportTest : public QObject {
    Q_OBJECT
private slots:
    // strtod is the independent reference for the nearest double; it reads
    // the point only in the C locale.
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    void dialekte_data() {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("trenner");
        QTest::addColumn<QString>("dezimal");
        QTest::addColumn<int>("kodierung");
        QTest::addColumn<QStringList>("namen");
        QTest::addColumn<QString>("numerisch");
        // The expected texts are those after reading, not those in the file: a decimal comma has
        // become a point and grouping points are gone, so 1.000,5 is expected as 1000.5. Signs,
        // trailing zeros and the spelling of the exponent stay, as in +2 and 3.822818600E-2.
        QTest::addColumn<QStringList>("xTexte");
        QTest::addColumn<QStringList>("yTexte");
        QTest::addColumn<int>("uebersprungen");
        // Line numbers count from 1, with the header included. Where no row was skipped, the
        // number is 0 and the text is empty.
        QTest::addColumn<int>("ersteZeile");
        QTest::addColumn<QString>("ersteText");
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
        QTest::newRow("Semikolon, Dezimalkomma, Kopf in Anführungszeichen")
            << QByteArray("\"Zeit in s\";\"Weg in m\"\n0,5;3,822818600E-2\n1,0;-1e5\n2;+2\n") << ";"
            << "," << utf8 << QStringList{"Zeit in s", "Weg in m"} << "11"
            << QStringList{"0.5", "1.0", "2"} << QStringList{"3.822818600E-2", "-1e5", "+2"} << 0
            << 0 << "";
        // The comma is separator and decimal mark at once: the quotes keep 1,5 together as one
        // field. Doubled quotes in the header stand for one quote, and the blank line at the end
        // is not counted as skipped.
        QTest::newRow("Tabellenexport: BOM, CR LF, \"1,5\"")
            << QByteArray("\xEF\xBB\xBFx,\"Weg \"\"s\"\" in m\"\r\n\"1,5\",\"2,25\"\r\n3,\"-0,"
                          "125\"\r\n\r\n")
            << ","
            << "," << int(Kodierung::Utf8MitBom) << QStringList{"x", "Weg \"s\" in m"} << "11"
            << QStringList{"1.5", "3"} << QStringList{"2.25", "-0.125"} << 0 << 0 << "";
        // A run of blanks separates just once, and blanks at the start or end of a line open no
        // column. Comment lines with # or % and the blank line don't count as skipped, even in the
        // middle or at the end of the data.
        QTest::newRow("Leerzeichen, Kommentare")
            << QByteArray("# Logger 7\n% Kanal A\n   t    U\n  0.0   1.5\n\n  0.1 \t 1.75   \n# "
                          "Ende\n")
            << " "
            << "." << utf8 << QStringList{"t", "U"} << "11" << QStringList{"0.0", "0.1"}
            << QStringList{"1.5", "1.75"} << 0 << 0 << "";
        // The bytes B0, B5 and 80 stand alone here, which UTF-8 does not allow, so the text has to
        // be taken as Windows-1252, where 80 is the euro sign.
        QTest::newRow("Windows-1252 mit °, µ und €")
            << QByteArray("Winkel in \xB0;Spannung in \xB5V;Preis in \x80\r\n10;0,5;1\r\n20;0,"
                          "25;2\r\n")
            << ";"
            << "," << int(Kodierung::Windows1252)
            << QStringList{"Winkel in °", "Spannung in µV", "Preis in €"} << "111"
            << QStringList{"10", "20"} << QStringList{"0.5", "0.25"} << 0 << 0 << "";
        // No number here has a decimal mark at all. Between semicolons the comma is then the
        // expected answer.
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
            << "." << utf8 << QStringList{"Zeit in s", "Weg"} << "11" << QStringList{"0.2"}
            << QStringList{"0.5"} << 1 << 5 << "0.1,NaN";
        // An empty column between two separators is kept with an empty name. Dropping it would
        // shift the index of each column after it.
        QTest::newRow("Tab, Dezimalkomma, leere Spalte")
            << QByteArray("t\tx\t\ty\n0,5\t1,5\t\t2\n1\t2,5\t\t3\n") << "\t"
            << "," << utf8 << QStringList{"t", "x", "", "y"} << "1101" << QStringList{"0.5", "1"}
            << QStringList{"1.5", "2.5"} << 0 << 0 << "";
        QTest::newRow("Semikolon, Punkt")
            << QByteArray("a;b\n1.5;2.5\n") << ";"
            << "." << utf8 << QStringList{"a", "b"} << "11" << QStringList{"1.5"}
            << QStringList{"2.5"} << 0 << 0 << "";
        // The header holds three commas and one semicolon, and both data fields hold a comma too.
        // The semicolon must win all the same, which leaves the comma as the decimal mark of
        // 1,7552.
        QTest::newRow("Kopf mit Zahlen zwischen Kommas")
            << QByteArray("1,2,3,4 Hz;U in V\n1,7552;0,1\n") << ";"
            << "," << utf8 << QStringList{"1,2,3,4 Hz", "U in V"} << "11" << QStringList{"1.7552"}
            << QStringList{"0.1"} << 0 << 0 << "";
        // Split at blanks, the first line has three fields where the data have two, so it can't
        // name the columns. It is passed over without being counted as a skipped row.
        QTest::newRow("Kopf ohne passende Felder gibt keine Namen")
            << QByteArray("Messung vom Montag\n0.1 0.5\n0.2 0.7\n") << " "
            << "." << utf8 << QStringList{} << "11" << QStringList{"0.1", "0.2"}
            << QStringList{"0.5", "0.7"} << 0 << 0 << "";
        // The decimal commas prove that points group digits in this file. That holds for numbers
        // without a comma as well, so 2.000 is read as 2000 and not as 2.
        QTest::newRow("Tausenderpunkte bei Dezimalkomma")
            << QByteArray("Kraft in N;Weg in mm\n1.000,5;12.345,6\n2.000;3,5\n-1.250.000;0,25\n")
            << ";"
            << "," << utf8 << QStringList{"Kraft in N", "Weg in mm"} << "11"
            << QStringList{"1000.5", "2000", "-1250000"} << QStringList{"12345.6", "3.5", "0.25"}
            << 0 << 0 << "";
        QTest::newRow("Tausenderpunkte, Dezimalkomma erst in y")
            << QByteArray("1.000\t2\n2.000\t4,5\n") << "\t"
            << "," << utf8 << QStringList{} << "11" << QStringList{"1000", "2000"}
            << QStringList{"2", "4.5"} << 0 << 0 << "";
        // Where the comma separates unquoted fields it can't be the decimal mark, so 100.000 is
        // one hundred with three decimals, and its zeros stay in the text.
        QTest::newRow("Komma trennt: der Punkt ist Dezimalpunkt")
            << QByteArray("x,y\n100.000,1\n-8.925,2.375\n") << ","
            << "." << utf8 << QStringList{"x", "y"} << "11" << QStringList{"100.000", "-8.925"}
            << QStringList{"1", "2.375"} << 0 << 0 << "";
        QTest::newRow("Punkt mit drei Stellen neben Dezimalpunkt")
            << QByteArray("t,U\n1.000,0.5\n2.000,1.25\n") << ","
            << "." << utf8 << QStringList{"t", "U"} << "11" << QStringList{"1.000", "2.000"}
            << QStringList{"0.5", "1.25"} << 0 << 0 << "";
        // Splitting at blanks would also find numbers here, since Halle 2 ends in one. The tab has
        // to win, and the first column is then text, so the pairs come from the second and third.
        QTest::newRow("Tab, Text mit Leerzeichen vor Zahl, ohne Kopf")
            << QByteArray("Halle 2\t12.5\t3.4\nHalle 3\t13.1\t3.9\nHalle 10\t14.0\t4.4\n") << "\t"
            << "." << utf8 << QStringList{} << "011" << QStringList{"12.5", "13.1", "14.0"}
            << QStringList{"3.4", "3.9", "4.4"} << 0 << 0 << "";
        QTest::newRow("Semikolon, Text mit Leerzeichen vor Zahl")
            << QByteArray("Halle 2;12,5;3,4\nHalle 3; 13,1; 3,9\nRaum 1 7;14;4,4\n") << ";"
            << "," << utf8 << QStringList{} << "011" << QStringList{"12.5", "13.1", "14"}
            << QStringList{"3.4", "3.9", "4.4"} << 0 << 0 << "";
        // The blanks in the last column would split into more numbers than the semicolons do.
        // Counting numbers alone would choose the wrong separator.
        QTest::newRow("Semikolon, Text mit Leerzeichen vor Zahlen am Zeilenende")
            << QByteArray("0,5;1,25;Ort 1 2 3\n1;2,5;Ort 4 5 6\n1,5;3;Ort 7 8 9\n") << ";"
            << "," << utf8 << QStringList{} << "110" << QStringList{"0.5", "1", "1.5"}
            << QStringList{"1.25", "2.5", "3"} << 0 << 0 << "";
        // The file ends with the last byte of a three-byte character and has no line end. That
        // must still count as complete UTF-8, or the whole text would fall back to Windows-1252
        // and the µ in the header would be lost.
        QTest::newRow("UTF-8 endet in einem Mehrbytezeichen ohne Zeilenende")
            << QByteArray("t;U in \xC2\xB5V\n1;2\n3;4\n# Kosten in \xE2\x82\xAC") << ";"
            << "," << utf8 << QStringList{"t", "U in µV"} << "11" << QStringList{"1", "3"}
            << QStringList{"2", "4"} << 0 << 0 << "";
        QTest::newRow("UTF-16 LE, Tabs, Dezimalkomma")
            << utf16("Zeit in s\tSpannung in µV\r\n0,5\t1,25\r\n1\t-2,5\r\n", true) << "\t"
            << "," << int(Kodierung::Utf16Le) << QStringList{"Zeit in s", "Spannung in µV"} << "11"
            << QStringList{"0.5", "1"} << QStringList{"1.25", "-2.5"} << 0 << 0 << "";
        QTest::newRow("UTF-16 BE")
            << utf16("x;y in €\n1;2,5\n", false) << ";"
            << "," << int(Kodierung::Utf16Be) << QStringList{"x", "y in €"} << "11"
            << QStringList{"1"} << QStringList{"2.5"} << 0 << 0 << "";
        // The length 34 is given because the text holds NUL bytes, at the first of which the
        // constructor would otherwise stop. The literal is split before 1.0 so that the digit
        // isn't taken as part of the escape. The NULs don't spoil the numbers, and the escape
        // character in the header comes back as a blank.
        QTest::newRow("NUL und Steuerzeichen eines Loggers")
            << QByteArray("t\x1B[1m\tU\r\n0.5\x00\t1.25\x00\r\n\x00\x00"
                          "1.0\t\x07-2.5\r\n",
                          34)
            << "\t"
            << "." << utf8 << QStringList{"t [1m", "U"} << "11" << QStringList{"0.5", "1.0"}
            << QStringList{"1.25", "-2.5"} << 0 << 0 << "";
        // Controls are found sixteen bytes at a time: one across such a boundary.
        QTest::newRow("C1-Steuerzeichen über die 16-Byte-Grenze")
            << QByteArray("x;y\n12345678901\xC2\x85;2,5\n") << ";"
            << "," << utf8 << QStringList{"x", "y"} << "11" << QStringList{"12345678901"}
            << QStringList{"2.5"} << 0 << 0 << "";
        QTest::newRow("NaN-Spalte länger als die ersten Zeilen")
            << langerNaNAnfang() << ","
            << "." << utf8 << QStringList{"t", "y"} << "11" << QStringList{"300"}
            << QStringList{"1.5"} << 300 << 2 << "0,NaN";
    }
    void dialekte() {
        QFETCH(QByteArray, inhalt);
        QFETCH(QStringList, xTexte);
        QFETCH(QStringList, yTexte);
        // QTEST takes the expected value from the table column named in its second argument, so
        // those names have to match the ones in dialekte_data.
        const TextDatei d = textDateiLesen(ueberDatei(inhalt));
        QTEST(QString(d.trenner), "trenner");
        QTEST(QString(d.dezimal), "dezimal");
        QTEST(int(d.kodierung), "kodierung");
        QTEST(alsListe(d.namen), "namen");
        QTEST(numerischMuster(d), "numerisch");
        // The stored count and the flags per column are two records of the same fact and have to
        // agree.
        QCOMPARE(d.numerischeSpalten, size_t(numerischMuster(d).count('1')));

        const std::vector<size_t> z = d.zahlenSpalten();
        // Takes the first two numeric columns, not the first two of the file: with the pattern 011
        // these are the columns 1 and 2, counted from 0.
        const TextPaare p = textPaare(d, z[0], z[1]);
        QStringList xs, ys;
        for (size_t i = 0; i < p.anzahl(); ++i) {
            xs << QString::fromStdString(std::string(p.xText(i)));
            ys << QString::fromStdString(std::string(p.yText(i)));
            // Each value is the nearest double to its text.
            QCOMPARE(bits(p.x[i]), bits(std::strtod(std::string(p.xText(i)).c_str(), nullptr)));
            QCOMPARE(bits(p.y[i]), bits(std::strtod(std::string(p.yText(i)).c_str(), nullptr)));
        }
        QCOMPARE(xs, xTexte);
        QCOMPARE(ys, yTexte);
        QTEST(int(p.uebersprungen), "uebersprungen");
        QTEST(int(p.ersteUebersprungeneZeile), "ersteZeile");
        QTEST(QString::fromStdString(p.ersteUebersprungene), "ersteText");
    }

    void zahlen_data() {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("dezimal");
        QTest::addColumn<bool>("zahl");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("wert");
        // The smallest subnormal double, about 4.94e-324. The rows below test rounding at half of
        // it.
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
        QTest::newRow("minus null") << "-0"
                                    << "." << true << "-0" << -0.0;
        // This is 2^53 + 1, exactly halfway between two neighbouring doubles. The tie goes to the
        // one with the even last bit, 9007199254740992.
        QTest::newRow("Mitte, zur geraden")
            << "9007199254740993"
            << "." << true << "9007199254740993" << 9007199254740992.0;
        // The 1 in the twentieth decimal place lifts the number just above the halfway point, so
        // it has to round up to 9007199254740994. A reader that drops digits beyond what a 64-bit
        // integer holds would round down.
        QTest::newRow("knapp über der Mitte")
            << "9007199254740993.00000000000000000001"
            << "." << true << "9007199254740993.00000000000000000001" << 9007199254740994.0;
        // The decimal lies between the largest subnormal and the smallest normal double, where the
        // format changes its scale and a rounding error is easily made.
        QTest::newRow("kleinste normale Grenze")
            << "2.2250738585072011e-308"
            << "." << true << "2.2250738585072011e-308" << 2.2250738585072011e-308;
        QTest::newRow("kleinste subnormale") << "4,9406564584124654E-324"
                                             << "," << true << "4.9406564584124654E-324" << min;
        // Half of the smallest subnormal is about 2.47e-324: 3e-324 lies above it and rounds up to
        // the smallest subnormal, and 2e-324 in the next row lies below it and becomes zero.
        QTest::newRow("über der halben kleinsten") << "3e-324"
                                                   << "." << true << "3e-324" << min;
        QTest::newRow("unter der halben kleinsten") << "2e-324"
                                                    << "." << true << "2e-324" << 0.0;
        // A number too small for a double is still accepted, as a zero that keeps its sign. A
        // number too large is refused, as the row 1e400 shows.
        QTest::newRow("weit unter dem Bereich") << "-1e-400"
                                                << "." << true << "-1e-400" << -0.0;
        // DBL_MAX is about 1.79769313486231571e308. This text lies less than half a step above it
        // and rounds back to it, while the next row, ending in 59, would round to infinity and is
        // no number.
        QTest::newRow("größte") << "1.7976931348623158e308"
                                << "." << true << "1.7976931348623158e308" << DBL_MAX;
        QTest::newRow("über der größten") << "1.7976931348623159e308"
                                          << "." << false << "" << 0.0;
        QTest::newRow("1e400") << "1e400"
                               << "." << false << "" << 0.0;
        // NaN and inf are refused as fields although strtod would accept them, so they can't get
        // into the pairs as values.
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
        QTest::newRow("Komma bei Punkt") << "1,5"
                                         << "." << false << "" << 0.0;
        QTest::newRow("Punkt bei Komma") << "1.5"
                                         << "," << false << "" << 0.0;
        // Grouping has to be allowed by a further argument, which zahlen() doesn't pass. The slot
        // gruppen covers the same kind of field with it.
        QTest::newRow("Tausenderpunkt") << "1.234,5"
                                        << "," << false << "" << 0.0;
        QTest::newRow("hexadezimal") << "0x10"
                                     << "." << false << "" << 0.0;
        QTest::newRow("Leerzeichen innen") << "1 000"
                                           << "." << false << "" << 0.0;
        QTest::newRow("zwei Vorzeichen") << "--1"
                                         << "." << false << "" << 0.0;
    }
    void zahlen() {
        QFETCH(QString, feld);
        QFETCH(QString, dezimal);
        QFETCH(bool, zahl);
        QFETCH(double, wert);
        // The text is filled beforehand to show that zahlLesen appends to it, and that a refused
        // field leaves it as it was. The prefix has six characters, hence the substr(6) below.
        std::string text = "davor ";
        // 42 is the value of no row in the table, so a result that was never written fails the
        // comparison, even where zero is expected.
        double w = 42;
        QCOMPARE(zahlLesen(feld.toStdString(), dezimal.at(0).toLatin1(), text, w), zahl);
        // For refused fields the columns text and wert carry no meaning. The value in w after a
        // refusal is not checked either, so callers can't take a rule about it from this test.
        if (!zahl) {
            QCOMPARE(text, std::string("davor "));
            return;
        }
        QTEST(QString::fromStdString(text.substr(6)), "text");
        QCOMPARE(bits(w), bits(wert));
        // The text reads back to the value in the table and by the C library.
        const TextWertErgebnis zurueck = TextWert(text.substr(6));
        // A position of 0 is what the test expects when the whole text was read as a number.
        QCOMPARE(zurueck.pos, 0);
        QCOMPARE(bits(zurueck.wert), bits(wert));
        QCOMPARE(bits(std::strtod(text.substr(6).c_str(), nullptr)), bits(wert));
    }

    void fehler_data() {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("meldung");
        const QString leer = "Die Datei ist leer";
        const QString keineZwei = "Die Datei enthält keine zwei Spalten mit Zahlen";
        QTest::newRow("leer") << QByteArray() << leer;
        QTest::newRow("nur BOM") << QByteArray("\xEF\xBB\xBF") << leer;
        // Lines of blanks and tabs alone count as an empty file, whereas a file of comments in the
        // next row is not empty but has no columns.
        QTest::newRow("nur Leerzeilen") << QByteArray("\r\n \t\n\n") << leer;
        QTest::newRow("nur Kommentare") << QByteArray("# a\n% b\n") << keineZwei;
        QTest::newRow("eine Zahlenspalte") << QByteArray("Zeit\n1\n2.5\n3\n") << keineZwei;
        // With the comma as separator, 1,5 would be two columns, 1 and 5, and the file would give
        // pairs that nobody measured. It has to be refused as one column of decimals.
        QTest::newRow("eine Spalte mit Dezimalkomma")
            << QByteArray("Weg in m\n1,5\n2,25\n3,125\n") << keineZwei;
        QTest::newRow("Zahlen und Text") << QByteArray("1;a\n2;b\n") << keineZwei;
        // A column that holds NaN and nothing else doesn't count as numeric, unlike one with a
        // number further down.
        QTest::newRow("nur NaN neben Zahlen") << QByteArray("1,NaN\n2,NaN\n") << keineZwei;
        // The first byte is NUL, so the length 6 is needed to keep the array from being empty.
        QTest::newRow("Binärdaten") << QByteArray("\x00\x01\xFF\xFE\x10\x80", 6) << keineZwei;
    }
    void fehler() {
        QFETCH(QByteArray, inhalt);
        QTEST(fehlerVon([&] { textDateiLesen(ueberDatei(inhalt)); }), "meldung");
    }

    void spaltenwahl() {
        // A text column between the numbers, a quoted separator and one NaN: enough to tell the
        // index of a column in the file from its place among the numeric ones.
        const TextDatei d = textDateiLesen(ueberDatei("t;Name;x;y\n"
                                                      "0;a;1,5;2\n"
                                                      "1;b;3;4,5\n"
                                                      "2;\"c;d\";NaN;6\n"));
        QCOMPARE(numerischMuster(d), QString("1011"));
        QCOMPARE(d.numerischeSpalten, size_t(3));
        QCOMPARE(d.zahlenSpalten(), (std::vector<size_t>{0, 2, 3}));
        QCOMPARE(d.vorschau.size(), size_t(3));
        QCOMPARE(alsListe(d.vorschau[2]), (QStringList{"2", "c;d", "NaN", "6"}));

        const TextPaare p = textPaare(d, 3, 2);
        QCOMPARE(p.x.alle(), (std::vector<double>{2, 4.5}));
        QCOMPARE(p.y.alle(), (std::vector<double>{1.5, 3}));
        QCOMPARE(p.xText(1), std::string_view("4.5"));
        QCOMPARE(p.uebersprungen, size_t(1));
        QCOMPARE(p.ersteUebersprungeneZeile, size_t(4));
        // The skipped row comes back as it stands in the file, with its quotes, and not put
        // together again from its fields.
        QCOMPARE(p.ersteUebersprungene, std::string("2;\"c;d\";NaN;6"));

        // The same rows with other columns: the NaN in column 2 is no longer looked at, and all
        // three rows give a pair.
        QCOMPARE(textPaare(d, 0, 3).y.alle(), (std::vector<double>{2, 4.5, 6}));
        // A column of text is a valid choice that yields no pair, and is reported as a Fehler. An
        // index past the last column, as in the next line, is an out_of_range instead.
        QCOMPARE(fehlerVon([&] { textPaare(d, 1, 0); }),
                 QString("Die gewählten Spalten enthalten kein Zahlenpaar"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, textPaare(d, 0, 4));
    }

    // Uncertainties written by the export come back through the import, in
    // both dialects, a missing one as a missing one.
    void unsicherheitenHinUndZurueck_data() {
        QTest::addColumn<int>("dialekt");
        QTest::newRow("Semikolon") << int(CsvDialekt::SemikolonDezimalkomma);
        QTest::newRow("Komma") << int(CsvDialekt::KommaDezimalpunkt);
    }
    void unsicherheitenHinUndZurueck() {
        QFETCH(int, dialekt);
        TMessWerte m;
        m.X = {1, 2.5, 3};
        m.Y = {10, 0.1, -3e-7};
        // NaN stands for a missing uncertainty. 1.0 / 3 has no short decimal form, so it returns
        // unchanged only if the export writes enough digits.
        m.DY = {0.5, std::nan(""), 1.0 / 3};
        m.DX = {0.01, 0.02, std::nan("")};
        // The leading :: reaches the free function. Without it the name would mean the slot
        // csvText of this class, which hides it.
        const std::string text = ::csvText(m, "t", "s", CsvDialekt(dialekt));
        QVERIFY(text.find("\"Δy\"") != std::string::npos);
        const TextDatei d = textDateiLesen(text);
        QCOMPARE(d.spalten(), size_t(4));
        // The export puts Δy before Δx, so the columns are 0 for x, 1 for y, 2 for Δy and 3 for
        // Δx, in the order of the arguments.
        const TextPaare p = textPaare(d, 0, 1, {}, 2, 3);
        QCOMPARE(p.x.alle(), m.X);
        QCOMPARE(p.y.alle(), m.Y);
        // NaN is not equal to itself, so a plain comparison of the vectors would fail at a missing
        // uncertainty. Here two NaN in the same place count as equal.
        const auto gleich = [](const std::vector<double>& a, const std::vector<double>& b) {
            return a.size() == b.size() &&
                   std::equal(a.begin(), a.end(), b.begin(), [](double u, double v) {
                       return u == v || (std::isnan(u) && std::isnan(v));
                   });
        };
        QVERIFY(gleich(p.dy, m.DY));
        QVERIFY(gleich(p.dx, m.DX));
        QVERIFY(textPaare(d, 0, 1).dy.empty()); // not chosen: none

        // Without uncertainties the export stays as it was.
        m.DX.clear();
        m.DY.clear();
        // With both vectors empty only x and y are written: the columns for the uncertainties
        // disappear instead of staying blank.
        QCOMPARE(textDateiLesen(::csvText(m, "t", "s", CsvDialekt(dialekt))).spalten(), size_t(2));
    }
    // A word where an uncertainty belongs stops the import and names the line, while a word in x
    // or y merely skips the row. Skipping the uncertainty silently would pass off a wrong entry as
    // a missing one.
    void unsicherheitKeineZahl() {
        const TextDatei d = textDateiLesen("x;y;dy;n\n1;2;0,1;a\n3;4;viel;b\n5;6;0,2;c\n");
        QCOMPARE(fehlerVon([&] { textPaare(d, 0, 1, {}, 2); }),
                 QString("Zeile 3: Δy ist keine Zahl: „viel“"));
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
        const QList<QByteArray> zeilen = {
            "# Messung", "x,y,z",     "1,2,3",   "",  "2,,3",  "3,NaN,3",
            "4,inf,3",   "5,1e999,3", "6,abc,3", "7", "8,9,0", ",,",
        };
        const TextDatei d = textDateiLesen(ueberDatei(zeilen.join(zeilenende) + zeilenende));
        const TextPaare p = textPaare(d, 0, 1);
        QCOMPARE(p.x.alle(), (std::vector<double>{1, 8}));
        QCOMPARE(p.y.alle(), (std::vector<double>{2, 9}));
        QCOMPARE(p.uebersprungen, size_t(6));
        QCOMPARE(p.ersteUebersprungeneZeile, size_t(5));
        QCOMPARE(p.ersteUebersprungene, std::string("2,,3"));
    }

    void fortschritt() {
        // The text has 4 + 200000 * 4 = 800004 bytes, long enough for more than one report of
        // progress.
        QByteArray t = "a\tb\n";
        for (int i = 0; i < 200000; ++i) t += "1\t2\n";
        const TextDatei d = textDateiLesen(ueberDatei(t));
        std::vector<size_t> stand;
        const TextPaare p = textPaare(d, 0, 1, [&](size_t gelesen, size_t gesamt) {
            // The second argument is the size of the whole text in bytes, not a number of rows. A
            // failing QCOMPARE in here leaves just the lambda, and the import runs on.
            QCOMPARE(gesamt, d.text.size());
            stand.push_back(gelesen);
        });
        QCOMPARE(p.anzahl(), size_t(200000));
        QCOMPARE(stand.size(), size_t(3));
        QVERIFY(std::is_sorted(stand.begin(), stand.end()));
        // The last report comes before the end of the text, so a caller can't wait for a report
        // that reaches the total to know that the import is done.
        QVERIFY(stand.back() < d.text.size());
    }

    // Between semicolons, where the German spreadsheet convention holds, a
    // point that may group digits or end them is read only where some number
    // of the file tells which; otherwise the import refuses.
    void mehrdeutigerPunkt_data() {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("meldung");
        // The message quotes the first number that can be read both ways and its line, so the
        // tables below fill %1 and %2 with what a user would look for.
        const QString offen = "Die Datei lässt offen, ob der Punkt in „%1“ (Zeile %2) "
                              "Dezimalstellen abtrennt oder Tausender gruppiert: keine Zahl der "
                              "Datei entscheidet es. Bitte mit Dezimalkomma oder ohne "
                              "Tausenderpunkte speichern";
        QTest::newRow("Semikolon")
            << QByteArray("Kraft;Weg\n1.000;2.500\n2;3.750\n") << offen.arg("1.000").arg(2);
        QTest::newRow("Semikolon, in Anführungszeichen, ohne Kopf")
            << QByteArray("\"1.500\";\"12.250\"\r\n\"3\";\"-4.125\"\r\n")
            << offen.arg("1.500").arg(1);
    }
    void mehrdeutigerPunkt() {
        QFETCH(QByteArray, inhalt);
        QTEST(fehlerVon([&] { textDateiLesen(ueberDatei(inhalt)); }), "meldung");
    }

    // Numbers with three decimals are no sign of grouping: a point groups
    // digits only where the file follows the German spreadsheet convention,
    // with a decimal comma somewhere, or with numbers that only grouping
    // explains between semicolons or tabs.
    void dreiNachkommastellen_data() {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("trenner");
        QTest::addColumn<QString>("dezimal");
        QTest::addColumn<QList<double>>("x");
        QTest::addColumn<QList<double>>("y");
        // NIST's DanWood pairs (x, y), as the StRD's nonlinear data give them.
        QTest::newRow("DanWood, Leerzeichen")
            << QByteArray("1.309 2.138\n1.471 3.421\n1.490 3.597\n1.565 4.340\n"
                          "1.611 4.882\n1.680 5.660\n")
            << " "
            << "." << QList<double>{1.309, 1.471, 1.490, 1.565, 1.611, 1.680}
            << QList<double>{2.138, 3.421, 3.597, 4.340, 4.882, 5.660};
        // A single row has to be enough to find the separator and the mark.
        QTest::newRow("Leerzeichen, eine Zeile")
            << QByteArray("1.125 2.250\n") << " "
            << "." << QList<double>{1.125} << QList<double>{2.25};
        QTest::newRow("Tab, ohne Kopf") << QByteArray("5\t7\n-12.345\t2\n") << "\t"
                                        << "." << QList<double>{5, -12.345} << QList<double>{7, 2};
        QTest::newRow("Komma, in Anführungszeichen")
            << QByteArray("\"t\",\"U\"\n\"1.031\",\"4.304\"\n") << ","
            << "." << QList<double>{1.031} << QList<double>{4.304};
        // The decimal commas of the second column make the points of the first one grouping, so
        // 1.000 is 1000 even though blanks separate the fields.
        QTest::newRow("Leerzeichen, Dezimalkomma")
            << QByteArray("1.000 2,5\n2.000 3,75\n") << " "
            << "," << QList<double>{1000, 2000} << QList<double>{2.5, 3.75};
        // A number has one decimal mark at most, so the two points in 1.000.000 can only group.
        // From that one field it follows that 1.500 is 1500 and 2.000 is 2000, although no comma
        // occurs anywhere.
        QTest::newRow("Tab, nur Gruppierung erklärt 1.000.000")
            << QByteArray("1.500\t1.000.000\n2.000\t3\n") << "\t"
            << "," << QList<double>{1500, 2000} << QList<double>{1e6, 3};
        QTest::newRow("Semikolon, nur Gruppierung erklärt 1.000.000")
            << QByteArray("Masse;Preis\n1.250;2.000.000\n") << ";"
            << "," << QList<double>{1250} << QList<double>{2e6};
        // 600 rows that leave the point open are used twice: followed by 0,5 they mean 1000 and
        // 2500, and left alone between tabs they mean 1 and 2.5. Between semicolons the second
        // case would be refused, as mehrdeutigerPunkt shows.
        QByteArray spaet = "t\tU\n";
        for (int i = 0; i < 600; ++i) spaet += "1.000\t2.500\n";
        QTest::newRow("Tab, Dezimalkomma spät")
            << spaet + "4\t0,5\n"
            << "\t"
            << "," << QList<double>(600, 1000) + QList<double>{4}
            << QList<double>(600, 2500) + QList<double>{0.5};
        QTest::newRow("Tab, nichts entscheidet spät")
            << spaet << "\t"
            << "." << QList<double>(600, 1) << QList<double>(600, 2.5);
    }
    void dreiNachkommastellen() {
        QFETCH(QByteArray, inhalt);
        QFETCH(QList<double>, x);
        QFETCH(QList<double>, y);
        const TextDatei d = textDateiLesen(ueberDatei(inhalt));
        QTEST(QString(d.trenner), "trenner");
        QTEST(QString(d.dezimal), "dezimal");
        const TextPaare p = textPaare(d, 0, 1);
        // A wrongly chosen mark would often show as skipped rows, and not only as wrong values, so
        // the count is checked as well.
        QCOMPARE(p.uebersprungen, size_t(0));
        QCOMPARE(werte(p.x), x);
        QCOMPARE(werte(p.y), y);
    }

    // Files as they are written: NIST's DanWood data as NIST publishes them
    // (DanWood.dat of the StRD's nonlinear regression data, with NIST's
    // description above the pairs, y before x), and a serial data logger's
    // recording, blanks between the fields and three decimals each. The
    // description's lines are passed over and named in the message.
    void echteDateien_data() {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QList<double>>("x");
        QTest::addColumn<QList<double>>("y");
        QTest::addColumn<int>("uebersprungen");
        QTest::addColumn<QString>("ersteUebersprungene");
        // The import takes the columns in file order, so here x holds the numbers from 2.138 on,
        // the reverse of the DanWood row in dreiNachkommastellen. The 32 skipped rows are lines of
        // the description that don't give a pair.
        QTest::newRow("NIST DanWood")
            << "danwood.dat" << QList<double>{2.138, 3.421, 3.597, 4.340, 4.882, 5.660}
            << QList<double>{1.309, 1.471, 1.490, 1.565, 1.611, 1.680} << 32
            << "5:                Starting Values   (lines 41 to 42)";
        // Nothing is skipped in this file, which gives the line number 0 and an empty text, joined
        // to "0: ".
        QTest::newRow("Datenlogger")
            << "logger.txt" << QList<double>{1.031, 2.062, 3.093, 4.124, 5.155}
            << QList<double>{4.304, 4.297, 4.291, 4.286, 4.280} << 0 << "0: ";
    }
    void echteDateien() {
        QFETCH(QString, datei);
        QFETCH(QList<double>, x);
        QFETCH(QList<double>, y);
        // KURVALO_DATEN has to be a string literal, since it is joined with the "/" by the
        // compiler before the file name is added.
        const auto quelle = dateiQuelle(QString(KURVALO_DATEN "/" + datei).toStdString());
        QVERIFY(quelle);
        const TextDatei d = textDateiLesen(quelle);
        QCOMPARE(QString(d.trenner), QString(" "));
        QCOMPARE(QString(d.dezimal), QString("."));
        const std::vector<size_t> z = d.zahlenSpalten();
        QCOMPARE(z.size(), size_t(2));
        const TextPaare p = textWerte(d, z[0], z[1]);
        QCOMPARE(werte(p.x), x);
        QCOMPARE(werte(p.y), y);
        QTEST(int(p.uebersprungen), "uebersprungen");
        // Line number and text are joined into one string so that a single table column can hold
        // both.
        QTEST(QString::number(p.ersteUebersprungeneZeile) + ": " +
                  QString::fromStdString(p.ersteUebersprungene),
              "ersteUebersprungene");
    }

    // A file that changes while it is imported is refused, never read in
    // part: cut or grown while its rows are read a block at a time (at the
    // first report of progress), or changed after the look at its start,
    // while the columns are chosen.
    void dateiAendertSich_data() {
        QTest::addColumn<bool>("beimLesen");
        // The file starts with 4 + 200000 * 4 = 800004 bytes. The sizes in the rows lie clearly
        // below and above that, and the message has to name both numbers.
        QTest::addColumn<qint64>("neueGroesse"); // 0: as large as before, other bytes
        QTest::addColumn<QString>("wie");
        QTest::newRow("gekürzt beim Lesen")
            << true << qint64(100000) << "sie hat jetzt 100000 statt 800004 Bytes";
        QTest::newRow("gewachsen beim Lesen")
            << true << qint64(900004) << "sie hat jetzt 900004 statt 800004 Bytes";
        QTest::newRow("gekürzt vor den Zeilen")
            << false << qint64(100000) << "sie hat jetzt 100000 statt 800004 Bytes";
        QTest::newRow("gewachsen vor den Zeilen")
            << false << qint64(900004) << "sie hat jetzt 900004 statt 800004 Bytes";
        QTest::newRow("überschrieben vor den Zeilen")
            << false << qint64(0) << "sie wurde überschrieben";
    }
    void dateiAendertSich() {
        QFETCH(bool, beimLesen);
        QFETCH(qint64, neueGroesse);
        QFETCH(QString, wie);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath("logger.csv");
        dateiErsetzen(pfad.toStdString(),
                      "x,y\n" + QByteArray("1,2\n").repeated(200000).toStdString());
        // The lambda picks the kind of change from neueGroesse. A QVERIFY that fails inside it
        // leaves only the lambda, but Qt Test still marks the test as failed.
        const auto aendern = [&] {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::ReadWrite));
            if (neueGroesse == 0) {
                // Rows start at multiples of 4, so offset 400000 replaces exactly one whole row by
                // another valid one. The file keeps its size and still reads well, and nothing in
                // its structure gives the change away.
                QVERIFY(f.seek(400000));
                QCOMPARE(f.write("5,6\n"), qint64(4));
                // Flushing comes before setting the time. Bytes still held in the buffer would be
                // written when the file closes, and that write would set the modification time
                // anew.
                QVERIFY(f.flush());
                // A fixed date in the past makes the time differ for certain. Without it, the
                // write could fall into the same tick of the file system's clock as the creation
                // of the file.
                QVERIFY(f.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(12, 0), Qt::UTC),
                                      QFileDevice::FileModificationTime));
            } else if (neueGroesse < f.size()) {
                QVERIFY(f.resize(neueGroesse));
            } else {
                QVERIFY(f.seek(f.size()));
                // Growing to 900004 bytes adds 100000 bytes, which is 25000 rows of four bytes, so
                // the file ends with a complete row.
                QVERIFY(f.write(QByteArray("3,4\n").repeated(int(neueGroesse - f.size()) / 4)) > 0);
            }
        };
        const QString meldung = "Die Datei " + pfad + " hat sich beim Lesen geändert (" + wie +
                                "). Es wurde nichts übernommen; bitte erneut lesen, wenn sie "
                                "fertig geschrieben ist";
        const auto quelle = dateiQuelle(pfad.toStdString());
        QVERIFY(quelle);
        // The small block of 4096 bytes leaves most of the file unread after the structure is
        // known. The next line makes sure of it: with the whole text in memory, a later change on
        // disk wouldn't matter and the test would prove nothing.
        const TextDatei d = textDateiLesen(quelle, 4096);
        QVERIFY(!d.ganz());
        if (beimLesen) {
            bool geaendert = false;
            QCOMPARE(fehlerVon([&] {
                         textPaare(d, 0, 1, [&](size_t, size_t) {
                             // std::exchange returns the old flag and sets it, so the file is
                             // changed at the first report only, even if more reports follow.
                             if (!std::exchange(geaendert, true)) aendern();
                         });
                     }),
                     meldung);
            // Guards against a run in which no progress was reported and the file therefore never
            // changed.
            QVERIFY(geaendert);
        } else {
            aendern();
            QCOMPARE(fehlerVon([&] { textPaare(d, 0, 1); }), meldung);
            // Both ways of reading the rows, with texts and with values alone, have to notice the
            // change.
            QCOMPARE(fehlerVon([&] { textWerte(d, 0, 1); }), meldung);
        }
    }

    // A number far down the file decides, in either direction.
    void punktSpaetEntschieden_data() {
        QTest::addColumn<QByteArray>("schluss");
        QTest::addColumn<QString>("dezimal");
        QTest::addColumn<double>("x0");
        QTest::newRow("Dezimalkomma") << QByteArray("4;2,5\n") << "," << 1000.0;
        QTest::newRow("Dezimalpunkt") << QByteArray("4;0.5\n") << "." << 1.0;
    }
    void punktSpaetEntschieden() {
        QFETCH(QByteArray, schluss);
        QByteArray t = "a;b\n";
        // Each of these rows leaves open whether 1.000 is 1 or 1000, and between semicolons that
        // alone would be refused. The row in schluss settles it for all 600 rows before it.
        for (int i = 0; i < 600; ++i) t += "1.000;2\n";
        const TextDatei d = textDateiLesen(ueberDatei(t + schluss));
        QTEST(QString(d.dezimal), "dezimal");
        const TextPaare p = textPaare(d, 0, 1);
        // 600 rows and the closing one: none is lost when the mark is decided late.
        QCOMPARE(p.anzahl(), size_t(601));
        QTEST(p.x[0], "x0");
        QCOMPARE(p.uebersprungen, size_t(0));
    }

    void gruppen_data() {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<bool>("zahl");
        QTest::addColumn<QString>("text");
        // The rules for grouping, as these rows show them: one to three digits and no leading zero
        // in front, then groups of exactly three, then at most a decimal comma with its digits. A
        // field that breaks one of them is refused whole.
        QTest::newRow("12.345,6") << "12.345,6" << true << "12345.6";
        QTest::newRow("1.000") << "1.000" << true << "1000";
        // The comma at the end is allowed without digits after it and comes back as a point at the
        // end, as 5. does without grouping.
        QTest::newRow("-1.234.567,") << "-1.234.567," << true << "-1234567.";
        QTest::newRow("+999.999,25") << "+999.999,25" << true << "+999999.25";
        QTest::newRow("ohne Punkt") << "2,5" << true << "2.5";
        QTest::newRow("führende Null") << "0.123" << false << "";
        QTest::newRow("vier Ziffern vorn") << "1234.567" << false << "";
        QTest::newRow("zwei Ziffern in der Gruppe") << "1.23" << false << "";
        QTest::newRow("vier Ziffern in der Gruppe") << "1.2345" << false << "";
        QTest::newRow("Punkt nach dem Komma") << "1,234.567" << false << "";
        // An exponent behind grouped digits is refused, although 3,822818600E-2 without grouping
        // is a number.
        QTest::newRow("mit Exponent") << "1.000e3" << false << "";
        QTest::newRow("Punkt am Ende") << "1.000." << false << "";
    }
    void gruppen() {
        QFETCH(QString, feld);
        QFETCH(bool, zahl);
        std::string text;
        double w = 0;
        // The last argument allows grouping. On a refusal the text has to stay empty, which is why
        // the table gives "" for those rows.
        QCOMPARE(zahlLesen(feld.toStdString(), ',', text, w, true), zahl);
        QTEST(QString::fromStdString(text), "text");
        if (zahl) QCOMPARE(bits(w), bits(std::strtod(text.c_str(), nullptr)));
        // Without grouping, and with the decimal point, a point is never grouping.
        std::string ohne;
        // Fields without a point, such as 2,5, need no grouping and would be accepted here, so
        // they are left out.
        if (feld.contains('.')) {
            QVERIFY(!zahlLesen(feld.toStdString(), ',', ohne, w));
            // With the decimal point as mark, 1.000 or 1.23 may be read as plain decimals, so just
            // the fields that also hold a comma have to fail, even with grouping allowed.
            QVERIFY(!zahlLesen(feld.toStdString(), '.', ohne, w, true) || !feld.contains(','));
        }
    }

    // The settings beside an oscilloscope's samples are no column of
    // numbers: the first two numeric columns are the time and the voltage.
    void oszilloskopExport() {
        const TextDatei d = textDateiLesen(ueberDatei(oszilloskop()));
        QCOMPARE(d.trenner, ',');
        // The second column holds numbers in several of the first 18 rows, but those are under one
        // percent of 2500. The last zero is the empty column behind the comma at each line end.
        QCOMPARE(numerischMuster(d), QString("000110"));
        const TextPaare p = textPaare(d, 3, 4);
        QCOMPARE(p.anzahl(), size_t(2500));
        QCOMPARE(p.uebersprungen, size_t(0));
        QCOMPARE(p.xText(0), std::string_view("-5.000000e-04"));
        // Row 49 is the top of the sawtooth, 0.04 * 49.
        QCOMPARE(p.y[49], 1.96);
    }

    // Numbers make a column only where they fill a real share of the rows.
    void spaltenAnteil_data() {
        QTest::addColumn<int>("jedeNte"); // a value in column 3 in every n-th row
        QTest::addColumn<int>("nurOben"); // ... of the first rows only
        QTest::addColumn<QString>("numerisch");
        // With 300 rows each, the shares are 6 of 300 or 2 percent, then 30 of 300 or 10 percent,
        // then 10 of 300 or about 3 percent. Only the middle one makes a column, so the bound lies
        // between the last two.
        QTest::newRow("Einstellungen oben") << 1 << 6 << "110";
        QTest::newRow("jeder zehnte Wert") << 10 << 300 << "111";
        QTest::newRow("jeder dreißigste Wert") << 30 << 300 << "110";
    }
    void spaltenAnteil() {
        QFETCH(int, jedeNte);
        QFETCH(int, nurOben);
        QByteArray t = "t,U,Wert\n";
        for (int i = 0; i < 300; ++i)
            t += QByteArray::number(i) + ",1.5," +
                 (i % jedeNte == 0 && i < nurOben ? QByteArray::number(i) : QByteArray()) + "\n";
        QTEST(numerischMuster(textDateiLesen(ueberDatei(t))), "numerisch");
    }

    // A row longer than the bound is skipped like any bad row, quoted
    // briefly; the good pairs around it stay.
    void langeZeilen_data() {
        QTest::addColumn<QByteArray>("lang");
        QTest::newRow("Zahlen") << "3," + QByteArray(5 << 20, '7') + "\n";
        // The row starts with a valid pair, 3 and 4, followed by about three million empty fields.
        // It is skipped for its length alone, not for what stands in its chosen columns.
        QTest::newRow("Felder") << "3,4" + QByteArray(3 << 20, ',') + "\n";
        // The quote is never closed. Without a bound it would swallow the line break and the good
        // row behind it, and the pair 5, 6 would be missing.
        QTest::newRow("offene Anführung") << "3,\"" + QByteArray(2 << 20, 'a') + "\n";
    }
    void langeZeilen() {
        QFETCH(QByteArray, lang);
        const TextDatei d = textDateiLesen(ueberDatei("x,y\n1,2\n" + lang + "5,6\n"));
        const TextPaare p = textPaare(d, 0, 1);
        QCOMPARE(p.x.alle(), (std::vector<double>{1, 5}));
        QCOMPARE(p.y.alle(), (std::vector<double>{2, 6}));
        QCOMPARE(p.uebersprungen, size_t(1));
        QCOMPARE(p.ersteUebersprungeneZeile, size_t(3));
        QCOMPARE(QString::fromStdString(p.ersteUebersprungene),
                 QString::fromLatin1(lang.left(80).replace('\n', "\\n")) + "…");
    }
    // A file read a block at a time gives what the whole text gives, with
    // blocks that end inside a line, a UTF-8 or UTF-16 character or a CR LF,
    // and where the rows after the start read first decide the encoding,
    // the decimal mark or a column.
    void bloeckeWieGanz_data() {
        QTest::addColumn<QByteArray>("inhalt");
        // A base for several cases: 6000 rows with a decimal comma, a two-byte µ in the header and
        // CR LF at the line ends. Row 0 and each 37th row after it leave the third field blank,
        // which is a missing Δy.
        QByteArray komma = "Zeit in s;Weg in \xC2\xB5m;Kraft in N\r\n";
        for (int i = 0; i < 6000; ++i)
            komma += QByteArray::number(i) + ";" + QByteArray::number(i * 0.125).replace('.', ',') +
                     (i % 37 ? ";2,5\r\n" : ";\r\n");
        // A row skipped late, whose line number and text come back in the message.
        komma += "Notiz \xF0\x9F\x98\x80\xF0\x9F\x98\x80 \xC3\xA4\xC3\xB6\xF0\x9F\x98\x80;;\r\n"
                 "1;2;3\r\n";
        QTest::newRow("Semikolon, CR LF, Δ leer") << komma;
        QTest::newRow("ohne letztes Zeilenende") << QByteArray("x,y\n1,2\n3,4\n5,6");
        QTest::newRow("nur CR") << QByteArray("x;y\r1;2\r\r3;4\r# Ende\r");
        // The emoji lies beyond U+FFFF and takes two code units, so a block can end between its
        // surrogates as well as between the two bytes of a unit.
        QTest::newRow("UTF-16 LE")
            << utf16(QString("Winkel in °;\U0001F600\n") + QString::fromUtf8(komma), true);
        QTest::newRow("UTF-16 BE, ungerade") << utf16("x\ty\n1\t2\n3\t4\n", false) + "\x00";
        QByteArray spaet = komma;
        // F6 followed by r is not valid UTF-8, and it comes in the last line. Until then the text
        // looked like UTF-8, so the encoding settled from the start of the file has to be revised
        // for the header and all rows.
        spaet += "# gemessen von J\xF6rg\n";
        QTest::newRow("Windows-1252 erst am Ende") << spaet;
        // The control characters U+0085 and U+009B take two bytes each and can be cut by a block
        // end. The literal is split before the 3 so that the digit doesn't extend the escape
        // before it.
        QTest::newRow("Steuerzeichen") << QByteArray("a\xC2\x85;b\x01\n1;2\n\xC2\x9B\x7F"
                                                     "3;4\n");
        QTest::newRow("NaN am Anfang") << langerNaNAnfang();
        QByteArray punkt = "a;b\n";
        for (int i = 0; i < 600; ++i) punkt += "1.000;2\n";
        QTest::newRow("Punkt spät entschieden") << punkt + "4;2,5\n";
        // Nothing decides the point here, so the import refuses, and the two ways of reading have
        // to give the same message with the same line.
        QTest::newRow("Punkt nie entschieden") << punkt;
        // Past the start that tells the structure: a separator under which
        // no row holds numbers makes that start 4,096 rows long.
        QByteArray viele = "x,y\n";
        for (int i = 0; i < 10000; ++i) viele += "1,2\n";
        QByteArray gequotet = viele;
        // The fields hold up to six line breaks and up to four extra quotes after the opening one.
        // By the doubling rule an even number stands for quotes in the text, and an odd number
        // closes the field early, so well-formed and malformed fields both occur, with CR LF and
        // LF in turn.
        for (int i = 0; i < 40; ++i)
            gequotet += "\"" + QByteArray::number(i) + QByteArray(i % 7, '\n') + "\",\"" +
                        QByteArray(i % 5, '"') + QByteArray::number(i) + "\"\r\n" +
                        QByteArray::number(i) + ",\"" + QByteArray::number(i) + "\"\n";
        QTest::newRow("Zeilenumbruch in Anführung") << gequotet;
        // Files of many blocks are read in two halves from the middle on:
        // a quoted field across the middle, and rows passed over after it.
        QByteArray quer = viele + "\"";
        // The quoted field runs from about byte 40000 to byte 52000 of some 92000, so the middle
        // near 46000 falls inside it. Its lines look like rows but must not become pairs. The
        // second copy of viele brings a header row that has to be skipped.
        for (int i = 0; i < 3000; ++i) quer += "\n5,6";
        quer += "\",7\n" + viele + "8,x\n9,10\r\n11,12\r13,14";
        QTest::newRow("Anführung über die Mitte") << quer;
        QByteArray zweiteHaelfte = viele;
        // About 40000 bytes come before these 2000 steps and about 20000 bytes are in them, so
        // each gap lies behind the middle. Five times, a NaN row, a comment, a blank line and a
        // row with blanks around its numbers interrupt the plain rows.
        for (int i = 0; i < 2000; ++i)
            zweiteHaelfte += i % 400 ? "-0.25,+3.\n" : "NaN,1\n# Notiz\n\n 1 ,\t2\n";
        QTest::newRow("Lücken in der zweiten Hälfte") << zweiteHaelfte;
        // Numbers read eight characters at a time: runs of digits around
        // eight long, signs, a lone mark, more digits than a double holds,
        // and characters just beside the digits.
        QByteArray ziffern = "x,y\n";
        // Each text comes three times. 9007199254740993 needs correct rounding of a tie, 1:5 and
        // 1/5 hold the characters directly after 9 and before 0 in ASCII, and a lone minus or
        // point is no number.
        for (const char* zeile :
             {"12345678,0.1234567", "1234567.12345678,-.5", "+.5,1.", "-0.0,0", "0.,-0",
              "123456789012345678,1", "9007199254740993,1", "00000000001.5,2", "1:5,2", "1/5,2",
              "12345678901234567890,3", "7,0.00000001", "8,99999999.9999999", "9,-", "10,."})
            for (int i = 0; i < 3; ++i) ziffern += QByteArray(zeile) + "\n";
        QTest::newRow("Ziffernfolgen") << ziffern + viele;
        // The encoding is checked in two halves too: a character across the
        // middle, and a Windows-1252 byte in the first half only.
        QByteArray zeichen;
        for (int i = 0; i < 3000; ++i) zeichen += "1;2;\xF0\x9F\x98\x80\xC2\xB5\n";
        QByteArray kopf = "x;y;Notiz\n";
        // Blanks are put before the header until the middle byte of the whole text has the form
        // 10xxxxxx, a byte inside a UTF-8 character. Two blanks move the middle back by one byte
        // within the rows, and each row holds such bytes, so the loop ends soon. The cast keeps
        // the index test independent of whether char is signed.
        while (
            (static_cast<unsigned char>(zeichen[(kopf.size() + zeichen.size()) / 2 - kopf.size()]) &
             0xC0) != 0x80)
            kopf.prepend(' ');
        QTest::newRow("UTF-8-Zeichen über der Mitte") << kopf + zeichen;
        // Columns apart by runs of blanks, as loggers align them.
        QByteArray spalten = "  t    U\n";
        // Every third step mixes the forms that blanks can take: tabs and blanks in one run, a
        // third field that the other rows lack, an indented comment, and a row with a single field
        // that gives no pair.
        for (int i = 0; i < 3000; ++i)
            spalten += i % 3 ? "  1.5   -2.25  \n" : "\t3\t4 \t 5\r\n  # Notiz\n6 \n";
        QTest::newRow("Leerzeichen als Trenner") << spalten;
        // The one byte that isn't UTF-8 stands after the first of three equal parts, so the second
        // half alone would look like UTF-8. The results of both halves have to be combined.
        QTest::newRow("Windows-1252 in der ersten Hälfte") << viele + "# J\xF6rg\n" + viele + viele;
        // The row is 2^20 + 7 characters long, just above a power of two, while the next case has
        // exactly 2^20 characters before its line break. Lengths right around such a value show
        // whether both ways of reading draw the line at the same place.
        QTest::newRow("lange Zeile") << viele + "3," + QByteArray((1 << 20) + 5, '7') + "\r\n5,6\n";
        QTest::newRow("lange offene Anführung")
            << viele + "3,\"" + QByteArray((1 << 20) - 3, 'a') + "\n5,6\n\"7\",8\n";
        // The comment and the run of blanks and line breaks are each longer than the 4099-byte
        // block, so whole blocks pass without a row in them.
        QTest::newRow("langer Kommentar, Leerzeilen")
            << viele + "#" + QByteArray(5000, '-') + "\n" + QByteArray(3000, '\n') +
                   QByteArray(2000, ' ') + "\n1 2\n  3,4\nx,\n";
        // This case and the next end in an error, so what gets compared is the message.
        QTest::newRow("leer") << QByteArray(5000, ' ') + "\r\n\t\n";
        QTest::newRow("keine Zahlen") << QByteArray("a,b\nc,d\n");
    }
    void bloeckeWieGanz() {
        QFETCH(QByteArray, inhalt);
        QTemporaryDir ordner;
        const std::string pfad = ordner.filePath("messung.csv").toStdString();
        dateiErsetzen(pfad, inhalt.toStdString());
        // Without Δy, plain rows go the short way.
        for (const auto& [mitTexten, mitDy] : {std::pair(true, true), std::pair(false, true),
                                               std::pair(true, false), std::pair(false, false)}) {
            // The text in memory is the reference, and the blocks read from the file below are
            // measured against it.
            const auto ganzLesen = [&] { return textDateiLesen(inhalt.toStdString()); };
            const std::string ganz = importAbbild(ganzLesen, mitTexten, mitDy);
            // The values alone, read the short way, are those read with their texts.
            if (!mitTexten) QVERIFY(importAbbild(ganzLesen, true, mitDy).starts_with(ganz));
            // One byte at a time cuts at every place there is. 5 and 4099 are odd, so the ends of
            // the blocks move through the rows, the two-byte units and the CR LF pairs instead of
            // falling at the same place each time.
            for (const size_t block : {size_t(1), size_t(5), size_t(64), size_t(4099), textBlock}) {
                const std::string stueckweise = importAbbild(
                    [&] {
                        // Each run opens its own source, so none depends on how far an earlier one
                        // has read.
                        const auto quelle = dateiQuelle(pfad);
                        if (!quelle) qFatal("fixture not readable");
                        return textDateiLesen(quelle, block);
                    },
                    mitTexten, mitDy);
                // Compared by hand instead of with QCOMPARE so that the message can name the block
                // size and show just the first 600 bytes of texts that may be very long.
                if (stueckweise != ganz)
                    QFAIL(qPrintable(QString("Block %1: %2\nstatt\n%3")
                                         .arg(block)
                                         .arg(QString::fromStdString(stueckweise.substr(0, 600)))
                                         .arg(QString::fromStdString(ganz.substr(0, 600)))));
            }
        }
    }
    void zitat_data() {
        QTest::addColumn<QByteArray>("eingabe");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("schlicht") << QByteArray("1,5;abc\t2") << "1,5;abc\t2";
        // Escape sequences are spelled out as \x1B and the like, so that text taken from a file
        // can't steer a terminal that shows it. The characters after the escape are left as they
        // are.
        QTest::newRow("ESC") << QByteArray("\x1B[2J\x1B]0;x\x07") << "\\x1B[2J\\x1B]0;x\\x07";
        // The length 6 counts a, NUL, b, DEL, CR and LF. The two line ends get their short names,
        // the other controls two hexadecimal digits.
        QTest::newRow("NUL, DEL, Zeilenenden")
            << QByteArray("a\0b\x7F\r\n", 6) << "a\\x00b\\x7F\\r\\n";
        QTest::newRow("C1") << QByteArray("a\xC2\x85\xC2\x9B"
                                          "b\xC2\xA0")
                            << "a\\u0085\\u009Bb\u00A0";
        // FF can't occur in UTF-8, and C3 needs a second byte that the bracket isn't. Both are
        // shown as single bytes, and the bracket itself survives.
        QTest::newRow("kein UTF-8") << QByteArray("\xFF\xC3(") << "\\xFF\\xC3(";
        QTest::newRow("lang") << QByteArray(200, 'a') << QString(80, 'a') + "…";
        // The bound counts characters, not bytes: 81 letters ä are 162 bytes, of which 80 whole
        // letters stay. Cutting at 80 bytes would leave 40.
        QTest::newRow("lang mit Umlauten")
            << QString(81, QChar(0xE4)).toUtf8() << QString(80, QChar(0xE4)) + "…";
        // Exactly 80 characters fit, so no ellipsis is added.
        QTest::newRow("genau 80") << QByteArray(80, 'b') << QString(80, 'b');
    }
    void zitat() {
        QFETCH(QByteArray, eingabe);
        QTEST(QString::fromStdString(::zitat(eingabe.toStdString())), "erwartet");
    }

    void speicherMangel() {
        // 524288000 is 500 * 2^20, so the unit MB means 2^20 bytes here, shown with a decimal
        // comma and one place.
        QCOMPARE(QString::fromStdString(::speicherMangel("/tmp/a.csv", 524288000)),
                 QString("Nicht genug Arbeitsspeicher für die Datei /tmp/a.csv (500,0 MB)"));
        // The suffix ull is needed, since 3 << 30 doesn't fit a 32-bit int. The escape character
        // in the name has to be spelled out, as zitat does it.
        QCOMPARE(QString::fromStdString(::speicherMangel("b\x1B.csv", 3ull << 30)),
                 QString("Nicht genug Arbeitsspeicher für die Datei b\\x1B.csv (3,0 GB)"));
    }

    void spaltenMangel_data() {
        QTest::addColumn<int>("spalte");
        QTest::addColumn<QString>("meldung");
        // The index counts from 0 and the message from 1. The second time in the column,
        // 12:30:02,5, has a fraction and must still count as a time.
        QTest::newRow("Uhrzeit") << 0 << "Spalte 1 („Zeit“) enthält Uhrzeiten, keine Zahlen";
        // The column mixes a German and an ISO date, and both have to be recognised for this
        // message.
        QTest::newRow("Datum") << 1 << "Spalte 2 („Datum“) enthält Datumsangaben, keine Zahlen";
        QTest::newRow("Text") << 2 << "Spalte 3 („Ort“) enthält keine Zahlen";
        // An empty result means that the column can be used.
        QTest::newRow("Zahlen") << 3 << "";
        // The header ends with a semicolon, so the sixth column exists with an empty name, and the
        // message leaves out the brackets.
        QTest::newRow("ohne Namen") << 5 << "Spalte 6 enthält keine Zahlen";
        QTest::newRow("fehlt") << 6 << "Spalte 7 gibt es nicht: die Datei hat 6 Spalten";
    }
    void spaltenMangel() {
        QFETCH(int, spalte);
        const TextDatei d = textDateiLesen(ueberDatei("Zeit;Datum;Ort;x;y;\n"
                                                      "12:30:01;05.01.2024;Halle 2;1;2;a\n"
                                                      "12:30:02,5;2024-01-05;Halle 2;2;3;b\n"));
        QTEST(QString::fromStdString(::spaltenMangel(d, size_t(spalte))), "meldung");
    }

    void csvText_data() {
        QTest::addColumn<int>("dialekt");
        QTest::addColumn<QString>("xName");
        QTest::addColumn<QString>("yName");
        QTest::addColumn<QByteArray>("text");
        // All rows share the same two pairs, 1.5 with 0.1 and -0.0 with 1e308, so the expected
        // texts differ just in separator, decimal mark and header. The minus of the zero has to be
        // written.
        const int sk = int(CsvDialekt::SemikolonDezimalkomma);
        const int kp = int(CsvDialekt::KommaDezimalpunkt);
        QTest::newRow("Semikolon") << sk << "x"
                                   << "y" << QByteArray("\"x\";\"y\"\r\n1,5;0,1\r\n-0;1e+308\r\n");
        QTest::newRow("Komma") << kp << "x"
                               << "y" << QByteArray("\"x\",\"y\"\r\n1.5,0.1\r\n-0,1e+308\r\n");
        QTest::newRow("Anführungszeichen, Trenner, Zeilenumbruch")
            << sk << "Weg; \"s\""
            << "t\r\nin s"
            << QByteArray("\"Weg; \"\"s\"\"\";\"t\r\nin s\"\r\n1,5;0,1\r\n-0;1e+308\r\n");
        // The byte-order mark is expected here because of the degree sign. The rows above, with
        // ASCII captions, have none.
        QTest::newRow("° mit BOM") << sk << "Winkel in °"
                                   << "y"
                                   << QByteArray("\xEF\xBB\xBF\"Winkel in \xC2\xB0\";\"y\"\r\n1,5;"
                                                 "0,1\r\n-0;1e+308\r\n");
        // A caption that reads as a number would make the header look like a data row. The whole
        // header row is left out then, the harmless second caption with it.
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
        QTEST(QByteArray::fromStdString(
                  ::csvText(m, xName.toStdString(), yName.toStdString(), CsvDialekt(dialekt))),
              "text");
    }

    // Captions of any content come back, and never turn into pairs, even
    // where read with the other dialect's separator they hold numbers. A
    // line break comes back as a blank: captions hold no control characters.
    void csvRundreise_data() {
        QTest::addColumn<int>("dialekt");
        QTest::addColumn<QString>("xName");
        QTest::addColumn<QString>("yName");
        // Each caption tries to pass for something else: a comment with #, rows of numbers under
        // either separator, or a small table of its own with a header and three rows.
        const QString namen[][2] = {
            {" #Zeit, in s", "Winkel; \"φ\" in °"},
            {"", "Weg [;in m\n10,;05\r\n20;1\r\n10,;("},
            {"x", ";1;2;3;4;5;6"},
            {"x", ",1,2,3,4,5,6,7"},
            {"x", "Kanal\nt U\n0.1 1.75\n0.2 1.5\n0.3 1.25"},
        };
        // The number serves both as the dialect and as the index into csvDialektNamen for the name
        // of the row.
        for (const int dialekt : {0, 1}) {
            for (const auto& n : namen)
                QTest::addRow("%s: %s", csvDialektNamen[dialekt], qPrintable(n[0] + "|" + n[1]))
                    << dialekt << n[0] << n[1];
        }
    }
    void csvRundreise() {
        QFETCH(int, dialekt);
        QFETCH(QString, xName);
        QFETCH(QString, yName);
        const double min = std::numeric_limits<double>::denorm_min();
        TMessWerte alle;
        // The values cover what a conversion to text and back easily spoils: the negative zero,
        // subnormals, the smallest normal number, DBL_MAX and numbers that need all 17 digits.
        alle.X = {0.1, -0.0, min,  -min, 2.2250738585072014e-308, 1e308, DBL_MAX,
                  3,   -1.5, 1e22, 1e-7};
        alle.Y = {1e308, 0.1,     -2.5e-310, 123456789012345680, 0.0, -0.1, 7, 1.0 / 3,
                  2,     -1e-300, 5e15};
        TMessWerte eins;
        // A single pair leaves the import just one data row beside a header that may run over
        // several lines, the hardest case for telling the two apart.
        eins.X = {-0.25};
        eins.Y = {3};
        for (const TMessWerte* m : {&alle, &eins}) {
            QTemporaryDir ordner;
            const std::string pfad = ordner.filePath("export.csv").toStdString();
            csvSpeichern(pfad, *m, xName.toStdString(), yName.toStdString(), CsvDialekt(dialekt));
            std::string bytes;
            QVERIFY(dateiLesen(pfad, bytes));
            const TextDatei d = textDateiLesen(bytes);
            const auto alsKopf = [](QString n) {
                // CR LF goes first so that it becomes one blank. Replacing the single characters
                // first would give two.
                return n.replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
            };
            QCOMPARE(alsListe(d.namen), (QStringList{alsKopf(xName), alsKopf(yName)}));
            const TextPaare p = textPaare(d, 0, 1);
            // No line of a caption may be taken for a bad row, so the count has to stay at zero.
            QCOMPARE(p.uebersprungen, size_t(0));
            QCOMPARE(p.anzahl(), m->X.size());
            for (size_t i = 0; i < m->X.size(); ++i) {
                QCOMPARE(bits(p.x[i]), bits(m->X[i]));
                QCOMPARE(bits(p.y[i]), bits(m->Y[i]));
            }
        }
    }

    void csvFehler() {
        QTemporaryDir ordner;
        TMessWerte m;
        m.X = {1, 2};
        m.Y = {3, 4};
        const std::string pfad = ordner.filePath("alt.csv").toStdString();
        dateiErsetzen(pfad, "alter Inhalt");
        // One NaN among the values makes the export refuse. The check of pfad at the end shows
        // that the old file isn't touched by that.
        m.Y[1] = std::nan("");
        QCOMPARE(fehlerVon([&] { csvSpeichern(pfad, m, "x", "y", CsvDialekt::KommaDezimalpunkt); }),
                 QString("Die Messwerte enthalten Werte, die keine Zahlen sind (NAN oder INF)"));
        // The value is made valid again, so the missing folder is the only reason left for the
        // second failure.
        m.Y[1] = 4;
        const std::string ohneOrdner = ordner.filePath("fehlt/neu.csv").toStdString();
        QCOMPARE(fehlerVon(
                     [&] { csvSpeichern(ohneOrdner, m, "x", "y", CsvDialekt::KommaDezimalpunkt); }),
                 QString::fromStdString("Datei " + ohneOrdner +
                                        " kann nicht erstellt werden (Ordner nicht gefunden)"));
        std::string alt;
        QVERIFY(dateiLesen(pfad, alt));
        QCOMPARE(alt, std::string("alter Inhalt"));
        // Hidden files are included in the list, so a temporary file left behind by either failed
        // export would be seen.
        QCOMPARE(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"alt.csv"});
    }
};

// This main creates a QCoreApplication without a user interface, so the test runs where no display
// is available.
QTEST_GUILESS_MAIN(TextimportTest)
#include "textimport_test.moc"
