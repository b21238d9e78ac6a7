// The commands run without a window: the session alone takes pairs over,
// fits, plots, sorts, deletes, saves and loads.

#include "app/sitzung.h"
#include "files/messdatei.h"

#include <QTemporaryDir>
#include <QtTest>
#include <deque>

namespace {

// Answers from a script; every message is recorded.
struct Antworten : Rueckfragen {
    QStringList meldungen;
    // Answers are used up from the front. A question without a prepared answer aborts the program,
    // so a test must queue one for each question it expects.
    std::deque<bool> ja;
    std::deque<QString> dateien;
    void meldung(Symbol, const QString& titel, const QString& text) override {
        meldungen << titel + "|" + text;
    }
    bool frageJaNein(const QString&, const QString&) override {
        if (ja.empty()) qFatal("unerwartete Frage");
        const bool a = ja.front();
        ja.pop_front();
        return a;
    }
    // No test here expects this question. qFatal does not return, hence no return value.
    bool spaltenWaehlen(const TextDatei&, size_t&, size_t&) override {
        qFatal("unerwartete Spaltenwahl");
    }
    std::optional<QString> dateiWaehlen(DateiDialogZustand& d, bool) override {
        if (dateien.empty()) qFatal("unerwarteter Dateidialog");
        // The chosen name goes into the dialog's state as well as into the result, as if the user
        // had confirmed it.
        d.dateiname = dateien.front();
        dateien.pop_front();
        return d.dateiname;
    }
};

struct Lauf {
    QTemporaryDir ordner;
    // State and answers must be declared before the session, which is built from them: members are
    // initialised in the order of declaration.
    Arbeitszustand z;
    Antworten r;
    Sitzung s{z, r};
    int neu = 0; // how often the table was rewritten at once
    Lauf() {
        // Settings go to the temporary folder, which is deleted with the run, so a user's own
        // settings stay untouched.
        s.einstellungsDatei = ordner.filePath("tavek_conf.ini").toStdString();
        s.tabelleNeu = [this] { ++neu; };
        s.FormActivate(SchriftInfo{"DejaVu Sans", 8});
    }
    void paare(std::initializer_list<std::pair<const char*, const char*>> p) {
        size_t zeile = 1;
        for (const auto& [x, y] : p) {
            s.tabelle.setzeText(0, zeile, x);
            // The row advances with the y text, so x has to be written first.
            s.tabelle.setzeText(1, zeile++, y);
        }
    }
};

} // namespace

class SitzungTest : public QObject {
    Q_OBJECT
private slots:
    void uebernehmenUndRechnen() {
        Lauf l;
        l.paare({{"1", "-3"}, {"2", "0"}, {"3", "5"}});
        const Uebernahme u = l.s.ButtonOKClick();
        QCOMPARE(u.uebergang, Uebergang::Bereit);
        // The x values 1, 2, 3 are positive and allow the logarithmic model; the y values -3 and 0
        // rule out the exponential one.
        QVERIFY(u.freigabe && u.freigabe->logarithmisch && !u.freigabe->exponentiell);
        const ModellTexte t = l.s.RegressionsAufruf(modellTag(Modell::Parabel));
        // The parabola meets all three points exactly: 1 - 4 = -3, 4 - 4 = 0 and 9 - 4 = 5.
        QCOMPARE(t.gleichung, std::string("y = 1 x² + 0x +-4"));
        QCOMPARE(l.z.Fit.RegTyp, 6);

        // The steps of the settings without the dialog: automatic, 1 otherwise.
        const PlotGeometrie automatisch = l.s.WertePlotten(557, 468);
        QCOMPARE(automatisch.XSkal, 0.3);
        l.z.Diagramm.SkalAutomatisch = false;
        l.z.Diagramm.XSkal = 1;
        const PlotGeometrie fest = l.s.WertePlotten(557, 468);
        QCOMPARE(fest.XSkal, 1.0);
        QStringList marken;
        for (const Teilstrich& t : fest.xStriche) marken << QString::fromStdString(t.text);
        QCOMPARE(marken, QStringList({"0.0", "1.0", "2.0"})); // 3 lies on the right margin
        QVERIFY(!l.s.Ausgleichskurve(557, 468).empty());
    }

    void datenfehler() {
        Lauf l;
        // The empty y in row 2 gives two x values against one y value, so the take-over must fail.
        l.paare({{"1", "2"}, {"2", ""}});
        const Uebernahme u = l.s.ButtonOKClick();
        QCOMPARE(u.uebergang, Uebergang::Eingabe);
        QVERIFY(!u.freigabe);
        QCOMPARE(l.r.meldungen.size(), 1);
        QVERIFY(l.r.meldungen[0].startsWith("Datenfehler|"));
    }

    void tabellenbefehle() {
        Lauf l;
        l.paare({{"3", "30"}, {"1", "10"}, {"2", "20"}});
        l.s.ButtonOKClick();
        l.s.Sortieren1Click();
        QCOMPARE(l.s.tabelle.text(0, 1), std::string_view("1.000"));
        QCOMPARE(l.neu, 1);
        l.r.ja = {true};
        // After sorting, row 2 holds the pair with x = 2. Deleting it takes the table over again,
        // which leaves 1 and 3.
        const auto u = l.s.ZeileLschen1Click(2);
        QVERIFY(u && u->uebergang == Uebergang::Bereit);
        QCOMPARE(l.z.MessWerte.X, std::vector<double>({1, 3}));
        l.r.ja = {false};
        // A refused question yields no transition at all, unlike the confirmed one below.
        QVERIFY(!l.s.Lschen1Click());
        l.r.ja = {true};
        QCOMPARE(l.s.Lschen1Click(), std::optional<Uebergang>(Uebergang::Eingabe));
        QVERIFY(l.s.tabelle.text(0, 1).empty());
    }

    void speichernUndLaden() {
        Lauf l;
        l.paare({{"0.1", "7"}, {"-2.5", "1e300"}});
        l.s.ButtonOKClick();
        // The name lacks an extension; saving has to append .mew.
        l.r.dateien = {l.ordner.filePath("paare")};
        l.s.Datenspeichern1Click();
        QVERIFY(QFile::exists(l.ordner.filePath("paare.mew")));

        // A second session with its own state and table, so its values can come from the file
        // alone.
        Lauf zweiter;
        zweiter.r.dateien = {l.ordner.filePath("paare.mew")};
        const Uebernahme u = zweiter.s.Datenladen1Click();
        QCOMPARE(u.uebergang, Uebergang::Bereit);
        QCOMPARE(zweiter.z.MessWerte.X, std::vector<double>({0.1, -2.5}));
        QCOMPARE(zweiter.z.MessWerte.Y, std::vector<double>({7, 1e300}));
        // The table shows three decimals, while the measurement set holds the numbers as saved.
        QCOMPARE(zweiter.s.tabelle.text(0, 1), std::string_view("0.100"));
        QVERIFY(zweiter.r.meldungen.isEmpty());
    }
};

// Starts without a GUI application, so the session has to work without any widgets.
QTEST_GUILESS_MAIN(SitzungTest)
#include "sitzung_test.moc"
