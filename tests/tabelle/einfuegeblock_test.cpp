// SPDX-License-Identifier: GPL-3.0-or-later
// Blocks pasted into the table: the separators and decimal marks that
// spreadsheets and web pages put on the clipboard, and the blocks refused.

#include "kern/basis/fehler.h"
#include "kern/tabelle/einfuegeblock.h"

#include <QtTest>

// Feeds clipboard texts to einfuegeBlock() and checks the cell texts, the header names and the
// numbers it returns, or the message of the Datenfehler it throws. No window or real clipboard is
// involved.
class EinfuegeblockTest : public QObject {
    Q_OBJECT
private slots:
    void gelesen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("zellen"); // rows by "|", cells by " "
        // With a tab between the cells the comma can only be a decimal mark. The cells come back
        // with a point, and the carriage return before each line end is dropped.
        QTest::newRow("Tabulator, Dezimalkomma") << "1,5\t2\r\n3\t4,25\r\n"
                                                 << "1.5 2|3 4.25";
        QTest::newRow("Semikolon") << "1;2\n3;4\n"
                                   << "1 2|3 4";
        // Leading blanks make no empty first cell, and a run of blanks counts as one separator.
        // The exponent form is passed on as written.
        QTest::newRow("Leerzeichen, Punkt") << "  1.5   -2e3\n0.25 7\n"
                                            << "1.5 -2e3|0.25 7";
        QTest::newRow("eine Spalte") << "5\n6\n7"
                                     << "5|6|7";
        // The tab at each line end opens a third column that is empty in both rows, so the column
        // is dropped.
        QTest::newRow("Tabulator am Zeilenende") << "1\t2\t\n3\t4\t\n"
                                                 << "1 2|3 4";
        QTest::newRow("eine Spalte, Tabulator am Zeilenende") << "5\t\n6\t\n"
                                                              << "5|6";
        // The semicolon at the line end separates, though nothing follows it. The comma therefore
        // stays a decimal mark, and "1,5;" is the one cell 1.5 and not two cells 1 and 5.
        QTest::newRow("eine Spalte, Semikolon am Zeilenende") << "1,5;\r\n-2;\r\n"
                                                              << "1.5|-2";
        QTest::newRow("in Anführungszeichen") << "\"1,5\"\t\"2\"\n"
                                              << "1.5 2";
        QTest::newRow("x, y, Δy") << "1\t2\t0,1\n3\t4\t0,2\n"
                                  << "1 2 0.1|3 4 0.2";
        QTest::newRow("x, y, Δy, Δx") << "1;2;0,1;0,05\n"
                                      << "1 2 0.1 0.05";
        // An empty Δ is kept as an empty cell once another row fills its column. The two blanks in
        // "1 2  0.05" enclose the empty Δy, and the blank at the end stands for the empty Δx.
        QTest::newRow("leeres Δy") << "1\t2\t\t0,05\n3\t4\t0,1\t\n"
                                   << "1 2  0.05|3 4 0.1 ";
        // The first row is filled up with an empty Δy to the width of the second. Only a missing Δ
        // is filled up like this; a row without y is refused, see "ungleiche Zeilen".
        QTest::newRow("Paare mit und ohne Δ") << "1\t2\n3\t4\t0,1\n"
                                              << "1 2 |3 4 0.1";
    }
    void gelesen() {
        QFETCH(QString, text);
        QFETCH(QString, zellen);
        const EinfuegeBlock b = einfuegeBlock(text.toStdString());
        QStringList zeilen;
        for (const auto& z : b.zeilen) {
            QStringList t;
            for (const std::string& s : z) t << QString::fromStdString(s);
            zeilen << t.join(' ');
        }
        QCOMPARE(zeilen.join('|'), zellen);
    }

    // A first line of names above the numbers is a header, not a row.
    void kopfzeile_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("namen");
        QTest::addColumn<int>("zeilen");
        QTest::newRow("zwei Namen") << "Zeit t in s\tWeg s in m\n1\t2\n3\t4\n"
                                    << "Zeit t in s|Weg s in m" << 2;
        QTest::newRow("ein Name") << "\"U in V\"\n1,5\n"
                                  << "U in V" << 1;
        QTest::newRow("keine Kopfzeile") << "1;2\n"
                                         << "" << 1;
    }
    void kopfzeile() {
        QFETCH(QString, text);
        const EinfuegeBlock b = einfuegeBlock(text.toStdString());
        QStringList namen;
        for (const std::string& n : b.namen) namen << QString::fromStdString(n);
        // QTEST compares with the column of that name in the current data row, so "namen" and
        // "zeilen" need no QFETCH.
        QTEST(namen.join('|'), "namen");
        QTEST(int(b.zeilen.size()), "zeilen");
        // The numbers run row by row beside the cell texts. As a sample the last cell is read
        // again from its text and must give the same number.
        QCOMPARE(b.werte.size(), b.zeilen.size());
        QCOMPARE(b.werte.back().back(), std::stod(b.zeilen.back().back()));
    }

    // These messages are compared in full. Row and column in them count from 1 and refer to the
    // pasted text.
    void abgelehnt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Text") << "1\tzwei\n"
                              << "Zeile 1, Spalte 2 ist keine Zahl: 'zwei'";
        QTest::newRow("fünf Spalten") << "1\t2\t3\t4\t5\n"
                                      << "Zeile 1 hat mehr als vier Spalten; eingefügt werden "
                                         "bis zu vier: x, y, Δy, Δx.";
        QTest::newRow("ungleiche Zeilen") << "1\t2\n3\n"
                                          << "Zeile 2 hat 1 Spalten, die Zeilen davor 2.";
        // A line of names is a header only if numbers follow. Alone it is read as data, and its
        // first cell is reported.
        QTest::newRow("nur eine Textzeile") << "x\ty\n"
                                            << "Zeile 1, Spalte 1 ist keine Zahl: 'x'";
        QTest::newRow("Text unter der Kopfzeile") << "x\ty\n1\tzwei\n"
                                                  << "Zeile 2, Spalte 2 ist keine Zahl: 'zwei'";
        QTest::newRow("leer") << "\n\n"
                              << "Die Zwischenablage enthält keine Zahlen.";
        // Point and comma in one cell are refused. The cell is not turned into 1234.5 or 1.234.
        QTest::newRow("Tausenderpunkt") << "1.234,5\n"
                                        << "Zeile 1, Spalte 1 ist keine Zahl: '1.234,5'";
        // 1e400 is beyond the range of double and is refused like text, not taken as infinity.
        QTest::newRow("jenseits des Zahlbereichs") << "1e400\n"
                                                   << "Zeile 1, Spalte 1 ist keine Zahl: '1e400'";
    }
    void abgelehnt() {
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        try {
            einfuegeBlock(text.toStdString());
            // Reached only if nothing was thrown, so a block that is accepted by mistake fails the
            // test.
            QFAIL("kein Fehler");
        } catch (const Datenfehler& f) {
            QCOMPARE(QString::fromUtf8(f.what()), meldung);
        }
    }
};

QTEST_GUILESS_MAIN(EinfuegeblockTest)
#include "einfuegeblock_test.moc"
