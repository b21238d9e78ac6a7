// SPDX-License-Identifier: GPL-3.0-or-later
// The names the save dialogs offer and the extension a typed name gets.

#include "kern/dateien/dateinamen.h"

#include <QtTest>

// Runs two pure string functions against tables of paths, without touching the disk. Each _data
// slot fills the rows that Qt Test feeds one by one to the slot of the same name, which fetches
// the columns by name and compares the result exactly. The first pair covers replacing an
// extension for a suggestion, the second adding one to a typed name.
class DateinamenTest : public QObject {
    Q_OBJECT
private slots:
    // A save dialog offers the name chosen before as a file of its own kind.
    void vorschlag_data() {
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<QStringList>("endungen");
        QTest::addColumn<QString>("vorschlag");
        // Order matters: a foreign extension becomes the first entry, so with this jpeg list b.png
        // gives b.jpg, while b.jpeg matches the second and stays.
        const QStringList projekt{"kvp"}, jpeg{"jpg", "jpeg"};
        QTest::newRow("Bild wird Projekt")
            << "/a/federpendel.svg" << projekt << "/a/federpendel.kvp";
        QTest::newRow("eigene Endung bleibt") << "/a/fall.kvp" << projekt << "/a/fall.kvp";
        // Matching ignores case, and the name keeps its own spelling.
        QTest::newRow("Endung groß geschrieben") << "/a/FALL.KVP" << projekt << "/a/FALL.KVP";
        QTest::newRow("zweite eigene Endung") << "/a/b.jpeg" << jpeg << "/a/b.jpeg";
        QTest::newRow("fremde wird erste eigene") << "/a/b.png" << jpeg << "/a/b.jpg";
        QTest::newRow("nur die letzte Endung") << "/a/v.2024.mew" << projekt << "/a/v.2024.kvp";
        QTest::newRow("ohne Endung") << "/a/werte" << projekt << "/a/werte.kvp";
        QTest::newRow("Punkt am Ende") << "/a/werte." << projekt << "/a/werte.kvp";
        // A leading dot starts the name, not an extension, so .kvp is appended instead of
        // replacing .werte.
        QTest::newRow("verborgener Name") << "/a/.werte" << projekt << "/a/.werte.kvp";
        QTest::newRow("Punkt im Ordner") << "/a.b/werte" << projekt << "/a.b/werte.kvp";
        QTest::newRow("nichts gewählt") << "" << projekt << "";
        // Without a file name there is nothing to suggest, so the folder is dropped too.
        QTest::newRow("nur ein Ordner") << "/a/" << projekt << "";
    }
    void vorschlag() {
        QFETCH(QString, vorher);
        QFETCH(QStringList, endungen);
        QFETCH(QString, vorschlag);
        std::vector<std::string> e;
        for (const QString& s : endungen) e.push_back(s.toStdString());
        QCOMPARE(QString::fromStdString(vorgeschlagenerName(vorher.toStdString(), e)), vorschlag);
    }

    void endungAngehaengt_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ergebnis");
        QTest::newRow("ohne") << "/a/werte"
                              << "/a/werte.mew";
        QTest::newRow("mit eigener") << "/a/werte.mew"
                                     << "/a/werte.mew";
        // Unlike the suggestion above, a typed foreign extension is kept: .mew is added only where
        // the name has none.
        QTest::newRow("mit fremder") << "/a/werte.txt"
                                     << "/a/werte.txt";
        QTest::newRow("Punkt im Ordner") << "/a.b/werte"
                                         << "/a.b/werte.mew";
    }
    void endungAngehaengt() {
        QFETCH(QString, name);
        QFETCH(QString, ergebnis);
        QCOMPARE(QString::fromStdString(mitEndung(name.toStdString(), "mew")), ergebnis);
    }
};

QTEST_GUILESS_MAIN(DateinamenTest)
#include "dateinamen_test.moc"
