// SPDX-License-Identifier: GPL-3.0-or-later
// The project file's bytes, without a window: every field comes back, every
// double bit for bit; newer versions open in part, damaged files are refused.

#include "kern/basis/fehler.h"
#include "kern/dateien/projektdatei.h"
#include "kern/regression/modelle.h"

#include <QtTest>
#include <bit>
#include <cfloat>
#include <functional>

namespace {

// A project with something in every field, and doubles that a careless
// number text would change.
Projekt vollesProjekt() {
    // The rows of jedesFeld_data assign values that differ from these, and ersetzt looks for their
    // exact spelling in the written text. Changing a value here can therefore leave a row without
    // effect or an anchor without a match.
    Projekt p;
    // A cell is the typed text plus an optional number, and the two need not agree: "12,5" and
    // "x²" carry text alone. The number 1e-310 is subnormal, and -0.0 differs from 0.0 only in its
    // sign bit.
    p.tabelle[0] = {{"0.000", -0.0}, {"1e-310", 1e-310}, {"12,5", {}}, {"", {}}, {"x²", {}}};
    // 0.1 + 0.2 is 0.30000000000000004, which needs 17 significant digits; the text "0.300" beside
    // it must not replace it. The second number is the largest finite double.
    p.tabelle[1] = {{"0.300", 0.1 + 0.2}, {"1.8E308", 1.7976931348623157e308}, {"4", 4.0}};
    // The edges of the double range: 5e-324 is the smallest subnormal, 2.2250738585072014e-308 the
    // smallest normal number. X and Y need the same length, here six.
    p.X = {-0.0, 5e-324, 1e308, 0.1 + 0.2, 2.2250738585072014e-308, 123456789.123456789};
    p.Y = {1, -1, 0.1, 1.0 / 3, DBL_MAX, -DBL_MIN};
    p.tabelle[2] = {{"0.05", 0.05}, {"", {}}, {"0,2", {}}};
    p.tabelle[3] = {{"1e-3", 1e-3}};
    // NaN stands for a missing uncertainty and is written as null, so the list keeps six places,
    // one for each X. In X or Y a NaN makes projektText throw.
    p.DY = {0.05, std::nan(""), 0.2, 0.1 + 0.2, 5e-324, 1e308};
    p.DX = {1e-3, std::nan(""), std::nan(""), std::nan(""), std::nan(""), std::nan("")};
    DiagrammEinstellungen& d = p.diagramm;
    d.XBeschriftung = "t in s";
    d.YBeschriftung = "Weg „s“ in m – Ölstand";
    d.XSkal = 0.1 + 0.2;
    d.YSkal = 2.5;
    d.SkalAutomatisch = false;
    // The four style flags are true, so that each row of jedesFeld_data can switch one of them off
    // and see the text change.
    d.Schrift = {"DejaVu Serif", 11, true, true, true, true, rgb(1, 2, 3)};
    d.FarbeDP = rgb(255, 0, 16);
    d.FarbeK = rgb(0, 171, 205);
    d.Stil = DiagrammStil::Bericht;
    d.NullpunktEinschliessen = true;
    d.XBereich = {true, -0.5, 1e-3};
    // The bounds run backwards, 7 to 3, and still have to survive the round trip, because this
    // range is not fixed. In the fixed XBereich the reader insists that bis lies above von.
    d.YBereich = {false, 7, 3};
    d.Dezimalkomma = true;
    // Quotes and a backslash have to be escaped in JSON; the first row of tiefVerschachtelt_data
    // searches for this title in its escaped form.
    d.Titel = "Fallversuch \"A\" \\ 2";
    d.Gitter = true;
    d.Legende = true;
    d.LegendenPosition = LegendenOrt::UntenLinks;
    d.Symbol = Symbolart::Dreieck;
    d.SymbolGroesse = 7.25;
    d.KurvenBreite = 0.75;
    d.Band = true;
    d.Breite = 1200;
    d.Hoehe = 800;
    d.Dpi = 300;
    p.format = {5, 1};
    p.modell = 2;
    p.methode = FitMethode::Direkt;
    p.skalieren = true;
    // A shown curve needs a regression: with kurveGezeigt true and no model the reader refuses the
    // file, so the model set above belongs to this line.
    p.werteGezeigt = p.kurveGezeigt = true;
    return p;
}

// Replaces the first occurrence only, so an anchor must be specific enough to hit the intended
// field first. The text is taken by value, which leaves the caller's good copy untouched for the
// next row.
std::string ersetzt(std::string text, const std::string& alt, const std::string& neu) {
    const size_t stelle = text.find(alt);
    // Without this throw, an anchor that no longer matches would hand back the unchanged text, and
    // the test would then examine an undamaged file.
    if (stelle == std::string::npos) throw std::logic_error("nicht im Text: " + alt);
    return text.replace(stelle, alt.size(), neu);
}

// Comparing with == would be wrong in both directions here: -0.0 equals 0.0, and a NaN does not
// equal itself. The bit patterns tell the zeros apart and let the NaN gaps in DY and DX match.
bool gleicheBits(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) return false;
    return true;
}

using Aenderung = std::function<void(Projekt&)>;

} // namespace

// Lets a std::function be stored as a column of test data and fetched again. The macro specialises
// a Qt template, so it has to stand outside the namespaces.
Q_DECLARE_METATYPE(Aenderung)

class ProjektdateiTest : public QObject {
    Q_OBJECT
private slots:
    // Saved, opened and saved again: the same bytes, the same bits.
    void rundreise() {
        const Projekt p = vollesProjekt();
        const std::string text = projektText(p);
        const ProjektGelesen g = projektLesen(text);
        QCOMPARE(g.version, projektVersion);
        QVERIFY(g.ausgelassen.empty());
        // Equal texts cover the written fields in one step, but not a field the writer forgets,
        // nor a number already rounded in the first text. jedesFeld catches the former, the bit
        // comparisons with p below the latter.
        QCOMPARE(projektText(g.projekt), text);
        QVERIFY(gleicheBits(g.projekt.X, p.X));
        QVERIFY(gleicheBits(g.projekt.Y, p.Y));
        QVERIFY(gleicheBits(g.projekt.DY, p.DY));
        QVERIFY(gleicheBits(g.projekt.DX, p.DX));
        // The empty cell in the middle stays; its column keeps its length.
        QVERIFY(g.projekt.tabelle == p.tabelle);
        // Comparing doubles with == accepts 0.0 for -0.0, so the sign is checked by itself. The
        // dereference relies on the check above having established that this cell has a value.
        QVERIFY(std::signbit(*g.projekt.tabelle[0][0].wert));
        QCOMPARE(g.projekt.diagramm.YBeschriftung, p.diagramm.YBeschriftung);
        // Pins the first bytes of the file: format before version, two spaces of indentation. The
        // version is a literal 2 here and in the anchors of other tests, so raising projektVersion
        // means adapting them too.
        QVERIFY(text.starts_with("{\n  \"format\": \"kurvalo-projekt\",\n  \"version\": 2,\n"));
    }

    // Each field reaches the file, and what the file holds comes back: the
    // text changes with the field and reads back to itself.
    void jedesFeld_data() {
        // A row holds a function that changes the full project in one respect; jedesFeld applies
        // it to a fresh copy.
        QTest::addColumn<Aenderung>("aenderung");
        const auto zeile = [](const char* name, Aenderung a) { QTest::newRow(name) << a; };
        zeile("x-text", [](Projekt& p) { p.tabelle[0][2].text = "12,6"; });
        // From -0.0 to 0.0: only the sign in the written number can tell the two projects apart.
        zeile("x-wert", [](Projekt& p) { p.tabelle[0][0].wert = 0.0; });
        // Without its number the cell is typed text only, the other of the two forms the reader
        // accepts for a cell.
        zeile("y-zelle getippt", [](Projekt& p) { p.tabelle[1][2].wert.reset(); });
        // Moves to the neighbouring double, the smallest change possible; a writer that drops the
        // last digits would produce the same text as before.
        zeile("X", [](Projekt& p) { p.X[5] = std::nextafter(p.X[5], 0.0); });
        zeile("dy-zelle", [](Projekt& p) { p.tabelle[2][1].text = "0.1"; });
        // Empties the typed column while the numbers in DX stay: the table and the measured values
        // are stored independently.
        zeile("ohne dx-spalte", [](Projekt& p) { p.tabelle[3].clear(); });
        zeile("DY", [](Projekt& p) { p.DY[1] = 0.5; });
        // An empty list means no uncertainties and is valid, whereas a list that is merely too
        // short is refused in kaputt_data.
        zeile("ohne DX", [](Projekt& p) { p.DX.clear(); });
        zeile("Y", [](Projekt& p) { p.Y[4] = -p.Y[4]; });
        zeile("XBeschriftung", [](Projekt& p) { p.diagramm.XBeschriftung = "t"; });
        zeile("YBeschriftung", [](Projekt& p) { p.diagramm.YBeschriftung = "s"; });
        // 0.3 and 0.1 + 0.2 are neighbouring doubles, so this row also fails if the step is
        // written with too few digits.
        zeile("XSkal", [](Projekt& p) { p.diagramm.XSkal = 0.3; });
        zeile("YSkal", [](Projekt& p) { p.diagramm.YSkal = -2.5; });
        zeile("SkalAutomatisch", [](Projekt& p) { p.diagramm.SkalAutomatisch = true; });
        zeile("Schrift.name", [](Projekt& p) { p.diagramm.Schrift.name = "DejaVu Sans"; });
        zeile("Schrift.punkte", [](Projekt& p) { p.diagramm.Schrift.punkte = 24; });
        zeile("Schrift.fett", [](Projekt& p) { p.diagramm.Schrift.fett = false; });
        zeile("Schrift.kursiv", [](Projekt& p) { p.diagramm.Schrift.kursiv = false; });
        zeile("Schrift.unterstrichen",
              [](Projekt& p) { p.diagramm.Schrift.unterstrichen = false; });
        zeile("Schrift.durchgestrichen",
              [](Projekt& p) { p.diagramm.Schrift.durchgestrichen = false; });
        zeile("Schrift.farbe", [](Projekt& p) { p.diagramm.Schrift.farbe = rgb(3, 2, 1); });
        zeile("FarbeDP", [](Projekt& p) { p.diagramm.FarbeDP = 0; });
        zeile("FarbeK", [](Projekt& p) { p.diagramm.FarbeK = rgb(255, 255, 255); });
        zeile("methode", [](Projekt& p) { p.methode = FitMethode::Logarithmen; });
        zeile("skalieren", [](Projekt& p) { p.skalieren = false; });
        zeile("Stil", [](Projekt& p) { p.diagramm.Stil = DiagrammStil::Klassisch; });
        zeile("NullpunktEinschliessen",
              [](Projekt& p) { p.diagramm.NullpunktEinschliessen = false; });
        zeile("XBereich.fest", [](Projekt& p) { p.diagramm.XBereich.fest = false; });
        zeile("XBereich.von", [](Projekt& p) { p.diagramm.XBereich.von = -1; });
        zeile("YBereich.bis", [](Projekt& p) { p.diagramm.YBereich.bis = 4; });
        zeile("Dezimalkomma", [](Projekt& p) { p.diagramm.Dezimalkomma = false; });
        zeile("Titel", [](Projekt& p) { p.diagramm.Titel.clear(); });
        zeile("Gitter", [](Projekt& p) { p.diagramm.Gitter = false; });
        zeile("Legende", [](Projekt& p) { p.diagramm.Legende = false; });
        zeile("LegendenPosition",
              [](Projekt& p) { p.diagramm.LegendenPosition = LegendenOrt::ObenRechts; });
        zeile("Symbol", [](Projekt& p) { p.diagramm.Symbol = Symbolart::KreisGefuellt; });
        zeile("SymbolGroesse", [](Projekt& p) { p.diagramm.SymbolGroesse = 6; });
        zeile("KurvenBreite", [](Projekt& p) { p.diagramm.KurvenBreite = 2; });
        zeile("Band", [](Projekt& p) { p.diagramm.Band = false; });
        zeile("Breite", [](Projekt& p) { p.diagramm.Breite = 557; });
        zeile("Hoehe", [](Projekt& p) { p.diagramm.Hoehe = 468; });
        zeile("Dpi", [](Projekt& p) { p.diagramm.Dpi = 96; });
        zeile("KommastellenX", [](Projekt& p) { p.format.KommastellenX = 0; });
        zeile("KommastellenY", [](Projekt& p) { p.format.KommastellenY = 6; });
        zeile("modell", [](Projekt& p) { p.modell = 6; });
        // The curve has to go together with the model, since the reader refuses a shown curve
        // without a regression.
        zeile("ohne modell", [](Projekt& p) {
            p.modell.reset();
            p.kurveGezeigt = false;
        });
        zeile("kurveGezeigt", [](Projekt& p) { p.kurveGezeigt = false; });
        zeile("werteGezeigt", [](Projekt& p) { p.werteGezeigt = p.kurveGezeigt = false; });
    }
    void jedesFeld() {
        QFETCH(Aenderung, aenderung);
        const std::string vorher = projektText(vollesProjekt());
        Projekt p = vollesProjekt();
        aenderung(p);
        const std::string text = projektText(p);
        // Fails when the writer leaves the field out, because the change then never reaches the
        // text.
        QVERIFY(text != vorher);
        // A field the reader ignores would come back with the same value whatever the file says.
        // That value cannot match both the fixture and the changed project, so either rundreise or
        // this line notices.
        QCOMPARE(projektText(projektLesen(text).projekt), text);
    }

    // A newer version opens what this one knows and names the rest.
    void neuereVersion() {
        std::string text = projektText(vollesProjekt());
        // Only the number is raised at first; the next three steps add an unknown field inside the
        // table, at the top level and inside the regression. Each is put beside an existing key
        // with its comma, so the JSON stays valid.
        text = ersetzt(text, "\"version\": 2", "\"version\": 3");
        text = ersetzt(text, "\"kommastellen_x\"", "\"dz\": [[\"0.1\", 0.1]], \"kommastellen_x\"");
        text = ersetzt(text, "\"bild\"", "\"zukunft\": {\"a\": 1}, \"bild\"");
        text = ersetzt(text, "\"modell\": 2", "\"modell\": 2, \"gewichte\": \"eins\"");
        const ProjektGelesen g = projektLesen(text);
        QCOMPARE(g.version, 3);
        // A nested field is named by its path with dots, a top-level one by its bare key.
        QCOMPARE(g.ausgelassen,
                 (std::vector<std::string>{"tabelle.dz", "regression.gewichte", "zukunft"}));
        // Writing the opened project gives a file of the current version again, without the
        // unknown fields.
        QCOMPARE(projektText(g.projekt), projektText(vollesProjekt()));
    }

    // A cell the program wrote with a value that is no number keeps its text.
    void zelleOhneZahl() {
        Projekt p = vollesProjekt();
        // Unlike in X, a NaN or an infinity in a table cell does not stop the writing; the cell
        // just comes back without a number.
        p.tabelle[0] = {{"NAN", std::nan("")}, {"INF", HUGE_VAL}};
        const Projekt g = projektLesen(projektText(p)).projekt;
        QCOMPARE(g.tabelle[0], (std::vector<ProjektZelle>{{"NAN", {}}, {"INF", {}}}));
    }

    void wertOhneZahlWirdAbgelehnt() {
        Projekt p;
        p.X = {1, std::nan("")};
        p.Y = {1, 2};
        QVERIFY_THROWS_EXCEPTION(Datenfehler, projektText(p));
        // X is made valid again, so that the second exception can only come from the infinite
        // XSkal.
        p.X = {1, 2};
        p.diagramm.XSkal = HUGE_VAL;
        QVERIFY_THROWS_EXCEPTION(Datenfehler, projektText(p));
    }

    // A damaged or foreign file is refused with a message naming the fault.
    void kaputt_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("meldung");
        // One good text serves as the base; the rows that alter it do so in a single place, so the
        // refusal can be traced to that place.
        const std::string gut = projektText(vollesProjekt());
        // The input travels as bytes, because some rows hold NULs or invalid UTF-8 that a QString
        // would not preserve. The message is only a fragment, which kaputt searches for in the
        // full text.
        const auto zeile = [&](const char* name, const std::string& bytes, const char* meldung) {
            QTest::newRow(name) << QByteArray::fromStdString(bytes) << QString::fromUtf8(meldung);
        };
        const auto geaendert = [&](const std::string& alt, const std::string& neu) {
            return ersetzt(gut, alt, neu);
        };
        zeile("leer", "", "Die Projektdatei ist leer.");
        // The byte position is left out of the expected fragment, as it shifts with the length of
        // the fixture.
        zeile("abgeschnitten", gut.substr(0, gut.size() / 2),
              "kein gültiges JSON (Fehler bei Byte");
        zeile("Rest dahinter", gut + "x", "kein gültiges JSON");
        // The explicit length of 8 is needed: built from the literal alone, the string would end
        // at the first NUL and repeat the empty case.
        zeile("Messwertdatei", std::string("\0\0\0\0\0\0\xf0?", 8), "kein gültiges JSON");
        zeile("Liste", "[1, 2]", "Die Datei ist kein Kurvalo-Projekt.");
        zeile("fremdes JSON", "{\"name\": \"x\"}", "Die Datei ist kein Kurvalo-Projekt.");
        zeile("anderes Format", geaendert("kurvalo-projekt", "kurvalo"),
              "Die Datei ist kein Kurvalo-Projekt.");
        zeile("ungültiges UTF-8", geaendert("t in s", "t in \xff"), "kein gültiges JSON");
        zeile("Version 0", geaendert("\"version\": 2", "\"version\": 0"), "Version");
        zeile("Version als Text", geaendert("\"version\": 2", "\"version\": \"1\""), "Version");
        // The comma goes with the field, so the JSON remains valid and the missing field itself is
        // the error. Known fields are required; unknown ones are only reported.
        zeile("Feld fehlt", geaendert("\"gitter\": true,", ""), "„diagramm.gitter“ fehlt");
        zeile("falscher Typ", geaendert("\"gitter\": true", "\"gitter\": 1"),
              "„diagramm.gitter“ ist weder true noch false");
        // 1e999 does not fit into a double at all. The 1e300 further down does fit and has to be
        // caught by the limits of the field instead.
        zeile("Zahl zu groß", geaendert("\"symbol_groesse\": 7.25", "\"symbol_groesse\": 1e999"),
              "außerhalb des Zahlenbereichs");
        zeile("Zahl als Text",
              geaendert("\"x_schritt\": 0.30000000000000004", "\"x_schritt\": \"0.3\""),
              "„diagramm.x_schritt“ ist keine Zahl");
        // Dropping the first number leaves five y values against six x values.
        zeile("ungleich viele Messwerte", geaendert("\"y\": [1.0,", "\"y\": ["),
              "6 x-Werte, aber 5 y-Werte");
        // Indexes in messages count from 0, so y[2] is the third cell, the one with the text "4".
        zeile("Zelle falsch", geaendert("[\"4\",4.0]", "[\"4\",4.0,5]"),
              "„tabelle.y[2]“ ist weder ein Text noch ein Paar");
        zeile("Zelle ohne Text", geaendert("[\"4\",4.0]", "[\"\",4.0]"), "„tabelle.y[2]“");
        // The anchor starts with a bracket directly before the number and thus hits the list of
        // measured uncertainties, not the table cell, where the quoted text comes first.
        zeile("Unsicherheit negativ", geaendert("[0.05,", "[-0.05,"),
              "„messwerte.dy[0]“ ist keine positive Zahl.");
        zeile("Unsicherheiten zu kurz", geaendert("[0.05,null,", "[null,"),
              "6 x-Werte, aber 5 Werte in „dy“");
        // The Tag after the model table's last.
        zeile(
            "Modell nach dem letzten",
            geaendert("\"modell\": 2", "\"modell\": " + std::to_string(modellTabelle().size() + 1)),
            "„regression.modell“");
        // The whole regression block becomes null while the picture still shows the curve. The
        // anchor spans several lines and therefore depends on the exact indentation of the writer.
        zeile("Kurve ohne Regression",
              geaendert("\"regression\": {\n    \"modell\": 2,\n    \"methode\": "
                        "\"nichtlinear\",\n    \"skalieren\": true\n  }",
                        "\"regression\": null"),
              "„bild.kurve“");
        // The doubled backslash puts a JSON escape into the file, not the raw character. The JSON
        // is valid, and the refusal comes from checking the decoded text.
        zeile("Steuerzeichen", geaendert("t in s", "t\\u001b[31m"),
              "„diagramm.x_beschriftung“ ist ein Text mit Steuerzeichen");
        zeile("U+FFFF in einer Beschriftung", geaendert("t in s", "t\\uffff in s"),
              "„diagramm.x_beschriftung“ ist ein Text mit U+FFFE, U+FFFF oder einem einzelnen "
              "Surrogat");
        zeile("U+FFFE", geaendert("t in s", "t \\ufffe"),
              "„diagramm.x_beschriftung“ ist ein Text mit U+FFFE, U+FFFF oder einem einzelnen "
              "Surrogat");
        zeile("Schriftgröße 0", geaendert("\"punkte\":11", "\"punkte\":0"),
              "„diagramm.schrift.punkte“ ist keine ganze Zahl von 1 bis 100");
        zeile("Farbe", geaendert("\"FF0010\"", "\"FF00G0\""), "keine Farbe RRGGBB");
        zeile("Auswahl", geaendert("\"dreieck\"", "\"stern\""), "keins von kreis");
        // bis becomes -0.5, the same as von: a fixed range of width zero is refused too, not only
        // a reversed one.
        zeile("Bereich leer", geaendert("\"bis\":0.001", "\"bis\":-0.5"),
              "„diagramm.x_bereich.bis“");
        zeile("Kommastellen", geaendert("\"kommastellen_x\": 5", "\"kommastellen_x\": 19"),
              "„tabelle.kommastellen_x“");
        // The limits of the settings dialog and the command line.
        zeile("Breite zu groß", geaendert("\"breite\": 1200", "\"breite\": 20000"),
              "„diagramm.breite“ ist keine ganze Zahl von 100 bis 10000.");
        zeile("Höhe zu klein", geaendert("\"hoehe\": 800", "\"hoehe\": 99"),
              "„diagramm.hoehe“ ist keine ganze Zahl von 100 bis 10000.");
        zeile("1 dpi", geaendert("\"dpi\": 300", "\"dpi\": 1"),
              "„diagramm.dpi“ ist keine ganze Zahl von 72 bis 1200.");
        zeile("Symbol riesig", geaendert("\"symbol_groesse\": 7.25", "\"symbol_groesse\": 1e300"),
              "„diagramm.symbol_groesse“ ist keine Zahl von 2 bis 40.");
        zeile("Kurve zu dünn", geaendert("\"kurven_breite\": 0.75", "\"kurven_breite\": 0.1"),
              "„diagramm.kurven_breite“ ist keine Zahl von 0.25 bis 10.");
        // Both bounds are finite, but their distance of 3.4e308 exceeds the largest double, about
        // 1.8e308, and would become infinite.
        zeile("Bereich zu groß",
              geaendert("\"von\":-0.5,\"bis\":0.001", "\"von\":-1.7e308,\"bis\":1.7e308"),
              "„diagramm.x_bereich.bis“ ist ungültig: Der Bereich ist zu groß.");
    }
    void kaputt() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, meldung);
        // Only a Datenfehler counts as a refusal. Another exception leaves the function and fails
        // the test, and a file that opens reaches QFAIL.
        try {
            projektLesen(bytes.toStdString());
            QFAIL("angenommen");
        } catch (const Datenfehler& f) {
            const QString text = QString::fromUtf8(f.what());
            QVERIFY2(text.contains(meldung), qPrintable(text));
        }
    }
    // Nesting far beyond the format's, in a field of any kind, is refused
    // with a message (it once overflowed the stack); up to the limit an
    // unknown field is only left out.
    void tiefVerschachtelt_data() {
        // The rows place the nested lists in known fields of several types and in unknown ones,
        // since a depth check tied to one kind of field would miss the others.
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QString>("neu"); // %T: the nested lists
        QTest::addColumn<int>("tiefe");
        QTest::addColumn<bool>("angenommen");
        const auto zeile = [](const char* name, const char* alt, const char* neu, int tiefe,
                              bool angenommen) {
            QTest::newRow(name) << QString::fromUtf8(alt) << QString::fromUtf8(neu) << tiefe
                                << angenommen;
        };
        zeile("Titel", "\"titel\": \"Fallversuch \\\"A\\\" \\\\ 2\"", "\"titel\": %T", 300000,
              false);
        zeile("Schriftname", "\"name\":\"DejaVu Serif\"", "\"name\":%T", 300000, false);
        zeile("Messwerte", "\"x\": [-0.0,", "\"x\": [%T,", 150000, false);
        // Stands before the format name, so the depth has to be checked even before the file is
        // recognised as a project.
        zeile("erstes Feld", "\"format\"", "\"neu\": %T, \"format\"", 150000, false);
        zeile("neues Feld", "\"bild\"", "\"neu\": %T, \"bild\"", 150000, false);
        // The enclosing object counts as the first level: 16 lists inside it make 17 levels, one
        // too many, while the 15 of the next row reach exactly 16.
        zeile("eine Ebene zu tief", "\"bild\"", "\"neu\": %T, \"bild\"", 16, false);
        zeile("neues Feld an der Grenze", "\"bild\"", "\"neu\": %T, \"bild\"", 15, true);
    }
    void tiefVerschachtelt() {
        QFETCH(QString, alt);
        QFETCH(QString, neu);
        QFETCH(int, tiefe);
        QFETCH(bool, angenommen);
        // As many closing as opening brackets, for depth 3 [[[]]], so the text is valid JSON and
        // only its depth can be the reason for a refusal.
        const std::string listen =
            std::string(size_t(tiefe), '[') + std::string(size_t(tiefe), ']');
        // The inner call puts the lists in place of %T, the outer one puts the result into the
        // project text.
        const std::string text = ersetzt(projektText(vollesProjekt()), alt.toStdString(),
                                         ersetzt(neu.toStdString(), "%T", listen));
        try {
            const ProjektGelesen g = projektLesen(text);
            // Reaching this line means the file was opened, which is right only for the row at the
            // limit.
            QVERIFY(angenommen);
            QCOMPARE(g.ausgelassen, std::vector<std::string>{"neu"});
        } catch (const Datenfehler& f) {
            QVERIFY2(!angenommen, f.what());
            QCOMPARE(QString::fromUtf8(f.what()),
                     QString("Die Projektdatei ist beschädigt: Werte sind tiefer als 16 Ebenen "
                             "ineinander verschachtelt."));
        }
    }

    // An object with very many keys reads in time that grows with the file
    // (once the square of the keys: 200,000 took more than a minute); what
    // is known is read, the unknown object is named once.
    void vieleSchluessel() {
        std::string unbekannt = "\"neu\": {";
        for (int i = 0; i < 200000; ++i)
            unbekannt += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
        // Turns the comma after the last pair into the closing brace. Further down, substr(8, size
        // - 9) strips the 8 characters of "neu": { and this brace, leaving bare pairs to insert
        // into the diagram's object.
        unbekannt.back() = '}';
        std::string text = projektText(vollesProjekt());
        text = ersetzt(text, "\"bild\"", unbekannt + ", \"bild\"");
        // Many unknown keys in a known object too.
        text = ersetzt(text, "\"dezimalkomma\"",
                       unbekannt.substr(8, unbekannt.size() - 9) + ", \"dezimalkomma\"");
        const ProjektGelesen g = projektLesen(text);
        // The 200000 keys put directly into the diagram are named one by one, the object "neu"
        // counts once whatever it contains: 200001 in total.
        QCOMPARE(g.ausgelassen.size(), size_t(200001));
        QCOMPARE(g.ausgelassen.back(), std::string("neu"));
        QCOMPARE(projektText(g.projekt), projektText(vollesProjekt()));
    }

    // The left-out fields in a message: each name cut, at most ten of them.
    void feldListeLesbar_data() {
        // The names consist of the letter a alone, so a row needs only their number and length.
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<int>("laenge");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("einer") << 1 << 3 << "aaa";
        QTest::newRow("zehn") << 10 << 1 << "a, a, a, a, a, a, a, a, a, a";
        // One more than the limit: ten names are printed and the eleventh is only counted. Exactly
        // ten, in the row above, get no such ending.
        QTest::newRow("elf") << 11 << 1 << "a, a, a, a, a, a, a, a, a, a und 1 weitere";
        // A name of 1048576 letters is cut to 60 and an ellipsis, which keeps a message readable
        // even if the file holds absurd keys.
        QTest::newRow("ein Megabyte") << 1 << (1 << 20) << QString(60, 'a') + "…";
    }
    void feldListeLesbar() {
        QFETCH(int, anzahl);
        QFETCH(int, laenge);
        QFETCH(QString, erwartet);
        // The round brackets matter: they mean a count and a value to repeat, where braces would
        // be read as a list of elements.
        const std::vector<std::string> felder(size_t(anzahl), std::string(size_t(laenge), 'a'));
        QCOMPARE(QString::fromStdString(feldListe(felder)), erwartet);
    }

    // Version 2 holds the uncertainties; a file of version 1, which this
    // program wrote with them too, opens in full.
    void version1() {
        std::string text = projektText(vollesProjekt());
        text = ersetzt(text, "\"version\": 2", "\"version\": 1");
        const ProjektGelesen g = projektLesen(text);
        // The version reported is the one in the file, not the one this program writes.
        QCOMPARE(g.version, 1);
        QVERIFY(g.ausgelassen.empty());
        // Compared by bits because DY contains a NaN, which would never compare equal to itself.
        QVERIFY(gleicheBits(g.projekt.DY, vollesProjekt().DY));
    }
};

// Starts the tests with a QCoreApplication, so they run without a display. The moc output is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(ProjektdateiTest)
#include "projektdatei_test.moc"
