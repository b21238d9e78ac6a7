// SPDX-License-Identifier: GPL-3.0-or-later
// Every file write failing at its worst moment: the file system refuses
// bytes past a limit (the process' file size limit, as a full disk would).
// Afterwards a clear message is shown, the previous file under the chosen
// name is intact, no temporary file is left and the program goes on.

#include "fenster/diagramm/bildflaeche.h"
#include "fensterfixture.h"
#include "kern/dateien/dateien.h"

#include <QDir>
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {

// Writes beyond `grenze` bytes fail with EFBIG while this lives.
struct Dateigrenze {
    rlimit alt{};
    // The signal is ignored first, because its default action would end the process at the first
    // write past the limit instead of letting the write return an error. The destructor leaves it
    // ignored.
    explicit Dateigrenze(rlim_t grenze) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &alt);
        rlimit neu = alt;
        // Only the soft limit goes down. The hard limit keeps its value, so the destructor may
        // raise the soft one again without special rights.
        neu.rlim_cur = grenze;
        setrlimit(RLIMIT_FSIZE, &neu);
    }
    ~Dateigrenze() { setrlimit(RLIMIT_FSIZE, &alt); }
};

std::string lies(const QString& pfad) {
    std::string s;
    dateiLesen(pfad.toStdString(), s);
    return s;
}

// Hidden files are listed too, so a temporary file with a leading dot would show up, and sorting
// by name gives the comparisons a fixed order.
QStringList dateien(const QString& ordner) {
    return QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void plotten(Fenster& w) {
    w.paare({{"0", "0"}, {"10", "20"}, {"3", "7"}});
    w.t.ButtonOK->click();
    w.t.ButtonWerte->click();
}

} // namespace

class SchreibfehlerTest : public QObject {
    Q_OBJECT
private slots:
    void grenzen_data() {
        QTest::addColumn<int>("grenze");
        // A pair takes 16 bytes, so these limits stop the write before, inside, at the end of and
        // just after the first pair, one byte short of the end of the third, and deep in the 1600
        // bytes of the whole file.
        for (int g : {0, 1, 15, 16, 17, 47, 1000}) QTest::addRow("%d Bytes", g) << g;
    }

    void messdatei_data() { grenzen_data(); }
    void messdatei() {
        QFETCH(int, grenze);
        Fenster w;
        const QString pfad = w.pfad("werte.mew");
        dateiErsetzen(pfad.toStdString(), "ALT-DATEN-16BYTE");
        TMessWerte m;
        for (int i = 0; i < 100; ++i) m.X.push_back(i), m.Y.push_back(-i);
        w.z.MessWerte = m;
        w.r.dateien = {pfad};
        w.r.erwarteMeldung("Datei " + pfad + " kann nicht geschrieben werden (Datei zu groß)");
        {
            // The limit holds for the whole process, a test log written to a file included, so the
            // block ends it before the checks begin.
            Dateigrenze g(grenze);
            w.t.DatenSpeichern->trigger();
        }
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(w.r.meldungen[0].text,
                 "Datei " + pfad + " kann nicht geschrieben werden (Datei zu groß)");
        QCOMPARE(lies(pfad), std::string("ALT-DATEN-16BYTE"));
        // One name alone also rules out a backup: werte.BAK is expected only after the successful
        // save further down.
        QCOMPARE(dateien(w.ordner.path()), QStringList{"werte.mew"});
        QVERIFY(!QFile::exists(w.pfad("kurvalo/tavek_conf.ini")));
        // The program goes on: the same save works without the limit.
        w.r.dateien = {pfad};
        w.t.DatenSpeichern->trigger();
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(lies(pfad).size(), size_t(1600));
        QCOMPARE(lies(w.pfad("werte.BAK")), std::string("ALT-DATEN-16BYTE"));
    }

    void bilder_data() {
        QTest::addColumn<int>("grenze");
        QTest::addColumn<bool>("jpeg");
        // The test needs both pictures to be larger than 5000 bytes, or the largest limit would
        // not be reached.
        for (int g : {0, 1, 100, 5000}) {
            QTest::addRow("JPEG %d", g) << g << true;
            QTest::addRow("BMP %d", g) << g << false;
        }
    }
    void bilder() {
        QFETCH(int, grenze);
        QFETCH(bool, jpeg);
        Fenster w;
        plotten(w);
        const QString pfad = w.pfad(jpeg ? "bild.jpg" : "bild.bmp");
        dateiErsetzen(pfad.toStdString(), "altes Bild");
        w.r.dateien = {pfad};
        w.r.erwarteMeldung("Datei " + pfad + " kann nicht geschrieben werden (Datei zu groß)");
        {
            Dateigrenze g(grenze);
            (jpeg ? w.t.AlsJpegSpeichern : w.t.AlsBmpSpeichern)->trigger();
        }
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(w.r.meldungen[0].text,
                 "Datei " + pfad + " kann nicht geschrieben werden (Datei zu groß)");
        QCOMPARE(lies(pfad), std::string("altes Bild"));
        QCOMPARE(dateien(w.ordner.path()), QStringList{QFileInfo(pfad).fileName()});
    }

    // The measurement file (16 bytes) is written, the settings file is not.
    void einstellungsdatei_data() {
        QTest::addColumn<int>("grenze");
        // From 16 up the single pair of eins.mew fits. The old settings text has 2034 bytes, so at
        // 2040 even all of it would pass, and only what the save adds crosses the limit.
        for (int g : {16, 17, 100, 1000, 2040}) QTest::addRow("%d Bytes", g) << g;
    }
    void einstellungsdatei() {
        QFETCH(int, grenze);
        Fenster w;
        QDir(w.ordner.path()).mkpath("kurvalo");
        const std::string alt =
            "[andere]\n" + std::string(2000, 'x') + "\n[verzeichnisse]\njpg=/a/\n";
        const QString ini = QString::fromStdString(w.s->einstellungsDatei);
        dateiErsetzen(ini.toStdString(), alt);
        w.z.MessWerte.X = w.z.MessWerte.Y = {1};
        w.r.dateien = {w.pfad("eins.mew")};
        w.r.erwarteMeldung("nach tavek_conf.ini kann nicht geschrieben werden.");
        {
            Dateigrenze g(static_cast<rlim_t>(grenze));
            w.t.DatenSpeichern->trigger();
        }
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(w.r.meldungen[0].text,
                 QString("nach tavek_conf.ini kann nicht geschrieben werden."));
        QCOMPARE(lies(ini), alt);
        QCOMPARE(dateien(w.pfad("kurvalo")), QStringList{"tavek_conf.ini"});
        QCOMPARE(lies(w.pfad("eins.mew")).size(), size_t(16));
    }

    // The program itself, started with the signal of the size limit in its
    // default action: it reports the write that failed instead of dying.
    void programmUnterDateigrenze_data() {
        QTest::addColumn<QString>("bild");
        for (const char* bild : {"bild.png", "bild.bmp", "bild.jpg"}) QTest::newRow(bild) << bild;
    }
    void programmUnterDateigrenze() {
        QFETCH(QString, bild);
        QTemporaryDir ordner;
        dateiErsetzen(ordner.filePath("werte.csv").toStdString(), "1;2\n2;4\n3;7\n");
        QProcess p;
        p.setWorkingDirectory(ordner.path());
        p.setChildProcessModifier([] {
            // A child inherits an ignored signal through exec, and an earlier Dateigrenze may have
            // set it to ignored in this process, so the default action has to be put back before
            // the program starts.
            std::signal(SIGXFSZ, SIG_DFL);
            // Soft and hard limit are both 100 bytes, so the program can't lift the limit without
            // special rights. The modifier runs in the child alone, and the test process keeps its
            // own limit.
            const rlimit grenze{100, 100};
            setrlimit(RLIMIT_FSIZE, &grenze);
        });
        p.start(KURVALO_PROGRAMM, {"--bild", bild, "werte.csv"});
        QVERIFY(p.waitForFinished(60000));
        // A death by signal would be reported as CrashExit, so this line tells it apart from the
        // orderly exit with code 1.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(QString::fromUtf8(p.readAllStandardError())
                     .contains(bild + " kann nicht geschrieben werden (Datei zu groß)"),
                 qPrintable(bild));
        QCOMPARE(dateien(ordner.path()), QStringList{"werte.csv"});
    }
};

QTEST_MAIN(SchreibfehlerTest)
#include "schreibfehler_test.moc"
