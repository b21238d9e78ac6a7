// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file, the measurement file and the list reader, without a window.

#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"
#include "kern/dateien/bildexport.h"
#include "kern/dateien/csvexport.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/einstellungen.h"
#include "kern/dateien/listenimport.h"
#include "kern/dateien/messdatei.h"

#include "kindprozess.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <random>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A failed read is not reported here, because the result of dateiLesen is dropped. The tests
// notice it when they compare the returned bytes with the content they expect.
std::string lies(const std::string& pfad) {
    std::string s;
    dateiLesen(pfad, s);
    return s;
}

// Takes only a path and the content. A test that needs a special mode, owner or second name
// therefore applies chmod, chown or link after this call.
void schreib(const std::string& pfad, const std::string& inhalt) {
    dateiErsetzen(pfad, inhalt);
}

// Hidden names are listed too, since left-over temporary files start with a dot and would
// otherwise go unnoticed. Folders are left out, so a folder such as alt.BAK does not show up in
// the result. The list is sorted by name, which lets the tests compare it with a fixed list.
QStringList dateienIn(const QString& ordner) {
    return QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// What one run of the import handed to its callbacks: how often a type was refused, and each value
// as column, row and number. Columns count from 0 and rows from 1, so the first value of a file is
// (0, 1, value). `fehler` stays empty when the import ended without an exception.
struct Import {
    int abgelehnt = 0;
    std::vector<std::tuple<int, size_t, double>> werte;
    QString fehler;
};

Import importiere(const std::string& bytes) {
    Import i;
    try {
        // The callbacks fill `i` while the import is still running. Values delivered before an
        // error therefore stay in the result next to the error text, which the rows of listen_data
        // with both a value and an error depend on.
        listenImport(
            bytes, [&] { ++i.abgelehnt; },
            [&](int s, size_t z, double w) { i.werte.emplace_back(s, z, w); });
    } catch (const Fehler& f) {
        i.fehler = QString::fromUtf8(f.what());
    }
    return i;
}

// The ways the program replaces a file, by name.
enum class Schreiber { Einstellungen, Messdatei, Bmp, Jpeg, Csv };

// One pair is 16 bytes in a measurement file. The doubles 1.5 and -2 contain zero bytes, and
// keineEinstellungsdatei uses that to get a file that cannot pass as settings text.
TMessWerte einPaar() {
    TMessWerte m;
    m.X = {1.5};
    m.Y = {-2};
    return m;
}

// The one pixel of a 1 by 1 picture, three bytes in all. schreibeMit and erwartet share it, so the
// written file and the expected bytes come from the same picture.
const std::uint8_t rgbPixel[3] = {255, 0, 0};

// Writes through `pfad`; returns the error text, empty when it worked.
QString schreibeMit(Schreiber s, const std::string& pfad) {
    try {
        switch (s) {
        case Schreiber::Einstellungen:
            // The name of a file goes in, but its folder is what gets stored: "/bilder/b.jpg"
            // leaves `jpg=/bilder/`. That is why erwartet builds its text with "/bilder/".
            ordnerSpeichern(pfad, "jpg", "/bilder/b.jpg");
            break;
        case Schreiber::Messdatei:
            messdateiSpeichern(pfad, einPaar());
            break;
        case Schreiber::Bmp:
            bmpSpeichern(pfad, rgbPixel, 1, 1);
            break;
        case Schreiber::Jpeg:
            jpegSpeichern(pfad, rgbPixel, 1, 1);
            break;
        case Schreiber::Csv:
            csvSpeichern(pfad, einPaar(), "x", "y", CsvDialekt::KommaDezimalpunkt);
            break;
        }
    } catch (const Fehler& f) {
        // Only Fehler is turned into text. Any other exception passes through to the caller, so it
        // cannot be mistaken for an ordinary refusal.
        return QString::fromUtf8(f.what());
    }
    return {};
}

// The content `s` leaves in a file that held `alt`.
std::string erwartet(Schreiber s, const std::string& alt) {
    switch (s) {
    case Schreiber::Einstellungen:
        // The settings are the one case here where the old content matters, because the other keys
        // and sections must survive. The measurement, BMP and CSV results depend on the data
        // alone, whatever `alt` held.
        return iniMitWert(alt, "verzeichnisse", "jpg", "/bilder/");
    case Schreiber::Messdatei:
        return messdateiBytes(einPaar());
    case Schreiber::Bmp:
        return bmpBytes(rgbPixel, 1, 1);
    case Schreiber::Csv:
        return csvText(einPaar(), "x", "y", CsvDialekt::KommaDezimalpunkt);
    case Schreiber::Jpeg:
        // JPEG has no expected bytes here and ends in the empty string below. Tests that compare
        // content must leave this writer out, as langeNamen does with its condition and
        // linkBleibtLink by having no JPEG rows.
        break;
    }
    return {};
}

// Files whose names start like the temporary ones, in `ordner`.
QStringList tempDateien(const QString& ordner) {
    // The patterns are wildcards: a name starting with .kv, a hidden name ending in a dot and six
    // characters, and a name starting with .kurvalo- all match. QDir::Hidden is needed because
    // they begin with a dot, and QDir::System adds entries such as sockets, FIFOs and broken
    // links.
    return QDir(ordner).entryList({".kv*", ".*.??????", ".kurvalo-*"},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

// The mask 07777 keeps the permission bits along with set-user-ID, set-group-ID and sticky, and
// drops the file type. stat follows links, so for a link this is the mode of its target. A failed
// stat gives 0, which a file of mode 0000 would give as well.
mode_t rechte(const std::string& pfad) {
    struct stat s;
    return stat(pfad.c_str(), &s) == 0 ? s.st_mode & 07777 : 0;
}

// The caller must have added the column "schreiber" before this, since rows can only be filled
// into existing columns. `name` goes in front of each row name; both present callers pass an empty
// one. CSV has no row here.
void schreiberZeilen(const char* name) {
    QTest::addRow("%s Einstellungen", name) << Schreiber::Einstellungen;
    QTest::addRow("%s Messdatei", name) << Schreiber::Messdatei;
    QTest::addRow("%s BMP", name) << Schreiber::Bmp;
    QTest::addRow("%s JPEG", name) << Schreiber::Jpeg;
}

// Makes a file of the kind `art` at `pfad`: "FIFO", "Socket", "Ordner" or
// "Gerät" (a node like the null and zero devices, only for an administrator).
// False when the system does not let this user make it.
bool sonderdatei(const QString& art, const std::string& pfad) {
    if (art == "FIFO") return mkfifo(pfad.c_str(), 0666) == 0;
    if (art == "Ordner") return mkdir(pfad.c_str(), 0777) == 0;
    // Creating a device node needs special rights. For an ordinary user this gives false, and the
    // calling test then skips the row instead of failing.
    if (art == "Gerät") return mknod(pfad.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    // Any kind not handled above ends up here, so a misspelt `art` would produce a socket. The
    // node in the file system is made by bind, not by socket.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    // The address was zeroed above and at most size minus one bytes are copied, so the last byte
    // stays zero and the path is terminated.
    std::strncpy(adresse.sun_path, pfad.c_str(), sizeof adresse.sun_path - 1);
    const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0;
    // Closing the descriptor does not remove the name that bind created. The socket node stays in
    // the folder for the test, though nobody listens on it.
    close(fd);
    return ok;
}

// Uses lstat, unlike rechte, so a link is reported as S_IFLNK and not as the kind of its target.
// That is how the tests see that a link is still a link after a save. The result is 0 when there
// is nothing at the path.
mode_t artVon(const std::string& pfad) {
    struct stat s;
    return lstat(pfad.c_str(), &s) == 0 ? s.st_mode & S_IFMT : 0;
}

// Adds its own columns, so a data function can consist of this call alone. Each kind gets two
// rows, one reached directly and one through a link.
void sonderdateiZeilen() {
    QTest::addColumn<QString>("art");
    QTest::addColumn<bool>("link");
    for (const char* art : {"FIFO", "Socket", "Ordner", "Gerät"}) {
        QTest::addRow("%s", art) << QString(art) << false;
        QTest::addRow("%s hinter Link", art) << QString(art) << true;
    }
}

// Runs `lauf` in a child process with at most 1 GiB of memory (where no
// sanitizer needs more), stopped after `sekunden`: its exit code, or minus
// the signal that ended it.
int imKindBegrenzt(const std::function<int()>& lauf, unsigned sekunden = 10) {
    return imKind(
        [&] {
#ifndef __SANITIZE_ADDRESS__
            // Set inside the child, so the test process keeps its own limit. `rlim_t(1) << 30` is
            // 1,073,741,824 bytes of address space, used as both the soft and the hard limit. A
            // larger allocation then fails in the child instead of filling the machine's memory.
            const rlimit grenze{rlim_t(1) << 30, rlim_t(1) << 30};
            setrlimit(RLIMIT_AS, &grenze);
#endif
            // The return value becomes the exit code of the child, which has room for 0 to 255
            // only. The callers therefore return small numbers, with 0 for success.
            return lauf();
        },
        sekunden);
}

// Kills the process at the step of a save named in `toeteBei`.
const char* toeteBei = "";
// Meant to be installed as speicherProbe.schritt, which is called with the name of the step
// reached. SIGKILL cannot be caught, so no destructor or clean-up code runs and the folder stays
// exactly as the save left it at that moment.
void toeten(const char* schritt) {
    if (std::strcmp(schritt, toeteBei) == 0) raise(SIGKILL);
}

// Whether saves use unnamed temporary files, while this lives.
struct Unbenannt {
    // Changes a flag that is global to the process. A failing QCOMPARE returns from the test
    // function at once, so the reset sits in the destructor; otherwise the setting would leak into
    // the tests that follow.
    explicit Unbenannt(bool ja) { speicherProbe.unbenannt = ja; }
    // Sets true whatever the flag was before. Nested instances would therefore not bring back an
    // outer false.
    ~Unbenannt() { speicherProbe.unbenannt = true; }
};

// X counts up from `start` and Y counts down from zero: vielePaare(3, 7) gives X 7, 8, 9 and Y 0,
// -1, -2. Different starts make two files differ from the first record on. A file takes 16 bytes
// for each pair.
TMessWerte vielePaare(size_t n, double start) {
    TMessWerte m;
    for (size_t i = 0; i < n; ++i) {
        m.X.push_back(start + double(i));
        m.Y.push_back(-double(i));
    }
    return m;
}

} // namespace

// Lets the enum be kept in the columns of the test tables and fetched again with QFETCH. The macro
// has to stand at file level, outside the namespace, and before the first use in the class.
Q_DECLARE_METATYPE(Schreiber)

class DateienTest : public QObject {
    Q_OBJECT
private slots:
    void iniSchreiben_data() {
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("nachher");
        QTest::newRow("neue Datei") << ""
                                    << "jpg"
                                    << "[verzeichnisse]\njpg=/d/\n";
        QTest::newRow("Schlüssel ersetzt") << "[verzeichnisse]\njpg=/alt/\nbmp=/b/\n"
                                           << "jpg"
                                           << "[verzeichnisse]\njpg=/d/\nbmp=/b/\n";
        // Section and key are found without regard to case. The section line stays as it was,
        // while the key line is written anew: "JPG = /alt/" becomes "jpg=/d/" with the new
        // spelling and no blanks. The line end CR LF is kept.
        QTest::newRow("groß geschrieben") << "[Verzeichnisse]\r\nJPG = /alt/\r\n"
                                          << "jpg"
                                          << "[Verzeichnisse]\r\njpg=/d/\r\n";
        // The same key in [andere] must stay untouched, since only the named section counts. The
        // new key goes behind the last entry of its section and before the blank line, so the gap
        // to [dritte] is preserved.
        QTest::newRow("neuer Schlüssel im Abschnitt")
            << "; Kommentar\n[andere]\njpg=/x/\n[verzeichnisse]\nbmp=/b/\n\n[dritte]\na=1\n"
            << "jpg"
            << "; "
               "Kommentar\n[andere]\njpg=/x/\n[verzeichnisse]\nbmp=/b/\njpg=/d/\n\n[dritte]\na=1\n";
        // The last line has no end, so it must get one before the section is added, or both would
        // run together. The added lines take CR LF from the line already in the file.
        QTest::newRow("Abschnitt angehängt")
            << "[andere]\r\nx=1"
            << "casio"
            << "[andere]\r\nx=1\r\n[verzeichnisse]\r\ncasio=/d/\r\n";
        QTest::newRow("letzte Zeile ohne Ende") << "[verzeichnisse]\nbmp=/b/"
                                                << "jpg"
                                                << "[verzeichnisse]\nbmp=/b/\njpg=/d/\n";
        // The lone CR is not taken as the file's line end. The section line is completed with LF,
        // which happens to give CR LF, while the new key line ends in a plain LF.
        QTest::newRow("Kopfzeile endet mit CR allein") << "[verzeichnisse]\r"
                                                       << "jpg"
                                                       << "[verzeichnisse]\r\njpg=/d/\n";
    }
    void iniSchreiben() {
        QFETCH(QString, vorher);
        QFETCH(QString, schluessel);
        QFETCH(QString, nachher);
        const std::string neu =
            iniMitWert(vorher.toStdString(), "verzeichnisse", schluessel.toStdString(), "/d/");
        QCOMPARE(QString::fromStdString(neu), nachher);
        // Reads the value back with the key in capitals. This ties iniWert to iniMitWert: what one
        // writes, the other must find, again without regard to case.
        QCOMPARE(iniWert(neu, "verzeichnisse", schluessel.toUpper().toStdString()),
                 std::optional<std::string>("/d/"));
    }

    void ordnerGedaechtnis() {
        QTemporaryDir dir;
        // The folder kurvalo does not exist yet. Reading must then give no value rather than an
        // error, and the first ordnerSpeichern below has to create the folder.
        const std::string ini = dir.filePath("kurvalo/tavek_conf.ini").toStdString();
        QVERIFY(!ordnerLesen(ini, "daten_lesen"));
        ordnerSpeichern(ini, "daten_schreiben", "/home/a/messung.mew");
        ordnerSpeichern(ini, "daten_lesen", "/werte.mew");
        // Everything after the last slash is cut off and the slash itself is kept:
        // "/home/a/messung.mew" gives "/home/a/". For "/werte.mew" that leaves "/", not an empty
        // text.
        QCOMPARE(ordnerLesen(ini, "daten_schreiben"), std::optional<std::string>("/home/a/"));
        QCOMPARE(ordnerLesen(ini, "daten_lesen"), std::optional<std::string>("/"));
        QVERIFY(!ordnerLesen(ini, "jpg"));
        // Hidden files are listed as well, so this also proves that no lock file or temporary file
        // stays beside the settings.
        QCOMPARE(dateienIn(dir.filePath("kurvalo")), QStringList{"tavek_conf.ini"});

        // A settings file that cannot be written: its folder is a file.
        const std::string kaputt = dir.filePath("datei").toStdString();
        schreib(kaputt, "x");
        try {
            ordnerSpeichern(kaputt + "/tavek_conf.ini", "jpg", "/a/b.jpg");
            QFAIL("no error");
        } catch (const Fehler& f) {
            QCOMPARE(QString::fromUtf8(f.what()),
                     QString("nach tavek_conf.ini kann nicht geschrieben werden"));
        }
    }

    void messdateiBytesGenau() {
        TMessWerte m;
        // Values that a detour through text or arithmetic could change: a negative zero, the
        // smallest subnormal number, the largest double and a NaN with bits of its own. All of
        // them must come back bit for bit.
        m.X = {1.5, -0.0, 5e-324, DBL_MAX, std::bit_cast<double>(0x7ff8000000000123ull)};
        m.Y = {-2.25, 2.2250738585072009e-308, -DBL_MAX, 0.1, 1e-300};
        const std::string b = messdateiBytes(m);
        QCOMPARE(b.size(), size_t(80));
        // X comes before Y, each as eight bytes with the lowest first. 1.5 has the bits
        // 3ff8000000000000 and is stored as 000000000000f83f; -2.25 has c002000000000000 and is
        // stored as 00000000000002c0.
        QCOMPARE(QByteArray::fromStdString(b.substr(0, 16)).toHex(),
                 QByteArray("000000000000f83f00000000000002c0"));
        // Handed over in two blocks, the first ending inside a record.
        MessdateiLeser leser;
        const std::string bytes = b + "abc";
        // 20 bytes are one whole record of 16 and the first 4 bytes of the next. The reader has to
        // keep those 4 until the second block brings the rest. Of the 83 bytes in all, 80 make
        // five records and 3 are left over, which `restBytes` reports.
        leser.lies(std::string_view(bytes).substr(0, 20));
        leser.lies(std::string_view(bytes).substr(20));
        const MessdateiInhalt d = leser.ende();
        QCOMPARE(d.restBytes, size_t(3));
        for (size_t i = 0; i < 5; ++i) {
            // Compared as bit patterns, because as numbers -0.0 equals 0.0 and a NaN does not even
            // equal itself.
            QCOMPARE(std::bit_cast<uint64_t>(d.x[i]), std::bit_cast<uint64_t>(m.X[i]));
            QCOMPARE(std::bit_cast<uint64_t>(d.y[i]), std::bit_cast<uint64_t>(m.Y[i]));
        }
        // Input without a single byte gives an empty measurement, not an error.
        QVERIFY(MessdateiLeser().ende().x.empty());
    }

    // The backup stands beside the file, a second save replaces the older
    // backup, and no temporary file is left.
    void speichernMitSicherung() {
        QTemporaryDir dir;
        const std::string pfad = dir.filePath("werte.mew").toStdString();
        TMessWerte m;
        m.X = {1};
        m.Y = {2};
        messdateiSpeichern(pfad, m);
        // The first save finds no older file, so there is nothing to back up and no werte.BAK may
        // appear.
        QCOMPARE(dateienIn(dir.path()), QStringList{"werte.mew"});
        const std::string erste = lies(pfad);
        m.X = {3};
        messdateiSpeichern(pfad, m);
        QCOMPARE(lies(dir.filePath("werte.BAK").toStdString()), erste);
        const std::string zweite = lies(pfad);
        m.X = {5};
        messdateiSpeichern(pfad, m);
        QCOMPARE(lies(dir.filePath("werte.BAK").toStdString()), zweite);
        QCOMPARE(messdateiLesen(pfad).x.alle(), std::vector<double>{5});
        QCOMPARE(dateienIn(dir.path()), QStringList({"werte.BAK", "werte.mew"}));
        // The part after the last dot is replaced, so "a.b.mew" keeps "a.b". A name without a dot
        // gets the ending appended.
        QCOMPARE(sicherungsName("a.b.mew"), std::string("a.b.BAK"));
        QCOMPARE(sicherungsName("ohne"), std::string("ohne.BAK"));
    }

    void speichernScheitert() {
        QTemporaryDir dir;
        // The backup cannot be made: the old file stays, nothing else is left.
        const std::string alt = dir.filePath("alt.mew").toStdString();
        schreib(alt, std::string(16, 'a'));
        // A folder with something in it takes the name of the backup. A file cannot be renamed
        // over a folder, and a folder that is not empty cannot simply be removed, so the backup
        // step has to fail.
        QDir(dir.path()).mkpath("alt.BAK/voll");
        TMessWerte neu;
        neu.X = neu.Y = {1, 2};
        try {
            messdateiSpeichern(alt, neu);
            QFAIL("no error");
        } catch (const Fehler& f) {
            QCOMPARE(QString::fromUtf8(f.what()),
                     QString("Sicherungsdatei kann nicht angelegt werden."));
        }
        QCOMPARE(lies(alt), std::string(16, 'a'));
        QCOMPARE(dateienIn(dir.path()), QStringList{"alt.mew"});
        // Clears both the blocking folder and the old file. The listing further down expects no
        // files at all, and would otherwise trip over this first part.
        QDir(dir.filePath("alt.BAK")).removeRecursively();
        QFile::remove(QString::fromStdString(alt));

        // A folder already has the name of the target. The message differs from that of the
        // missing parent folder below: here the file cannot be written, there it cannot be
        // created. Unlike the settings, a measurement file does not get its folder made for it.
        QDir(dir.path()).mkdir("ordner.mew");
        TMessWerte m;
        m.X = m.Y = {1};
        try {
            messdateiSpeichern(dir.filePath("ordner.mew").toStdString(), m);
            QFAIL("no error");
        } catch (const Fehler& f) {
            QVERIFY(QString::fromUtf8(f.what()).contains("kann nicht geschrieben werden"));
        }
        QCOMPARE(dateienIn(dir.path()), QStringList());
        try {
            messdateiSpeichern(dir.filePath("fehlt/x.mew").toStdString(), m);
            QFAIL("no error");
        } catch (const Fehler& f) {
            QVERIFY(QString::fromUtf8(f.what()).contains("kann nicht erstellt werden"));
        }
    }

    // A link is written through to its target and stays a link; no
    // temporary file is left beside the link or the target.
    void linkBleibtLink_data() {
        QTest::addColumn<Schreiber>("schreiber");
        QTest::addColumn<QString>("art");
        for (const char* art : {"relativ", "absolut", "Kette", "ins Leere"}) {
            QTest::addRow("%s Einstellungen", art) << Schreiber::Einstellungen << art;
            QTest::addRow("%s Messdatei", art) << Schreiber::Messdatei << art;
            QTest::addRow("%s BMP", art) << Schreiber::Bmp << art;
        }
    }
    void linkBleibtLink() {
        QFETCH(Schreiber, schreiber);
        QFETCH(QString, art);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("daten");
        const std::string ziel = dir.filePath("daten/echt.dat").toStdString();
        const std::string link = dir.filePath("name.dat").toStdString();
        // The old content is valid settings text, so for the settings writer the test also shows
        // that the content was read through the link and kept. For the other writers it is just
        // something to be replaced.
        const std::string alt = "[andere]\nx=1\n";
        if (art != "ins Leere") schreib(ziel, alt);
        if (art == "Kette") {
            // name.dat points to zwischen, and that points to daten/echt.dat. Relative targets
            // count from the folder that holds the link, so the writer has to resolve each step
            // from there and not from the working directory.
            QVERIFY(symlink("daten/echt.dat", dir.filePath("zwischen").toLocal8Bit()) == 0);
            QVERIFY(symlink("zwischen", link.c_str()) == 0);
        } else {
            QVERIFY(symlink(art == "absolut" ? ziel.c_str() : "daten/echt.dat", link.c_str()) == 0);
        }
        QCOMPARE(schreibeMit(schreiber, link), QString());
        QVERIFY(QFileInfo(QString::fromStdString(link)).isSymLink());
        // For a link into the void the writer must create the missing target. The expectation then
        // starts from empty content, because there was no old file to read.
        QCOMPARE(lies(ziel), erwartet(schreiber, art == "ins Leere" ? "" : alt));
        // The backup belongs beside the real file in daten, named after it, not beside the link.
        // Without an old file there is no backup to check.
        if (schreiber == Schreiber::Messdatei && art != "ins Leere")
            QCOMPARE(lies(dir.filePath("daten/echt.BAK").toStdString()), alt);
        QCOMPARE(tempDateien(dir.path()), QStringList());
        QCOMPARE(tempDateien(dir.filePath("daten")), QStringList());
    }

    // The replaced file keeps its mode; a new file gets the usual rights.
    void rechteBleiben_data() {
        QTest::addColumn<Schreiber>("schreiber");
        schreiberZeilen("");
    }
    void rechteBleiben() {
        QFETCH(Schreiber, schreiber);
        QTemporaryDir dir;
        // Fixes the creation mask, so the expected rights do not depend on who runs the test: 0666
        // without 022 is 0644. The mask belongs to the whole process and is therefore put back at
        // the end.
        const mode_t maske = umask(022);
        const std::string neu = dir.filePath("neu.dat").toStdString();
        QCOMPARE(schreibeMit(schreiber, neu), QString());
        QCOMPARE(rechte(neu), mode_t(0644));
        // 0602 is the telling one. Passed through the mask 022 it would shrink to 0600, so it
        // survives only if the old mode is set explicitly on the replacement.
        for (const mode_t modus : {0600, 0640, 0750, 0602}) {
            const std::string pfad = dir.filePath("alt.dat").toStdString();
            schreib(pfad, "");
            QVERIFY(chmod(pfad.c_str(), modus) == 0);
            QCOMPARE(schreibeMit(schreiber, pfad), QString());
            QCOMPARE(rechte(pfad), modus);
            QFile::remove(dir.filePath("alt.BAK"));
        }
        umask(maske);
    }

    // A file marked read-only is not replaced: the create step fails.
    void schreibgeschuetzt_data() {
        QTest::addColumn<Schreiber>("schreiber");
        schreiberZeilen("");
    }
    void schreibgeschuetzt() {
        QFETCH(Schreiber, schreiber);
        QTemporaryDir dir;
        const QString pfad = dir.filePath("nur.dat");
        schreib(pfad.toStdString(), "alt");
        // Renaming a new file over an old one needs write access to the folder only, not to the
        // file. The refusal therefore has to come from looking at the old file's own rights before
        // it is replaced.
        QVERIFY(chmod(pfad.toLocal8Bit(), 0444) == 0);
        const QString meldung = schreibeMit(schreiber, pfad.toStdString());
        switch (schreiber) {
        case Schreiber::Einstellungen:
            // The settings message always names tavek_conf.ini, although the file here is nur.dat.
            // The message for a measurement file adds the reason in brackets, the one for a
            // picture does not.
            QCOMPARE(meldung, QString("nach tavek_conf.ini kann nicht geschrieben werden"));
            break;
        case Schreiber::Messdatei:
        case Schreiber::Csv:
            QCOMPARE(meldung, "Datei " + pfad + " kann nicht erstellt werden (keine Berechtigung)");
            break;
        case Schreiber::Bmp:
        case Schreiber::Jpeg:
            QCOMPARE(meldung, "Datei " + pfad + " kann nicht erstellt werden");
            break;
        }
        QCOMPARE(lies(pfad.toStdString()), std::string("alt"));
        QCOMPARE(rechte(pfad.toStdString()), mode_t(0444));
        QCOMPARE(dateienIn(dir.path()), QStringList{"nur.dat"}); // no backup, no temporary file
    }

    // Every name the system allows can be saved, twice (with a backup).
    void langeNamen_data() {
        QTest::addColumn<Schreiber>("schreiber");
        QTest::addColumn<int>("laenge");
        // 255 bytes is the longest file name on the usual Linux file systems. A temporary name
        // made by appending something to the real one would no longer fit at these lengths.
        for (int laenge : {248, 251, 255}) {
            QTest::addRow("%d Messdatei", laenge) << Schreiber::Messdatei << laenge;
            QTest::addRow("%d Einstellungen", laenge) << Schreiber::Einstellungen << laenge;
            QTest::addRow("%d BMP", laenge) << Schreiber::Bmp << laenge;
            QTest::addRow("%d JPEG", laenge) << Schreiber::Jpeg << laenge;
        }
    }
    void langeNamen() {
        QFETCH(Schreiber, schreiber);
        QFETCH(int, laenge);
        QTemporaryDir dir;
        // The four characters of ".mew" are part of the length, so 255 means 251 times 'n'. The
        // backup name is as long as the file name, because BAK replaces three letters by three, so
        // it fits as well.
        const std::string name = std::string(static_cast<size_t>(laenge) - 4, 'n') + ".mew";
        const std::string pfad = dir.filePath(QString::fromStdString(name)).toStdString();
        QCOMPARE(schreibeMit(schreiber, pfad), QString());
        QCOMPARE(schreibeMit(schreiber, pfad), QString());
        QStringList bleiben{QString::fromStdString(name)};
        if (schreiber == Schreiber::Messdatei)
            bleiben.prepend(QString::fromStdString(sicherungsName(name)));
        QCOMPARE(dateienIn(dir.path()), bleiben);
        // Empty old content is the right expectation even after two saves: the second settings
        // write replaces the key with the same value, and the other writers do not depend on the
        // old content.
        if (schreiber != Schreiber::Jpeg) QCOMPARE(lies(pfad), erwartet(schreiber, ""));
    }

    // A name longer than the system allows is said in words.
    void zuLangerName() {
        QTemporaryDir dir;
        // 252 characters and ".mew" make 256, one more than the longest name used in langeNamen.
        const QString pfad = dir.filePath(QString(252, 'n') + ".mew");
        QCOMPARE(schreibeMit(Schreiber::Messdatei, pfad.toStdString()),
                 "Datei " + pfad + " kann nicht erstellt werden (Name zu lang)");
        QCOMPARE(dateienIn(dir.path()), QStringList());
    }

    // Every reason a write can meet is said in German words; a number the
    // program does not know still gets a sentence.
    void fehlerGruende_data() {
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("grund"); // empty: any words without a number
        for (int n :
             {ENOSPC,  EDQUOT,    EACCES,       EPERM,    EROFS,     ENOENT, ENOTDIR,    EISDIR,
              EIO,     EFBIG,     ENAMETOOLONG, ELOOP,    EMFILE,    ENFILE, ENOMEM,     EEXIST,
              EBUSY,   ETXTBSY,   EXDEV,        EINVAL,   EINTR,     EAGAIN, ENOLCK,     ENXIO,
              ENODEV,  ESTALE,    ETIMEDOUT,    ENOTCONN, EOVERFLOW, EMLINK, EOPNOTSUPP, EILSEQ,
              EUCLEAN, ENOMEDIUM, ECANCELED,    EPIPE,    EBADF})
            QTest::addRow("%s", strerrorname_np(n)) << n << QString();
        QTest::newRow("Name zu lang") << ENAMETOOLONG << "Name zu lang";
        // A number without an entry falls back to a sentence that contains it. This is why the
        // other rows can be checked by looking for digits.
        QTest::newRow("unbekannt") << 4711 << "unerwarteter Systemfehler Nr. 4711";
    }
    void fehlerGruende() {
        QFETCH(int, nummer);
        QFETCH(QString, grund);
        const QString text = QString::fromStdString(fehlerGrund(nummer));
        if (!grund.isEmpty()) {
            QCOMPARE(text, grund);
            return;
        }
        QVERIFY(!text.isEmpty());
        // A digit in the text means that the general sentence with the number was used, so the
        // program has no words of its own for this reason.
        QVERIFY2(!text.contains(QRegularExpression("[0-9]")), qPrintable(text));
    }

    // The file and its backup would be one file: the save is refused and
    // the file keeps its content.
    void eigeneSicherung_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("zweiterName"); // a hard link to the file, or none
        QTest::addColumn<bool>("gespeichert");
        QTest::newRow("Endung BAK") << "x.BAK"
                                    << "" << false;
        // The only dot is the first character. Replacing what follows it gives ".BAK" again, so
        // file and backup have the same name.
        QTest::newRow("ohne Namen davor") << ".BAK"
                                          << "" << false;
        // The two names differ but are hard links to one file. Comparing names is not enough to
        // see this; the check has to recognise the file itself.
        QTest::newRow("Sicherung ist ein zweiter Name") << "werte.mew"
                                                        << "werte.BAK" << false;
        // "x.bak" and its backup "x.BAK" are two files where case counts, so this save must go
        // through.
        QTest::newRow("klein geschrieben") << "x.bak"
                                           << "" << true;
    }
    void eigeneSicherung() {
        QFETCH(QString, name);
        QFETCH(QString, zweiterName);
        QFETCH(bool, gespeichert);
        QTemporaryDir dir;
        const std::string pfad = dir.filePath(name).toStdString();
        const std::string alt(32, 'a');
        schreib(pfad, alt);
        if (!zweiterName.isEmpty())
            QVERIFY(link(pfad.c_str(), dir.filePath(zweiterName).toLocal8Bit()) == 0);
        const QString meldung = schreibeMit(Schreiber::Messdatei, pfad);
        if (gespeichert) {
            QCOMPARE(meldung, QString());
            QCOMPARE(lies(pfad), messdateiBytes(einPaar()));
            QCOMPARE(lies(dir.filePath("x.BAK").toStdString()), alt);
            return;
        }
        QCOMPARE(meldung, QString("Sicherungsdatei kann nicht angelegt werden."));
        QCOMPARE(lies(pfad), alt);
        QStringList bleiben{name};
        // The second name is put in front to match the sorted listing, where werte.BAK comes
        // before werte.mew.
        if (!zweiterName.isEmpty()) bleiben.prepend(zweiterName);
        QCOMPARE(dateienIn(dir.path()), bleiben);
    }

    // Only a regular file is replaced: a FIFO, socket, folder or device,
    // also behind a link, is refused with its kind named and stays as it is.
    void nurDateienErsetzt_data() {
        QTest::addColumn<Schreiber>("schreiber");
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("link");
        const std::pair<Schreiber, const char*> schreiber[] = {
            {Schreiber::Einstellungen, "Einstellungen"},
            {Schreiber::Messdatei, "Messdatei"},
            {Schreiber::Bmp, "BMP"},
            {Schreiber::Jpeg, "JPEG"},
            {Schreiber::Csv, "CSV"}};
        for (const auto& [s, name] : schreiber)
            for (const char* art : {"FIFO", "Socket", "Ordner", "Gerät"}) {
                QTest::addRow("%s %s hinter Link", name, art) << s << QString(art) << true;
                QTest::addRow("%s %s", name, art) << s << QString(art) << false;
            }
    }
    void nurDateienErsetzt() {
        QFETCH(Schreiber, schreiber);
        QFETCH(QString, art);
        QFETCH(bool, link);
        QTemporaryDir dir;
        const std::string ziel = dir.filePath("sonder.mew").toStdString();
        // The kind is made first, so a user without the right to create it skips the row before
        // anything else is checked.
        if (!sonderdatei(art, ziel)) QSKIP("this user cannot make such a file here");
        const mode_t vorher = artVon(ziel);
        // With a link, the writer is given the link's name, and the message must repeat that name
        // rather than the target's. The reason in brackets still describes the target.
        const std::string name = link ? dir.filePath("name.mew").toStdString() : ziel;
        if (link) QVERIFY(symlink("sonder.mew", name.c_str()) == 0);
        const QString grund = art == "FIFO"     ? "ist eine Pipe (FIFO), keine Datei"
                              : art == "Socket" ? "ist ein Socket, keine Datei"
                              : art == "Ordner" ? "ist ein Ordner"
                                                : "ist ein Gerät, keine Datei";
        const QString satz = schreiber == Schreiber::Einstellungen
                                 ? QString("nach tavek_conf.ini")
                                 : "Datei " + QString::fromStdString(name);
        QCOMPARE(schreibeMit(schreiber, name),
                 satz + " kann nicht geschrieben werden (" + grund + ")");
        QCOMPARE(artVon(ziel), vorher);
        if (link) QCOMPARE(artVon(name), mode_t(S_IFLNK));
        QCOMPARE(tempDateien(dir.path()), QStringList());
        // The measurement writer must find out the kind before it starts on the backup. Otherwise
        // a FIFO or device could have been moved to sonder.BAK.
        QVERIFY(!QFileInfo::exists(dir.filePath("sonder.BAK")));
    }

    // Reading refuses the same before opening: a FIFO would block the
    // program, a zero device fill its memory.
    void nurDateienGelesen_data() { sonderdateiZeilen(); }
    void nurDateienGelesen() {
        QFETCH(QString, art);
        QFETCH(bool, link);
        QTemporaryDir dir;
        const std::string ziel = dir.filePath("sonder.csv").toStdString();
        if (!sonderdatei(art, ziel)) QSKIP("this user cannot make such a file here");
        const std::string name = link ? dir.filePath("name.mew").toStdString() : ziel;
        if (link) QVERIFY(symlink("sonder.csv", name.c_str()) == 0);
        // Runs in a child for at most five seconds. If a reader did open the FIFO and block, the
        // child would be stopped and the code negative, instead of the whole test run hanging.
        const int code = imKindBegrenzt(
            [&] {
                std::string inhalt;
                // The three readers refuse in different ways: dateiLesen returns false,
                // ordnerLesen gives no value and messdateiLesen throws. The exit codes 1 to 4 tell
                // which of them behaved differently.
                if (dateiLesen(name, inhalt)) return 1;
                if (ordnerLesen(name, "jpg")) return 2;
                try {
                    messdateiLesen(name);
                    return 3;
                } catch (const Fehler& f) {
                    return std::string(f.what()) == "Fehler bei Bereichsprüfung" ? 0 : 4;
                }
            },
            5);
        QCOMPARE(code, 0);
    }

    // A file larger than the memory ends with a message naming its size,
    // before anything is allocated; so does one beyond the process's limit.
    void zuGrossFuerDenSpeicher_data() {
        QTest::addColumn<qint64>("groesse");
        QTest::addColumn<bool>("grenze");
        QTest::addColumn<QString>("text");
        QTest::newRow("4 TB") << (qint64(4) << 40) << false << "4,0 TB";
        // Sizes are in steps of 1024, so `3 << 30` bytes read as "3,0 GB". A machine may well have
        // that much memory, but the child with its limit of 1 GiB has not, so this row checks the
        // limit of the process and not the size of the machine.
        QTest::newRow("über der Grenze des Prozesses") << (qint64(3) << 30) << true << "3,0 GB";
    }
    void zuGrossFuerDenSpeicher() {
        QFETCH(qint64, groesse);
        QFETCH(bool, grenze);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const std::string pfad = dir.filePath("riesig.mew").toStdString();
        schreib(pfad, "");
        QVERIFY(truncate(pfad.c_str(), groesse) == 0); // sparse: no disk space used
        const std::string erwartet = "Nicht genug Arbeitsspeicher, um die Datei " + pfad + " (" +
                                     text.toStdString() + ") zu lesen";
        const auto lesen = [&] {
            // Each bit stands for one deviation: 1 and 4 for a reader that returned, 2 and 8 for a
            // wrong message. Both readers are tried in any case, so 6 would mean a wrong text from
            // dateiLesen and a normal return from messdateiLesen.
            int falsch = 0;
            try {
                std::string inhalt;
                dateiLesen(pfad, inhalt);
                falsch |= 1;
            } catch (const Fehler& f) {
                if (f.what() != erwartet) falsch |= 2;
            }
            try {
                messdateiLesen(pfad);
                falsch |= 4;
            } catch (const Fehler& f) {
                if (f.what() != erwartet) falsch |= 8;
            }
            return falsch;
        };
        // The first size is beyond real memory, so it can be tried right here. The other one needs
        // the limited child process.
        if (!grenze) {
            QCOMPARE(lesen(), 0);
            return;
        }
#ifdef __SANITIZE_ADDRESS__
        QSKIP("the sanitizer needs more address space than the limit");
#endif
        QCOMPARE(imKindBegrenzt(lesen), 0);
    }

    // A save killed at any step leaves the old file in place, under its name;
    // the next save removes what the killed one left and keeps the old
    // content as the backup.
    void abgebrochenesSpeichern_data() {
        QTest::addColumn<QString>("schritt");
        QTest::addColumn<bool>("unbenannt");
        for (const char* schritt : {"geschrieben", "gesichert", "benannt"}) {
            QTest::addRow("%s", schritt) << QString(schritt) << true;
            QTest::addRow("%s mit Namen", schritt) << QString(schritt) << false;
        }
    }
    void abgebrochenesSpeichern() {
        QFETCH(QString, schritt);
        QFETCH(bool, unbenannt);
        QTemporaryDir dir;
        const std::string pfad = dir.filePath("werte.mew").toStdString();
        const TMessWerte alt = vielePaare(1000, 0), neu = vielePaare(2000, 7);
        messdateiSpeichern(pfad, alt);
        // `toeteBei` keeps only a pointer, so the bytes must live in a variable of this function
        // until the child has finished.
        const std::string schrittName = schritt.toStdString();
        // The probe settings are made in the child and end with it. The test process keeps its
        // own, and its later save is not killed. Reaching `return 0` means the named step never
        // came up, which the check for -SIGKILL then reports.
        const int code = imKindBegrenzt([&] {
            speicherProbe.unbenannt = unbenannt;
            toeteBei = schrittName.c_str();
            speicherProbe.schritt = toeten;
            messdateiSpeichern(pfad, neu);
            return 0;
        });
        QCOMPARE(code, -SIGKILL);
        QCOMPARE(lies(pfad), messdateiBytes(alt));
        // The save that cleans up uses the same kind of temporary file as the killed one. If the
        // kill came after the backup was made, this save still has to end with the old content as
        // the backup.
        const Unbenannt art(unbenannt);
        messdateiSpeichern(pfad, neu);
        QCOMPARE(lies(pfad), messdateiBytes(neu));
        QCOMPARE(lies(dir.filePath("werte.BAK").toStdString()), messdateiBytes(alt));
        QCOMPARE(dateienIn(dir.path()), QStringList({"werte.BAK", "werte.mew"}));
    }

    // Saves killed at random moments: the file is always there and whole,
    // and after the next save nothing else is left.
    void killSchleife_data() {
        QTest::addColumn<bool>("unbenannt");
        QTest::newRow("unbenannte Dateien") << true;
        QTest::newRow("benannte Dateien") << false;
    }
    void killSchleife() {
        QFETCH(bool, unbenannt);
        QTemporaryDir dir;
        const std::string pfad = dir.filePath("werte.mew").toStdString();
        // 32,768 pairs of 16 bytes make 524,288 bytes for each save.
        const TMessWerte m = vielePaare(32768, 1);
        const std::string bytes = messdateiBytes(m);
        // One complete save comes first, so that from the first kill on there is a whole file to
        // be found.
        messdateiSpeichern(pfad, m);
        // The fixed seed repeats the same waiting times in every run, between 0 and 20,000
        // microseconds. Which step a kill hits still depends on how the system schedules the
        // processes.
        std::mt19937 zufall(20);
        std::uniform_int_distribution<int> warten(0, 20000);
        int gefunden = 0; // left-over files seen right after a kill
        for (int runde = 0; runde < 40; ++runde) {
            // The child saves in an endless loop and ends only through the signal, or with code 3
            // when a save throws. It leaves with `_exit`, since a normal exit would run the
            // clean-up inherited from the test process.
            const pid_t kind = fork();
            if (kind == 0) {
                speicherProbe.unbenannt = unbenannt;
                for (;;) {
                    try {
                        messdateiSpeichern(pfad, m);
                    } catch (...) {
                        _exit(3);
                    }
                }
            }
            usleep(static_cast<useconds_t>(warten(zufall)));
            kill(kind, SIGKILL);
            int status = 0;
            // Waits until the child is really gone before the file is looked at, and frees its
            // process entry. If the child ended by itself because a save failed, WIFSIGNALED is
            // false and the test stops.
            waitpid(kind, &status, 0);
            QVERIFY(WIFSIGNALED(status));
            // Every save writes the same bytes, so the file has to equal them whether the kill
            // came before or after the replacement. A missing or half-written file fails the
            // comparison.
            QVERIFY2(lies(pfad) == bytes, qPrintable(QString("Runde %1").arg(runde)));
            // Counts again in each round, so a file that lies there for two rounds counts twice.
            // The sum is only reported, as it depends on timing; what must hold is the clean
            // folder after the last save.
            gefunden += static_cast<int>(tempDateien(dir.path()).size());
        }
        qInfo("%d left-over files seen after the kills", gefunden);
        const Unbenannt art(unbenannt);
        messdateiSpeichern(pfad, m);
        QCOMPARE(dateienIn(dir.path()), QStringList({"werte.BAK", "werte.mew"}));
    }

    // A save removes what killed saves left, and nothing else: not the files
    // of other programs that look alike, not a left-over's name on another
    // file, not an empty file under a name of its own, not one in use.
    void nurEigeneAltlasten_data() {
        QTest::addColumn<bool>("unbenannt");
        QTest::newRow("unbenannte Dateien") << true;
        QTest::newRow("benannte Dateien") << false;
    }
    void nurEigeneAltlasten() {
        QFETCH(bool, unbenannt);
        QTemporaryDir dir;
        QDir ordner(dir.path());
        const auto pfad = [&](const QString& name) { return ordner.filePath(name).toStdString(); };
        // The number in hexadecimal, as it stands in the names of left-over files. An empty text
        // means that the file could not be examined.
        const auto inode = [](const std::string& p) {
            struct stat s;
            return stat(p.c_str(), &s) == 0 ? QString::number(s.st_ino, 16) : QString();
        };
        // Left-overs: a file under the name of its own inode, and a new one
        // that was still empty.
        schreib(pfad("rest"), "halb geschrieben");
        // Renaming does not change the inode, so the name can be formed once the file exists. With
        // inode 255 it would be ".kurvalo-ff-Ab12Cd".
        const QString rest = ".kurvalo-" + inode(pfad("rest")) + "-Ab12Cd";
        QVERIFY(ordner.rename("rest", rest));
        schreib(pfad(".kurvalo-neu-x1Y2z3"), "");
        // Not the program's own.
        QMap<QString, std::string> fremde;
        // Each name comes close to a left-over without being one. ".kurvalo-neu-abcdef", for
        // example, has the form of a new file but holds data, whereas a real left-over of that
        // form is empty.
        for (const char* name : {".kvconfig", ".kvbackup", ".kv123456", ".kurvalo-neu-abcdef",
                                 ".kurvalo-1-abcdef", ".kurvalo-in-gebrauch"}) {
            fremde[name] = std::string("Daten von ") + name;
            schreib(pfad(name), fremde[name]);
        }
        // The number alone, without the random part.
        schreib(pfad("nummer"), "nur die Nummer");
        const QString nummer = ".kurvalo-" + inode(pfad("nummer"));
        QVERIFY(ordner.rename("nummer", nummer));
        fremde[nummer] = "nur die Nummer";
        // Named for another file: this one's inode sits in the name of a
        // file it is not.
        const QString falscheNummer = ".kurvalo-" + inode(pfad(".kvbackup")) + "-zzzzzz";
        schreib(pfad(falscheNummer), "fremd");
        // Under its own number, but held by a save that is still running.
        schreib(pfad("offen"), "in Gebrauch");
        const QString offen = ".kurvalo-" + inode(pfad("offen")) + "-Of1en2";
        QVERIFY(ordner.rename("offen", offen));
        // The lock belongs to this opening of the file. Another opening meets it even within the
        // same process, so the save below sees the file as in use. The descriptor may be closed
        // only after that save.
        const int gehalten = open(pfad(offen).c_str(), O_RDONLY);
        QVERIFY(gehalten >= 0 && flock(gehalten, LOCK_SH) == 0);

        const Unbenannt art(unbenannt);
        messdateiSpeichern(pfad("werte.mew"), einPaar());
        close(gehalten);
        // The two real left-overs are missing from the expectation, as they must be gone. There is
        // no werte.BAK either, because werte.mew did not exist before.
        QStringList erwartet = fremde.keys();
        erwartet << falscheNummer << offen << "werte.mew";
        erwartet.sort();
        QCOMPARE(dateienIn(dir.path()), erwartet);
        for (auto f = fremde.cbegin(); f != fremde.cend(); ++f) QCOMPARE(lies(pfad(f.key())), *f);
    }

    // Saving into a folder everyone may write to and only owners may delete
    // from (as /tmp) does not follow a link another user put there, unless
    // that user owns the folder: the system follows none either. An
    // administrator would otherwise replace the file the link points to.
    void fremderLinkImOffenenOrdner_data() {
        QTest::addColumn<Schreiber>("schreiber");
        QTest::addColumn<mode_t>("ordnerRechte");
        QTest::addColumn<bool>("linkFremd");
        QTest::addColumn<bool>("ordnerFremd");
        QTest::addColumn<bool>("gefolgt");
        for (const Schreiber s : {Schreiber::Messdatei, Schreiber::Bmp, Schreiber::Csv}) {
            const char* name = s == Schreiber::Messdatei ? "Messdatei"
                               : s == Schreiber::Bmp     ? "BMP"
                                                         : "CSV";
            // The link is refused only when everything comes together: the folder is writable for
            // all and has the sticky bit, the link belongs to another user, and that user does not
            // own the folder. Each of the following rows changes one of these conditions and is
            // followed.
            QTest::addRow("%s: fremder Link, Ordner wie /tmp", name)
                << s << mode_t(01777) << true << false << false;
            QTest::addRow("%s: eigener Link", name) << s << mode_t(01777) << false << false << true;
            QTest::addRow("%s: Link des Ordnerbesitzers", name)
                << s << mode_t(01777) << true << true << true;
            QTest::addRow("%s: Ordner ohne Sticky-Bit", name)
                << s << mode_t(0777) << true << false << true;
            QTest::addRow("%s: Ordner nicht für alle", name)
                << s << mode_t(01775) << true << false << true;
        }
    }
    void fremderLinkImOffenenOrdner() {
        QFETCH(Schreiber, schreiber);
        QFETCH(mode_t, ordnerRechte);
        QFETCH(bool, linkFremd);
        QFETCH(bool, ordnerFremd);
        QFETCH(bool, gefolgt);
        // Just a number different from the user's own; no account with it has to exist.
        const uid_t anderer = geteuid() + 4242;
        QTemporaryDir dir;
        const std::string opfer = dir.filePath("opfer.dat").toStdString();
        schreib(opfer, "Daten des anderen\n");
        QDir(dir.path()).mkdir("offen");
        const std::string offen = dir.filePath("offen").toStdString();
        QVERIFY(chmod(offen.c_str(), ordnerRechte) == 0);
        const std::string link = dir.filePath("offen/bild.dat").toStdString();
        QVERIFY(symlink(opfer.c_str(), link.c_str()) == 0);
        // lchown changes the link itself and not the file it points to. An ordinary user is
        // refused here, and the rows with a foreign link are skipped. The rows with a foreign
        // folder have a foreign link too, so they never get past this point without the right.
        if (linkFremd && lchown(link.c_str(), anderer, getegid()) != 0)
            QSKIP("only an administrator can give a link to another user");
        if (ordnerFremd) QVERIFY(chown(offen.c_str(), anderer, getegid()) == 0);
        QVERIFY(chmod(offen.c_str(), ordnerRechte) == 0); // chown clears the sticky bit
        const QString fehler = schreibeMit(schreiber, link);
        QCOMPARE(artVon(link), mode_t(S_IFLNK));
        if (gefolgt) {
            QCOMPARE(fehler, QString());
            QCOMPARE(lies(opfer), erwartet(schreiber, "Daten des anderen\n"));
        } else {
            QCOMPARE(fehler, QString("Datei %1 kann nicht erstellt werden (Verknüpfung eines "
                                     "anderen Benutzers in einem für alle beschreibbaren Ordner)")
                                 .arg(QString::fromStdString(link)));
            QCOMPARE(lies(opfer), std::string("Daten des anderen\n"));
        }
        QCOMPARE(tempDateien(QString::fromStdString(offen)), QStringList());
    }

    // A settings "file" that is none (a link to a large data file, a file
    // with NUL bytes) is neither read nor written: the write says why, and
    // the file keeps every byte.
    void keineEinstellungsdatei_data() {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("grund");
        QTest::addColumn<QString>("mangel");
        // 2,097,153 bytes, all of them the digit 7. There is no NUL among them, so the size alone
        // must be the reason for the refusal.
        const QByteArray gross((2 << 20) + 1, '7');
        const QByteArray messwerte = QByteArray::fromStdString(messdateiBytes(einPaar()));
        const QString zuGross = "größer, als eine Einstellungsdatei sein kann";
        const QString nullbytes = "enthält Nullbytes, ist also keine Einstellungsdatei";
        QTest::newRow("Link auf große Datei")
            << gross << true << zuGross
            << "ist mit 2,0 MB größer, als eine Einstellungsdatei "
               "sein kann (1,0 MB).";
        QTest::newRow("große Datei") << gross << false << zuGross << "ist mit 2,0 MB";
        QTest::newRow("Link auf Messdatei")
            << messwerte << true << nullbytes << "enthält Nullbytes und ist damit keine Textdatei.";
        // The length 25 is given because a text taken from a plain C string would end before the
        // NUL. The visible part is 24 bytes: 16 for the section line and 8 for the key line.
        QTest::newRow("Nullbyte am Ende") << QByteArray("[verzeichnisse]\njpg=/a/\n\0", 25) << false
                                          << nullbytes << "enthält Nullbytes";
    }
    void keineEinstellungsdatei() {
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, link);
        QFETCH(QString, grund);
        QFETCH(QString, mangel);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("kurvalo");
        const std::string ini = dir.filePath("kurvalo/tavek_conf.ini").toStdString();
        // With a link, the data lies in a file of its own and the settings path only points to it.
        // Without one, both are the same file.
        const std::string daten = link ? dir.filePath("daten.bin").toStdString() : ini;
        schreib(daten, inhalt.toStdString());
        if (link) QVERIFY(symlink(daten.c_str(), ini.c_str()) == 0);
        QCOMPARE(schreibeMit(Schreiber::Einstellungen, ini),
                 "nach tavek_conf.ini kann nicht geschrieben werden (" + grund + ")");
        QCOMPARE(lies(daten), inhalt.toStdString());
        // Reading does not report the problem: the content counts as empty and a folder as not
        // remembered. The explanation comes from einstellungenMangel alone, which gives an empty
        // text when nothing is wrong.
        QCOMPARE(einstellungenLesen(ini), std::string());
        QCOMPARE(ordnerLesen(ini, "jpg"), std::nullopt);
        const QString text = QString::fromStdString(einstellungenMangel(ini));
        QVERIFY2(text.startsWith("Die Einstellungsdatei " + QString::fromStdString(ini) + " "),
                 qPrintable(text));
        QVERIFY2(text.contains(mangel), qPrintable(text));
        QVERIFY2(text.endsWith("Kurvalo liest und ändert sie nicht und beginnt mit den Vorgaben."),
                 qPrintable(text));
        // A settings file of the largest size is still one.
        schreib(daten,
                "[verzeichnisse]\njpg=/a/\n" + std::string(einstellungenHoechstens - 24, ';'));
        // The 24 taken off is the length of the text in front of the semicolons, so the file has
        // exactly einstellungenHoechstens bytes. The limit itself must still be accepted.
        QCOMPARE(ordnerLesen(ini, "jpg"), std::optional<std::string>("/a/"));
        QCOMPARE(einstellungenMangel(ini), std::string());
        QCOMPARE(schreibeMit(Schreiber::Einstellungen, ini), QString());
    }

    // Another process holding the settings folder's lock ends a write after
    // a while with a message, instead of making the program wait for ever;
    // once the lock is gone, the write goes through.
    void einstellungenGesperrt() {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("kurvalo");
        const std::string ordner = dir.filePath("kurvalo").toStdString();
        const std::string ini = ordner + "/tavek_conf.ini";
        // The lock is taken on the folder itself, opened like a file, so no lock file is needed
        // that could be left behind.
        const int sperre = open(ordner.c_str(), O_RDONLY | O_DIRECTORY);
        QVERIFY(sperre >= 0 && flock(sperre, LOCK_EX) == 0);
        const int code = imKindBegrenzt([&] {
            // Shortened in the child only, so the test need not wait out the usual time. Should
            // the write wait without end after all, the child is stopped after ten seconds and its
            // code is not 0.
            einstellungsSperreWarten = std::chrono::milliseconds(300);
            const QString fehler = schreibeMit(Schreiber::Einstellungen, ini);
            return fehler == "nach tavek_conf.ini kann nicht geschrieben werden (der Ordner "
                             "bleibt von einem anderen Programm gesperrt)"
                       ? 0
                       : 1;
        });
        QCOMPARE(code, 0);
        QVERIFY(!QFile::exists(QString::fromStdString(ini)));
        // Closing the last descriptor of this opening releases the lock. The child that shared it
        // has already ended.
        close(sperre);
        QCOMPARE(schreibeMit(Schreiber::Einstellungen, ini), QString());
        QCOMPARE(ordnerLesen(ini, "jpg"), std::optional<std::string>("/bilder/"));
    }

    // Two programs remembering folders at the same time lose none of them.
    void einstellungenGleichzeitig() {
        QTemporaryDir dir;
        const std::string ini = dir.filePath("kurvalo/tavek_conf.ini").toStdString();
        const int schluessel = 100;
        std::vector<pid_t> kinder;
        for (const char* vorsilbe : {"a", "b"}) {
            const pid_t kind = fork();
            if (kind == 0) {
                // Every save reads the whole file, changes one key and writes it all back. Unless
                // reading and writing happen under one lock, a process could write back a state
                // without the key the other has just added. The folder does not exist at the
                // start, so both may also try to create it.
                for (int i = 0; i < schluessel; ++i) {
                    try {
                        ordnerSpeichern(ini, vorsilbe + std::to_string(i),
                                        "/o/" + std::to_string(i) + "/x");
                    } catch (...) {
                        _exit(1);
                    }
                }
                _exit(0);
            }
            kinder.push_back(kind);
        }
        // Both children must have ended before the file is read; otherwise keys not yet written
        // would look lost.
        for (const pid_t kind : kinder) {
            int status = 0;
            waitpid(kind, &status, 0);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        QStringList fehlen;
        // "/o/5/x" was saved under a5 and b5, so "/o/5/" must come back for both. The lost keys
        // are collected and not checked one by one, so a failure shows them all by name.
        for (const char* vorsilbe : {"a", "b"})
            for (int i = 0; i < schluessel; ++i)
                if (ordnerLesen(ini, vorsilbe + std::to_string(i)) !=
                    "/o/" + std::to_string(i) + "/")
                    fehlen << vorsilbe + QString::number(i);
        QCOMPARE(fehlen, QStringList());
        QCOMPARE(dateienIn(dir.filePath("kurvalo")), QStringList{"tavek_conf.ini"});
    }

    // The settings are not written through a link into another user's file.
    void einstellungenFremderLink() {
        QTemporaryDir dir;
        const std::string fremd = dir.filePath("fremd").toStdString();
        schreib(fremd, "root:x:0:0\n");
        // Here the owner of the target is changed, not that of the link. The settings check looks
        // at whom the file behind the link belongs to, even though the link itself is the user's
        // own.
        if (chown(fremd.c_str(), geteuid() + 1, getegid()) != 0)
            QSKIP("only an administrator can give a file to another user");
        QDir(dir.path()).mkdir("kurvalo");
        const std::string ini = dir.filePath("kurvalo/tavek_conf.ini").toStdString();
        QVERIFY(symlink(fremd.c_str(), ini.c_str()) == 0);
        QCOMPARE(schreibeMit(Schreiber::Einstellungen, ini),
                 QString("nach tavek_conf.ini kann nicht geschrieben werden (Verknüpfung auf die "
                         "Datei eines anderen Benutzers)"));
        QCOMPARE(lies(fremd), std::string("root:x:0:0\n"));
        QCOMPARE(artVon(ini), mode_t(S_IFLNK));
    }

    void ladenNurLesend() {
        QTemporaryDir dir;
        const QString pfad = dir.filePath("nur.mew");
        TMessWerte m;
        m.X = {7};
        m.Y = {8};
        messdateiSpeichern(pfad.toStdString(), m);
        // Takes away the right to write, so reading must not open the file in a way that needs it.
        QFile::setPermissions(pfad, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QCOMPARE(messdateiLesen(pfad.toStdString()).y.alle(), std::vector<double>{8});
        try {
            messdateiLesen(dir.filePath("fehlt.mew").toStdString());
            QFAIL("no error");
        } catch (const Fehler& f) {
            QCOMPARE(QString::fromUtf8(f.what()), QString("Fehler bei Bereichsprüfung"));
        }
    }

    // Hostile inputs end in their usual way, in one pass over the bytes.
    void grosseEingaben() {
        std::string ohneEnde(20u << 20, 'a');
        // The replacement is as long as the 12 characters it covers. The type text thus stands in
        // the middle of a single line of 20 MiB, where it must not count as a type line: no value,
        // no refusal that matters here, and no error.
        ohneEnde.replace(1000, 12, "Data Type:LT");
        const Import a = importiere(ohneEnde);
        QVERIFY(a.werte.empty() && a.fehler.isEmpty());

        // The number has more than two million zeros before its first other digit. It must be read
        // as an ordinary value that rounds to zero, without an error.
        const std::string langeZeile = "Data Type:LT\r\n%Data Record\r\nValue : 1 1 0." +
                                       std::string(2u << 20, '0') + "25\r\n%End\r\n";
        const Import b = importiere(langeZeile);
        QCOMPARE(b.werte.size(), size_t(1));
        QCOMPARE(std::get<2>(b.werte[0]), 0.0); // far below the double range

        std::string ini = "[verzeichnisse]\n";
        for (int i = 0; i < 200000; ++i) ini += "schluessel" + std::to_string(i) + "=/ordner/\n";
        const std::string neu = iniMitWert(ini, "verzeichnisse", "jpg", "/bilder/");
        QCOMPARE(iniWert(neu, "verzeichnisse", "jpg"), std::optional<std::string>("/bilder/"));
        // Only the line "jpg=/bilder/" with its line end was added: 4 characters for the key and
        // equals sign, 8 for the folder and 1 for the end.
        QCOMPARE(neu.size(), ini.size() + 13);
    }

    // Texts whose value lies so close to the middle between two doubles that
    // rounding the extended-precision value again picks the wrong one: the
    // import must give the double the take-over gives for the same text,
    // plain and in mantissa-exponent form.
    void importWieUebernahme() {
        std::mt19937_64 zufall(11);
        std::uniform_int_distribution<int> ziffer(0, 9), stellen(16, 17), hoch(-30, 30);
        int gefunden = 0;
        for (int versuch = 0; versuch < 3'000'000 && gefunden < 40; ++versuch) {
            // The remainder turns a drawn 9 into 0, so the first digit lies between 1 and 9 and is
            // never zero. With the loop below, the number has 16 or 17 significant digits.
            std::string mantisse(1, char('1' + ziffer(zufall) % 9));
            mantisse += '.';
            for (int i = stellen(zufall); i > 1; --i) mantisse += char('0' + ziffer(zufall));
            const std::string exponent = std::to_string(hoch(zufall));
            const std::string text = mantisse + "E" + exponent;
            double naechste = 0;
            // from_chars rounds the text once, straight to the nearest double, and so serves as
            // the reference.
            std::from_chars(text.data(), text.data() + text.size(), naechste);
            // strtold rounds to the longer type first and the cast rounds a second time. Where
            // both ways agree the text proves nothing and is skipped. On a platform whose long
            // double is no wider than double, no such text would be found and the last check would
            // fail.
            if (naechste == static_cast<double>(std::strtold(text.c_str(), nullptr))) continue;
            ++gefunden;
            const TextWertErgebnis uebernahme = TextWert(text);
            QCOMPARE(uebernahme.pos, 0);
            QCOMPARE(std::bit_cast<uint64_t>(uebernahme.wert), std::bit_cast<uint64_t>(naechste));
            QCOMPARE(std::bit_cast<uint64_t>(listenWert(text)), std::bit_cast<uint64_t>(naechste));
            // The same number once more with "\EE" in place of "E", the mantissa-exponent form. It
            // must not lose accuracy by multiplying with a rounded power of ten.
            QCOMPARE(std::bit_cast<uint64_t>(listenWert(mantisse + "\\EE" + exponent)),
                     std::bit_cast<uint64_t>(naechste));
        }
        QVERIFY(gefunden >= 40); // the search found enough such texts
    }

    void leserZeilen() {
        // CR LF, a lone CR and a lone LF each end a line, and the control character 1A ends the
        // text, so "e" is never seen. The literal is split because "\x1ae" would be read as one
        // escape. The length 12 counts every byte up to and including "e".
        ListenLeser m(std::string_view("a\r\nb\rc\nd\r\n\x1a"
                                       "e",
                                       12));
        QStringList zeilen;
        while (!m.amEnde()) {
            const auto s = m.zeile();
            zeilen << QString::fromLatin1(s.data(), s.size());
        }
        QCOMPARE(zeilen, QStringList({"a", "b", "c", "d"}));
        QVERIFY(m.zeile().empty()); // past the end: empty lines
    }

    void listen_data() {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("werte"); // "spalte:zeile=wert ..."
        QTest::addColumn<int>("abgelehnt");
        QTest::addColumn<QString>("fehler");
        const QString kopf = "%Header Record\r\nFormat:VAL\r\nData Type:LT\r\n";
        // Both forms of a data line occur: with "Value :" and two numbers in front, or the bare
        // value. The row comes from the order in the block, and each block opens a new column, so
        // the second block gives 1:1 and 1:2.
        QTest::newRow("CR LF")
            << kopf + "%Data Record\r\nValue : 1 1 1.5\r\nValue : 2 1 -2\r\n%End\r\n"
                      "%Header Record\r\nData Type:LT\r\n%Data Record\r\n3\r\n4\r\n%End\r\n"
            << "0:1=1.5 0:2=-2 1:1=3 1:2=4" << 0 << "";
        // The second block has no type line of its own; the type read earlier still applies to it.
        QTest::newRow("nur LF") << "Data Type:LT\n%Data Record\n7\n%End\n%Data Record\n8\n%End\n"
                                << "0:1=7 1:1=8" << 0 << "";
        QTest::newRow("Strg-Z")
            << "Data Type:LT\r\n%Data Record\r\n7\r\n%End\r\n\x1a%Data Record\r\n8\r\n%End\r\n"
            << "0:1=7" << 0 << "";
        QTest::newRow("EE") << "Data Type:LT\r\n%Data Record\r\n1.25\\EE-3\r\n-2\\EE+12\r\n%End\r\n"
                            << "0:1=0.00125 0:2=-2000000000000" << 0 << "";
        QTest::newRow("langer Wert")
            << "Data Type:LT\r\n%Data Record\r\nValue : 1 1 -1.234567890123\\EE-99\r\n%End\r\n"
            << "0:1=-1.234567890123e-99" << 0 << "";
        // The blank in "Data Type: LT" is enough for a refusal, as is the other type, which makes
        // two. A later matching line still lets the block be read.
        QTest::newRow("abgelehnt")
            << "Data Type: LT\r\nData Type:MT\r\nData Type:LT\r\n%Data Record\r\n5\r\n%End\r\n"
            << "0:1=5" << 2 << "";
        // Without a type line the block is passed over silently: no value, no refusal and no
        // error.
        QTest::newRow("kein Typ") << "%Data Record\r\n5\r\n%End\r\n"
                                  << "" << 0 << "";
        QTest::newRow("leere Zeile im Block")
            << "Data Type:LT\r\n%Data Record\r\n5\r\n\r\n%End\r\n"
            << "0:1=5" << 0 << "'' ist kein gültiger Gleitkommawert";
        // Past the end the reader delivers empty lines, as leserZeilen shows. A block that is
        // never closed therefore ends with the same error as a blank line inside it, and the value
        // read before is kept.
        QTest::newRow("Ende im Block") << "Data Type:LT\r\n%Data Record\r\n5"
                                       << "0:1=5" << 0 << "'' ist kein gültiger Gleitkommawert";
        QTest::newRow("Buchstaben") << "Data Type:LT\r\n%Data Record\r\nabc\r\n%End\r\n"
                                    << "" << 0 << "'' ist kein gültiger Gleitkommawert";
        QTest::newRow("Überlauf EE") << "Data Type:LT\r\n%Data Record\r\n9\\EE999\r\n%End\r\n"
                                     << "" << 0 << "Gleitkommaüberlauf";
        QTest::newRow("Überlauf Zahl") << "Data Type:LT\r\n%Data Record\r\n1E400\r\n%End\r\n"
                                       << "" << 0 << "Gleitkommaüberlauf";
        // 2.5E-324 is a little more than half of the smallest double, about 2.47E-324, so it is
        // rounded up to that number and not down to zero.
        QTest::newRow("kleinste Zahl")
            << "Data Type:LT\r\n%Data Record\r\n4.9406564584124654E-324\r\n2.5E-324\r\n%End\r\n"
            << "0:1=4.9406564584124654E-324 0:2=4.9406564584124654E-324" << 0 << "";
        // Numbers too small for a double are not an error, unlike those that are too large. They
        // become zero and keep their sign.
        QTest::newRow("unter dem Bereich")
            << "Data Type:LT\r\n%Data Record\r\n1E-400\r\n-1E-400\r\n%End\r\n"
            << "0:1=0 0:2=-0" << 0 << "";
        QTest::newRow("jenseits jeden Bereichs")
            << "Data Type:LT\r\n%Data Record\r\n" + QString(6000, '7') + "\r\n%End\r\n"
            << "" << 0 << "Gleitkommaüberlauf";
    }
    void listen() {
        QFETCH(QString, datei);
        QFETCH(QString, werte);
        const Import i = importiere(datei.toLatin1().toStdString());
        QStringList gelesen;
        for (const auto& [s, z, w] : i.werte)
            gelesen << QString("%1:%2=%3").arg(s).arg(z).arg(QString::number(w, 'g', 17));
        QStringList erwartet;
        for (const QString& e : werte.split(' ', Qt::SkipEmptyParts)) {
            // The expected number takes the same way through a double and back into text. The
            // table may therefore say 1.5 or 4.94E-324 in any spelling, and "-0" keeps its sign.
            const double w = e.section('=', 1).toDouble();
            erwartet << e.section('=', 0, 0) + "=" + QString::number(w, 'g', 17);
        }
        QCOMPARE(gelesen, erwartet);
        QTEST(i.abgelehnt, "abgelehnt");
        QTEST(i.fehler, "fehler");
    }
};

// Runs the tests without a graphical application, so no display is needed. The .moc file has to be
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(DateienTest)
#include "dateien_test.moc"
