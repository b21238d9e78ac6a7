// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/diagramm/berichtslayout.h"
#include "kern/diagramm/berichtslegende.h"
#include "kern/diagramm/berichtsstil.h"

#include <QtTest>
#include <cmath>
#include <random>
#include <set>

using Reihe = std::vector<double>;
// Checks the drawings that berichtZeichnung and residuenZeichnung produce, as lists of elements
// and without painting a pixel. A made-up font measure, messen, makes every text box computable,
// and small helpers pick the frame, the texts, the curve and the symbols out of a drawing by type
// and colour. Many tests also call berichtAufbau with the axis requests the drawing should have
// arrived at, compare the frames, and then turn values into pixels with aufbauSpalte and
// aufbauZeile. Order matters throughout: a font or a clip holds for the elements after it.
Q_DECLARE_METATYPE(Reihe)
Q_DECLARE_METATYPE(LegendenOrt)

namespace {

using namespace zeichen;

// The helpers tell elements apart by these colours: black for the frame, the other two for the
// curve and for the points with their error bars. They must stay distinct from each other and from
// the greys and white used elsewhere in the drawing.
constexpr Farbe schwarz = rgb(0, 0, 0), kurvenFarbe = rgb(1, 2, 250), punktFarbe = rgb(3, 200, 4);

// A font without a machine: every character 0.6 of the font's pixel size
// wide, 0.9 above and 0.3 below the baseline.
TextMass messen(std::string_view text, const SchriftInfo& s, double skala) {
    // Points to pixels at 96 dpi times the scale. 10 pt at scale 1 is 13.33 pixels, so a character
    // is 8 wide and reaches 12 above and 4 below the baseline.
    const double px = s.punkte * skala * 96.0 / 72.0;
    double zeichen = 0;
    // Counts characters, not bytes: continuation bytes of UTF-8 have the form 10xxxxxx and are
    // skipped. "Höhe" counts as 4 although it has 5 bytes.
    for (char c : text) zeichen += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return {0.6 * px * zeichen, 0.9 * px, 0.3 * px};
}

// Common settings of the report style with the colours the helpers look for. No captions, title or
// resolution are set here; tests that need them set them on the result.
DiagrammEinstellungen einstellungen(int punkte = 10) {
    DiagrammEinstellungen d;
    d.Stil = DiagrammStil::Bericht;
    d.Schrift = {"Sans", punkte};
    d.FarbeK = kurvenFarbe;
    d.FarbeDP = punktFarbe;
    return d;
}

// Edges in picture pixels in the order left, top, right, bottom. Rows grow downwards, so the top
// is the smaller number.
struct Kasten {
    double l, o, r, u;
};

// The box a text covers, placed as the painter places it.
Kasten kasten(const Beschriftung& b, const Schrift& s) {
    const TextMass m = messen(b.text, s.schrift, s.skala);
    const double dx = b.waagrecht == Waagrecht::Links   ? 0
                      : b.waagrecht == Waagrecht::Mitte ? -m.breite / 2
                                                        : -m.breite;
    // The offset of the baseline from the reference. With the top aligned the baseline lies the
    // ascent below it, with the bottom aligned the descent above it; centred, the middle of ascent
    // and descent meets the reference.
    const double dy = b.senkrecht == Senkrecht::Oben         ? m.oben
                      : b.senkrecht == Senkrecht::Mitte      ? (m.oben - m.unten) / 2
                      : b.senkrecht == Senkrecht::Grundlinie ? 0
                                                             : -m.unten;
    const double u0 = dx, u1 = dx + m.breite, v0 = dy - m.oben, v1 = dy + m.unten;
    if (!b.gedreht) return {b.ref.x + u0, b.ref.y + v0, b.ref.x + u1, b.ref.y + v1};
    // A quarter turn counter-clockwise: along the text is up the picture.
    return {b.ref.x + v0, b.ref.y - u1, b.ref.x + v1, b.ref.y - u0};
}

struct GesetzterText {
    std::string text;
    Kasten k;
    bool gedreht;
};

// Collects each non-empty text with its box. The font is not part of a text element, so the loop
// carries the latest one along, as a painter would. Empty texts are dropped, which lets callers
// look at the first character without asking.
std::vector<GesetzterText> texte(const Zeichnung& z) {
    std::vector<GesetzterText> t;
    Schrift schrift;
    for (const Zeichen& e : z.elemente) {
        if (const auto* s = std::get_if<Schrift>(&e)) schrift = *s;
        if (const auto* b = std::get_if<Beschriftung>(&e); b && !b->text.empty())
            t.push_back({b->text, kasten(*b, schrift), b->gedreht});
    }
    return t;
}

// Copies the elements of one type in drawing order, so front() is the first drawn and back() the
// last.
template <class T> std::vector<T> alle(const Zeichnung& z) {
    std::vector<T> v;
    for (const Zeichen& e : z.elemente)
        if (const auto* t = std::get_if<T>(&e)) v.push_back(*t);
    return v;
}

// The plot area: the closed black four-corner line.
Rechteck rahmen(const Zeichnung& z) {
    // The first match wins. Corners 0 and 2 lie opposite each other and are taken as top left and
    // bottom right.
    for (const Linienzug& l : alle<Linienzug>(z))
        if (l.geschlossen && l.farbe == schwarz && l.punkte.size() == 4)
            return {l.punkte[0].x, l.punkte[0].y, l.punkte[2].x, l.punkte[2].y};
    // No frame found: the rectangle is inverted, so its width and height are negative and the
    // tests that ask for a size of at least 0 fail.
    return {0, 0, -1, -1};
}

// Joins the points of all lines in the curve's colour with more than two points. A two-point
// stroke in that colour is not counted as curve. The NaN points that break a line are left out, so
// gaps are no longer visible in the result.
std::vector<Ort> kurvenPunkte(const Zeichnung& z) {
    std::vector<Ort> p;
    for (const Linienzug& l : alle<Linienzug>(z))
        if (l.farbe == kurvenFarbe && l.punkte.size() > 2)
            for (const Ort& o : l.punkte)
                if (!std::isnan(o.x)) p.push_back(o);
    return p;
}

std::string zeichenkette(size_t n, char c = 'W') {
    return std::string(n, c);
}

// Stores the addresses of x, y and the fit, not copies. They have to outlive the returned value,
// so callers pass named variables and never temporaries for these.
BerichtDaten daten(const Reihe& x, const Reihe& y, const FitErgebnis* fit = nullptr,
                   std::string gleichung = "", std::optional<double> r2 = {},
                   BandFunktion band = {}) {
    return {&x, &y, fit, std::move(gleichung), r2, std::move(band)};
}

// Sets the range and its two flags only. Axis length and label room are not given here;
// berichtAufbau gets the picture's size and the text measure beside the requests.
AchsenWunsch wunsch(double min, double max, bool fest = false, bool nullpunkt = false) {
    AchsenWunsch w;
    w.min = min;
    w.max = max;
    w.fest = fest;
    w.nullpunkt = nullpunkt;
    return w;
}

// Evenly spaced values with both ends included: reihe(0, 10, 11) gives 0, 1, ... 10. It needs n of
// at least 2, because n - 1 is the divisor. With bis below von the series falls.
Reihe reihe(double von, double bis, int n) {
    Reihe r;
    for (int i = 0; i < n; ++i) r.push_back(von + (bis - von) * i / (n - 1));
    return r;
}

} // namespace

// Each test makes its own drawing from its own data, so tests can be run singly and in any order.
// Where a slot has a partner ending in "_data", it runs once per row of that table.
class BerichtsstilTest : public QObject {
    Q_OBJECT
private slots:
    // Every text inside the picture and clear of every other, the plot area
    // of positive size, at every font, caption length, resolution and size.
    void layout_data() {
        QTest::addColumn<int>("punkte");
        QTest::addColumn<int>("laenge"); // of the captions, in picture widths / 100
        QTest::addColumn<bool>("titel");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("W");
        QTest::addColumn<int>("H");
        const std::pair<int, int> groessen[] = {{557, 468}, {300, 200}, {2000, 1500}};
        // Every combination: 5 sizes, 4 caption lengths, with and without title, 2 resolutions and
        // 3 pictures make 240 rows.
        for (int punkte : {6, 8, 12, 18, 24})
            for (int laenge : {0, 1, 100, 130})
                for (bool titel : {false, true})
                    for (int dpi : {96, 300})
                        for (auto [W, H] : groessen)
                            QTest::addRow("%dpt Beschriftung %d%% %s %ddpi %dx%d", punkte, laenge,
                                          titel ? "Titel" : "ohne Titel", dpi, W, H)
                                << punkte << laenge << titel << dpi << W << H;
        // The cases from here on leave no sensible room for text. The checks on boxes and on the
        // frame still apply to them; those on what must be present are limited to larger pictures
        // and smaller fonts.
        QTest::addRow("winzig 72pt") << 72 << 100 << true << 96 << 40 << 30;
        QTest::addRow("riesige Schrift 72pt 300dpi") << 72 << 100 << true << 300 << 557 << 468;
        QTest::addRow("ein Pixel") << 12 << 100 << true << 96 << 1 << 1;
        QTest::addRow("kein Pixel") << 12 << 100 << true << 96 << 0 << 0;
    }
    void layout() {
        QFETCH(int, punkte);
        QFETCH(int, laenge);
        QFETCH(bool, titel);
        QFETCH(int, dpi);
        QFETCH(int, W);
        QFETCH(int, H);
        DiagrammEinstellungen d = einstellungen(punkte);
        d.Dpi = dpi;
        // Characters enough to fill `laenge` % of the picture's width.
        const double zeichenBreite = 0.6 * punkte * dpi / 72.0;
        // 0 and 1 are special: no caption and one of five characters. Otherwise the length is a
        // share of the picture, rounded up, so 100 % of 557 pixels at 9.6 each is 59 characters.
        const size_t n = laenge <= 1
                             ? static_cast<size_t>(laenge) * 5
                             : static_cast<size_t>(std::ceil(W * laenge / 100.0 / zeichenBreite));
        d.XBeschriftung = zeichenkette(n, 'x');
        d.YBeschriftung = zeichenkette(n, 'y');
        // Three more characters than the captions, so that the title is not empty even where the
        // captions are.
        if (titel) d.Titel = zeichenkette(n + 3, 'T');
        d.Legende = true;
        const Reihe x = reihe(1000, 1020, 30), y = reihe(-0.004, 0.0125, 30);
        // The line y = 0.0008 x - 0.8. It is 0 at x = 1000 and 0.016 at x = 1020, above the
        // highest point at 0.0125, so the fit and not the data decides the top of the y axis.
        const FitErgebnis fit{1, 0.0008, -0.8, 0};
        const Zeichnung z =
            berichtZeichnung(daten(x, y, &fit, "y = 0.0008 x + -0.8", 0.99871), d, W, H, messen);

        const Rechteck r = rahmen(z);
        // An area of no extent is allowed, since the smallest pictures have no room for one. A
        // missing frame is not, because rahmen then answers with negative sizes.
        QVERIFY(r.breite() >= 0 && r.hoehe() >= 0);
        const std::vector<GesetzterText> t = texte(z);
        constexpr double genau = 1e-6;
        for (const GesetzterText& a : t) {
            QVERIFY2(a.k.l >= -genau && a.k.r <= W + genau && a.k.o >= -genau && a.k.u <= H + genau,
                     a.text.c_str());
            // The mark of a shortened text may stand at its end only.
            if (a.text.find("…") != std::string::npos) QVERIFY(a.text.ends_with("…"));
        }
        for (size_t i = 0; i < t.size(); ++i)
            for (size_t j = i + 1; j < t.size(); ++j) {
                const Kasten &a = t[i].k, &b = t[j].k;
                // Two boxes overlap when they do so in both directions. Touching edges and
                // rounding up to 1e-6 pixels are not counted.
                const bool ueber = a.l < b.r - genau && b.l < a.r - genau && a.o < b.u - genau &&
                                   b.o < a.u - genau;
                QVERIFY2(!ueber, (t[i].text + " | " + t[j].text).c_str());
            }
        // Up to 24 pt on a picture of the usual size every tick label
        // stands at its tick.
        const double wirksam = punkte * dpi / 96.0;
        if (W >= 557 && wirksam <= 24) {
            // The y range holds the line up to x = 1020 too.
            const double linieBis =
                static_cast<double>(static_cast<long double>(fit.KoeffA) * 1020 + fit.KoeffB);
            const BerichtAufbau a = berichtAufbau(wunsch(1000, 1020), wunsch(-0.004, linieBis),
                                                  {d.Titel, d.XBeschriftung, d.YBeschriftung},
                                                  d.Schrift, dpi / 96.0, W, H, messen);
            // Shows that the layout computed here is the one that was drawn. Only then do its tick
            // labels say anything about the texts in the drawing.
            QCOMPARE(a.rahmen.links, r.links);
            QCOMPARE(a.rahmen.unten, r.unten);
            for (const AchsenTeilung* achse : {&a.x, &a.y})
                for (const AchsenStrich& s : achse->striche)
                    QVERIFY2(std::any_of(t.begin(), t.end(),
                                         [&](const GesetzterText& g) { return g.text == s.text; }),
                             s.text.c_str());
        }
        // On an ordinary picture nothing is left out: the captions and the
        // title stand there, shortened where they are longer than the room.
        if (W >= 557 && wirksam <= 12 && laenge > 0) {
            QVERIFY(r.breite() > W / 2.0 && r.hoehe() > H / 3.0);
            // Looks for a caption by its letter and direction. It may be complete, a run of that
            // one letter, or shortened with the mark at its end. Taking the first character is
            // fine because texte drops empty texts.
            auto da = [&](char c, bool gedreht) {
                return std::any_of(t.begin(), t.end(), [&](const GesetzterText& g) {
                    return g.gedreht == gedreht && g.text[0] == c &&
                           (g.text == zeichenkette(g.text.size(), c) || g.text.ends_with("…"));
                });
            };
            QVERIFY(da('x', false));
            QVERIFY(da('y', true));
            if (titel) QVERIFY(da('T', false));
            // Tick labels on both axes and the legend's rows.
            QVERIFY(std::count_if(t.begin(), t.end(), [](const GesetzterText& g) {
                        // Labels of the x axis, which runs from about 1000 to 1020. Captions and
                        // title consist of letters and cannot be counted by mistake.
                        return g.text.starts_with("10");
                    }) >= 2);
            QVERIFY(std::count_if(t.begin(), t.end(), [](const GesetzterText& g) {
                        // Labels of the y axis, which all lie close to 0. The legend's rows begin
                        // with a letter and do not count.
                        return g.text.starts_with("0") || g.text.starts_with("-0");
                    }) >= 2);
            QVERIFY(std::any_of(t.begin(), t.end(),
                                [](const GesetzterText& g) { return g.text == "Messwerte"; }));
            // 0.99871 appears rounded to four decimals.
            QVERIFY(std::any_of(t.begin(), t.end(),
                                [](const GesetzterText& g) { return g.text == "R² = 0.9987"; }));
        }
    }

    // The same for pictures, fonts and texts drawn at random, the legend
    // and the residual plot included.
    void layoutZufall() {
        // A fixed seed, so the number of a failing case in the message leads to the same case
        // again.
        std::mt19937 zufall(11);
        auto zahl = [&](int von, int bis) {
            return std::uniform_int_distribution<int>(von, bis)(zufall);
        };
        // Includes characters of several bytes and a lone dash, so that shortening has to cut
        // between characters and not bytes.
        const std::string woerter[] = {"Höhe",    "h",          "in",   "m", "Zeit t",
                                       "über NN", "Spannung U", "(mV)", "—", "Ω"};
        auto text = [&] {
            std::string t;
            // Up to twelve words, each followed by a space. No word at all gives an empty caption
            // or title, which has to work too.
            for (int i = zahl(0, 12); i > 0; --i) t += woerter[zahl(0, 9)] + " ";
            return t;
        };
        for (int fall = 0; fall < 400; ++fall) {
            DiagrammEinstellungen d = einstellungen(zahl(4, 30));
            d.Dpi = zahl(50, 600);
            // Width and height can be 0, and the two are drawn independently, so very flat and
            // very narrow pictures occur.
            const int W = zahl(0, 2500), H = zahl(0, 2000);
            d.Titel = text();
            d.XBeschriftung = text();
            d.YBeschriftung = text();
            d.Legende = true;
            d.LegendenPosition = static_cast<LegendenOrt>(zahl(0, 4));
            d.Dezimalkomma = zahl(0, 1);
            // Any sign and size from 1e-8 to 9e8, and 0 in about one case of nineteen.
            const double mitte = std::pow(10.0, zahl(-8, 8)) * zahl(-9, 9);
            // Drawn apart from the position, so the width can fall below what doubles resolve
            // there: around 9e8 they lie about 1.2e-7 apart, and a width of 1e-9 makes all twenty
            // values equal.
            const double breite = std::pow(10.0, zahl(-9, 6));
            const Reihe x = reihe(mitte, mitte + breite, 20), y = reihe(-mitte, breite - mitte, 20);
            const FitErgebnis fit{zahl(1, 6), 0.5, 0.25, 0.125};
            const std::string fall_ = std::to_string(fall);
            // Both drawings face the same rules. The residual plot takes the y values as its
            // residuals; it draws no fit.
            for (const Zeichnung& z :
                 {berichtZeichnung(daten(x, y, &fit, text(), 0.5), d, W, H, messen),
                  residuenZeichnung(x, y, d, W, H, messen)}) {
                const Rechteck r = rahmen(z);
                QVERIFY2(r.breite() >= 0 && r.hoehe() >= 0, fall_.c_str());
                const std::vector<GesetzterText> t = texte(z);
                constexpr double genau = 1e-6;
                for (size_t i = 0; i < t.size(); ++i) {
                    const Kasten& a = t[i].k;
                    QVERIFY2(a.l >= -genau && a.r <= W + genau && a.o >= -genau && a.u <= H + genau,
                             (fall_ + ": " + t[i].text).c_str());
                    for (size_t j = i + 1; j < t.size(); ++j) {
                        const Kasten& b = t[j].k;
                        QVERIFY2(!(a.l < b.r - genau && b.l < a.r - genau && a.o < b.u - genau &&
                                   b.o < a.u - genau),
                                 (fall_ + ": " + t[i].text + " | " + t[j].text).c_str());
                    }
                }
            }
        }
    }

    // A longer caption ends in "…" at the width the room allows, cut
    // between characters, never inside a multi-byte one.
    void kuerzen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("breite");
        QTest::addColumn<QString>("erwartet");
        // 10 pt at 96 dpi: 8 px per character.
        QTest::newRow("passt") << "Zeit t in s" << 88.0 << "Zeit t in s";
        // Room for nine characters, of which the mark takes one, so eight of the text remain.
        QTest::newRow("gekürzt") << "Zeit t in s" << 72.0 << "Zeit t i…";
        // Six characters fit. Five and the mark would be "Zeit …", so the space before the mark is
        // dropped and the result is shorter than the room.
        QTest::newRow("Leerzeichen vor …") << "Zeit t in s" << 48.0 << "Zeit…";
        // Seven characters and the mark. A count in bytes would stop earlier, since each umlaut
        // has two.
        QTest::newRow("Umlaute") << "Höhe über NN in m" << 64.0 << "Höhe üb…";
        QTest::newRow("nur …") << "Höhe" << 8.0 << "…";
        // Not even the mark fits into 7 pixels, so nothing is left.
        QTest::newRow("nichts") << "Höhe" << 7.0 << "";
    }
    void kuerzen() {
        QFETCH(QString, text);
        QFETCH(double, breite);
        QFETCH(QString, erwartet);
        const std::string k = gekuerzt(text.toStdString(), breite, {"Sans", 10}, 1, messen);
        QCOMPARE(QString::fromStdString(k), erwartet);
    }

    // The axes span the data with a margin, rounded out to ticks: the
    // frame's edges lie within a step beyond the first and the last label,
    // 0 is left out where the data lie far from it, and a range typed is
    // kept exactly.
    void bereiche_data() {
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        QTest::addColumn<bool>("nullpunkt");
        QTest::addColumn<bool>("fest");
        QTest::newRow("GPS-Höhen") << reihe(0, 600, 20) << reihe(120, 140, 20) << false << false;
        // The y values start at 2.5 with a span of 5. That is more than a third of the span away
        // from 0, so 0 must stay outside although it looks near.
        QTest::newRow("x um 1000")
            << reihe(1000, 1020, 21) << reihe(2.5, 7.5, 21) << false << false;
        QTest::newRow("negativ") << reihe(-33, -21, 5) << reihe(-0.09, -0.07, 5) << false << false;
        QTest::newRow("mit Nullpunkt")
            << reihe(1000, 1020, 21) << reihe(120, 140, 21) << true << false;
        QTest::newRow("fest") << reihe(1000, 1020, 21) << reihe(120, 140, 21) << false << true;
    }
    void bereiche() {
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        QFETCH(bool, nullpunkt);
        QFETCH(bool, fest);
        DiagrammEinstellungen d = einstellungen();
        d.NullpunktEinschliessen = nullpunkt;
        // A range typed backwards is the same range.
        if (fest) {
            // Only x is typed backwards; y covers the usual order in the same row.
            d.XBereich = {true, 1015, 1005};
            d.YBereich = {true, 100, 150};
        }
        const Zeichnung z = berichtZeichnung(daten(x, y), d, 557, 468, messen);
        const Rechteck r = rahmen(z);
        QVERIFY(r.breite() > 300 && r.hoehe() > 250);

        const auto [xMin, xMax] = std::minmax_element(x.begin(), x.end());
        const auto [yMin, yMax] = std::minmax_element(y.begin(), y.end());
        // The request the drawing should have formed: the typed range put in order, or otherwise
        // the smallest and largest data value with the zero setting passed on.
        const AchsenWunsch wx =
            fest ? wunsch(1005, 1015, true) : wunsch(*xMin, *xMax, false, nullpunkt);
        const AchsenWunsch wy =
            fest ? wunsch(100, 150, true) : wunsch(*yMin, *yMax, false, nullpunkt);
        const BerichtAufbau a =
            berichtAufbau(wx, wy, {"", "x", "y"}, d.Schrift, 1, 557, 468, messen);
        // Equal frames show that the layout computed here matches the drawing. They also show that
        // a drawing whose settings name no captions is laid out with "x" and "y".
        QCOMPARE(a.rahmen.links, r.links);
        QCOMPARE(a.rahmen.unten, r.unten);
        for (const AchsenTeilung* t : {&a.x, &a.y}) {
            QVERIFY(t->striche.size() >= 3);
            QVERIFY(t->bis > t->von);
        }
        // The pairs inside the ranges get their symbols, whole even on the
        // frame's edge; the pairs outside a range typed none.
        Ausschnitt clip;
        // Walks through the elements in drawing order and remembers the latest clip, because that
        // is the one in force when the symbols are drawn.
        size_t symbole = 0;
        for (const Zeichen& e : z.elemente) {
            if (const auto* c = std::get_if<Ausschnitt>(&e)) clip = *c;
            const auto* s = std::get_if<Symbole>(&e);
            if (!s) continue;
            for (const Ort& o : s->mitten) {
                // Half a pixel of tolerance for a centre that lies on the frame itself.
                QVERIFY(o.x >= r.links - 0.5 && o.x <= r.rechts + 0.5);
                QVERIFY(o.y >= r.oben - 0.5 && o.y <= r.unten + 0.5);
                // The clip must hold the whole symbol, not just its centre. A clip at the frame
                // would cut a symbol on the edge in half.
                QVERIFY(clip.a.x <= o.x - s->groesse / 2 && clip.b.x >= o.x + s->groesse / 2);
                QVERIFY(clip.a.y <= o.y - s->groesse / 2 && clip.b.y >= o.y + s->groesse / 2);
            }
            symbole += s->mitten.size();
        }
        // The x values are whole numbers from 1000 to 1020, of which 1005 to 1015, both included,
        // are eleven. All y values lie within 100 .. 150, so y removes none.
        QCOMPARE(symbole, fest ? size_t{11} : x.size());
        if (fest) {
            QCOMPARE(a.x.von, 1005.0);
            QCOMPARE(a.x.bis, 1015.0);
            QCOMPARE(a.y.von, 100.0);
            QCOMPARE(a.y.bis, 150.0);
            // The remaining checks concern automatic ranges; a typed range need not end near a
            // label or leave a margin.
            return;
        }
        // Treats both axes alike, each with the smallest and largest value of its data.
        for (auto [t, lo, hi] : {std::tuple{&a.x, *xMin, *xMax}, std::tuple{&a.y, *yMin, *yMax}}) {
            // The range begins at or before the first label but less than one step before it;
            // otherwise another label would have fitted. The upper end is held to the same rule.
            QVERIFY(t->von <= t->striche.front().wert &&
                    t->von > t->striche.front().wert - t->schritt);
            QVERIFY(t->bis >= t->striche.back().wert &&
                    t->bis < t->striche.back().wert + t->schritt);
            const double rand = 0.05 * (hi - lo);
            // Normally the range must pass the data by a twentieth of their span. Where the data
            // are positive and the axis does not go below 0, reaching the data is enough, since
            // the axis may have ended at 0. The line after it mirrors this for negative data.
            QVERIFY(t->von <= (lo > 0 && t->von >= 0 ? lo : lo - rand));
            QVERIFY(t->bis >= (hi < 0 && t->bis <= 0 ? hi : hi + rand));
            if (nullpunkt) {
                QVERIFY(t->von <= 0 && t->bis >= 0);
            } else {
                // The data fill most of the axis; 0 is not dragged in.
                QVERIFY((t->von > 0) == (lo > 0));
                QVERIFY(hi - lo >= 0.5 * (t->bis - t->von));
            }
        }
        // The first and the last label stand at their ticks.
        const std::vector<GesetzterText> t = texte(z);
        // A label of the x axis: its box spans the tick's column and begins less than 30 pixels
        // below the frame. The distance keeps other texts with the same wording from counting.
        auto unter = [&](const std::string& text, double spalte) {
            return std::any_of(t.begin(), t.end(), [&](const GesetzterText& g) {
                return g.text == text && g.k.l <= spalte && g.k.r >= spalte && g.k.o > r.unten &&
                       g.k.o < r.unten + 30;
            });
        };
        // The counterpart for the y axis: the box spans the tick's row and ends less than 30
        // pixels left of the frame.
        auto links = [&](const std::string& text, double zeile) {
            return std::any_of(t.begin(), t.end(), [&](const GesetzterText& g) {
                return g.text == text && g.k.o <= zeile && g.k.u >= zeile && g.k.r < r.links &&
                       g.k.r > r.links - 30;
            });
        };
        QVERIFY(unter(a.x.striche.front().text, aufbauSpalte(a, a.x.striche.front().wert)));
        QVERIFY(unter(a.x.striche.back().text, aufbauSpalte(a, a.x.striche.back().wert)));
        QVERIFY(links(a.y.striche.front().text, aufbauZeile(a, a.y.striche.front().wert)));
        QVERIFY(links(a.y.striche.back().text, aufbauZeile(a, a.y.striche.back().wert)));
    }

    // Automatic ranges keep a margin: the symbols and the error bars at the
    // data's ends lie inside the frame without touching it, and the y range
    // holds the curve between the smallest and the largest x.
    void bereichMitRand_data() {
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        QTest::addColumn<Reihe>("dy");
        QTest::addColumn<int>("regTyp"); // 0: no curve
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");
        // The line reaches 1.216 at x = 2, above the highest point 1.2.
        QTest::newRow("Gerade über dem letzten Punkt")
            << Reihe{0, 1, 2} << Reihe{0, 0.7, 1.2} << Reihe{} << 1 << 0.6 << 0.016 << 0.0;
        // The vertex y = 4 lies between the points, whose highest is 3.
        QTest::newRow("Scheitel zwischen den Punkten")
            << Reihe{-2, -1, 1, 2} << Reihe{0, 3, 3, 0} << Reihe{} << 6 << -1.0 << 0.0 << 4.0;
        // Ends on round values, where the ticks would end too.
        QTest::newRow("Enden auf runden Werten")
            << reihe(0, 10, 11) << reihe(0, 20, 11) << Reihe{} << 0 << 0.0 << 0.0 << 0.0;
        // The last bar runs from 30 to 50, above the highest point at 40, and the first reaches
        // down to 7.5, so the y range has to follow the bars and not the points.
        QTest::newRow("Fehlerbalken an den Enden")
            << Reihe{1, 2, 3, 4} << Reihe{10, 20, 30, 40} << Reihe{2.5, 2.5, 2.5, 10} << 0 << 0.0
            << 0.0 << 0.0;
        QTest::newRow("fern von null")
            << reihe(1000, 1020, 21) << reihe(120, 140, 21) << Reihe{} << 0 << 0.0 << 0.0 << 0.0;
    }
    void bereichMitRand() {
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        QFETCH(Reihe, dy);
        QFETCH(int, regTyp);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, c);
        const FitErgebnis fit{regTyp, a, b, c};
        // Type 0 means no fit, passed as a null pointer. The fit is a local declared before the
        // data, so the pointer stays valid while drawing.
        BerichtDaten bd = daten(x, y, regTyp ? &fit : nullptr, "y");
        // An empty series stands for no error bars and is not handed over, as it would not match x
        // in length.
        if (!dy.empty()) bd.dy = &dy;
        const Zeichnung z = berichtZeichnung(bd, einstellungen(), 557, 468, messen);
        const Rechteck r = rahmen(z);
        const std::vector<Symbole> s = alle<Symbole>(z);
        QCOMPARE(s.size(), size_t{1});
        QCOMPARE(s[0].mitten.size(), x.size());
        // Half the symbol's extent. The comparisons below add it to the centre and are strict, so
        // even a symbol touching the frame fails.
        const double halb = s[0].groesse / 2;
        double links = 1e9, rechts = -1e9;
        for (const Ort& o : s[0].mitten) {
            QVERIFY2(
                o.x - halb > r.links && o.x + halb < r.rechts,
                qPrintable(QString("Spalte %1 in %2 .. %3").arg(o.x).arg(r.links).arg(r.rechts)));
            QVERIFY2(o.y - halb > r.oben && o.y + halb < r.unten,
                     qPrintable(QString("Zeile %1 in %2 .. %3").arg(o.y).arg(r.oben).arg(r.unten)));
            // Notes the columns of the outermost points. Between them the curve has to stay inside
            // the frame; beyond them, in the margin, it may leave.
            links = std::min(links, o.x);
            rechts = std::max(rechts, o.x);
        }
        for (const Linienzug& l : alle<Linienzug>(z)) {
            // With a single set of symbols, the lines in the points' colour are the error bars and
            // their caps. NaN points only separate the strokes and have no row to check.
            if (l.farbe != punktFarbe) continue;
            for (const Ort& o : l.punkte)
                if (!std::isnan(o.x)) QVERIFY(o.y > r.oben && o.y < r.unten);
        }
        const std::vector<Ort> k = kurvenPunkte(z);
        // Guards the loop below, which would pass without having looked at anything if the curve
        // were missing.
        QCOMPARE(k.empty(), regTyp == 0);
        for (const Ort& o : k)
            if (o.x >= links && o.x <= rechts)
                QVERIFY2(o.y >= r.oben && o.y <= r.unten,
                         qPrintable(QString("Kurve bei Spalte %1 in Zeile %2, Rahmen oben %3")
                                        .arg(o.x)
                                        .arg(o.y)
                                        .arg(r.oben)));
    }

    // A picture of 300 dpi with 300/96 times the pixels is the 96-dpi one
    // enlarged: frame, symbols, curve width and font all scale alike.
    void aufloesung() {
        const Reihe x = reihe(0, 10, 11), y = reihe(3, 23, 11);
        const FitErgebnis fit{1, 2, 3, 0};
        DiagrammEinstellungen d = einstellungen(10);
        d.Titel = "Messung";
        d.Legende = true;
        const Zeichnung klein =
            berichtZeichnung(daten(x, y, &fit, "y = 2 x + 3"), d, 557, 468, messen);
        d.Dpi = 300;
        // The factor is 3.125. The sizes 1740.6 and 1462.5 are rounded to 1741 x 1463 pixels, so
        // the two pictures are not exactly proportional.
        const double k = 300 / 96.0;
        const Zeichnung gross = berichtZeichnung(daten(x, y, &fit, "y = 2 x + 3"), d,
                                                 static_cast<int>(std::lround(557 * k)),
                                                 static_cast<int>(std::lround(468 * k)), messen);
        const Rechteck a = rahmen(klein), b = rahmen(gross);
        // Allows 1.5 pixels of the small picture, 4.7 of the large one, for the rounding of
        // picture size and positions.
        for (auto [p, q] : {std::pair{a.links, b.links}, std::pair{a.rechts, b.rechts},
                            std::pair{a.oben, b.oben}, std::pair{a.unten, b.unten}})
            QVERIFY2(std::abs(p * k - q) <= 1.5 * k, qPrintable(QString("%1 %2").arg(p).arg(q)));
        // 6 pixels at 96 dpi become 18.75, not rounded to whole pixels. The curve's width of 1.5
        // grows in the same way to 4.6875.
        QCOMPARE(alle<Symbole>(gross).front().groesse, 6 * k);
        QCOMPARE(alle<Symbole>(gross).front().mitten.size(),
                 alle<Symbole>(klein).front().mitten.size());
        for (const Linienzug& l : alle<Linienzug>(gross))
            if (l.farbe == kurvenFarbe) QCOMPARE(l.breite, 1.5 * k);
        QCOMPARE(alle<Schrift>(gross).back().skala, k);
        const auto tk = texte(klein), tg = texte(gross);
        QCOMPARE(tg.size(), tk.size());
        // Same texts in the same order: neither the ticks chosen nor the shortening of captions
        // may depend on the resolution.
        for (size_t i = 0; i < tk.size(); ++i) QCOMPARE(tg[i].text, tk[i].text);
    }

    // The legend goes to the corner with the fewest points, or where the
    // user puts it, inside the frame.
    void legende_data() {
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        QTest::addColumn<LegendenOrt>("wahl");
        QTest::addColumn<LegendenOrt>("erwartet");
        // Rising data run from the lower left to the upper right and leave two corners equally
        // empty, upper left and lower right; the upper left is expected. Falling data leave the
        // other two, and there the upper right is expected.
        const Reihe steigend = reihe(0, 10, 30), fallend = reihe(10, 0, 30);
        Reihe oben = reihe(0, 10, 30), obenY(30, 10);
        // One point at the bottom, near the middle at x = 5.2, keeps the y axis going down to 0
        // without filling either lower corner.
        obenY[15] = 0;
        Reihe linksUnten = {0, 0.5, 1, 10}, rechtsSonst = {0, 0.5, 1, 10};
        QTest::newRow("steigend: oben links")
            << steigend << steigend << LegendenOrt::Automatisch << LegendenOrt::ObenLinks;
        QTest::newRow("fallend: oben rechts")
            << steigend << fallend << LegendenOrt::Automatisch << LegendenOrt::ObenRechts;
        QTest::newRow("oben voll: unten links")
            << oben << obenY << LegendenOrt::Automatisch << LegendenOrt::UntenLinks;
        // Three corners hold a point and (10, 5) adds one on the right edge, so the lower left is
        // the only empty corner.
        QTest::newRow("unten links leer: unten links")
            << Reihe{10, 10, 0, 10} << Reihe{10, 0, 10, 5} << LegendenOrt::Automatisch
            << LegendenOrt::UntenLinks;
        QTest::newRow("gewählt unten rechts")
            << steigend << steigend << LegendenOrt::UntenRechts << LegendenOrt::UntenRechts;
        QTest::newRow("gewählt oben rechts")
            << steigend << steigend << LegendenOrt::ObenRechts << LegendenOrt::ObenRechts;
    }
    void legende() {
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        QFETCH(LegendenOrt, wahl);
        QFETCH(LegendenOrt, erwartet);
        // A legend large enough to reach past the ranges' margin to the
        // points near a corner.
        DiagrammEinstellungen d = einstellungen(20);
        d.Legende = true;
        d.LegendenPosition = wahl;
        const Zeichnung z = berichtZeichnung(daten(x, y), d, 557, 468, messen);
        const Rechteck r = rahmen(z);
        std::vector<Flaeche> kaesten;
        // The legend's background is recognised by being white; exactly one such area is expected.
        for (const Flaeche& f : alle<Flaeche>(z))
            if (f.farbe == rgb(255, 255, 255)) kaesten.push_back(f);
        QCOMPARE(kaesten.size(), size_t{1});
        double l = 1e9, o = 1e9, re = -1e9, u = -1e9;
        for (const Ort& p : kaesten[0].punkte) {
            l = std::min(l, p.x);
            re = std::max(re, p.x);
            o = std::min(o, p.y);
            u = std::max(u, p.y);
        }
        QVERIFY(l > r.links && re < r.rechts && o > r.oben && u < r.unten);
        // The corner is told by the side of the frame's centre on which the box's centre lies, so
        // the exact distance from the frame does not matter.
        const bool links = (l + re) / 2 < (r.links + r.rechts) / 2;
        const bool obenDa = (o + u) / 2 < (r.oben + r.unten) / 2;
        const LegendenOrt ort = obenDa
                                    ? (links ? LegendenOrt::ObenLinks : LegendenOrt::ObenRechts)
                                    : (links ? LegendenOrt::UntenLinks : LegendenOrt::UntenRechts);
        QCOMPARE(ort, erwartet);
        // Its texts stand inside the box.
        for (const GesetzterText& t : texte(z))
            if (t.text == "Messwerte") QVERIFY(t.k.l > l && t.k.r < re && t.k.o > o && t.k.u < u);
    }

    // The curve runs over the plotted x range only, through the model's
    // values, clipped to the frame; a model of ln x only where x > 0.
    void kurve_data() {
        QTest::addColumn<int>("regTyp");
        QTest::addColumn<double>("von"); // of the x range typed; none where von == bis
        QTest::addColumn<double>("bis");
        QTest::newRow("Gerade über den Daten") << 1 << 0.0 << 0.0;
        QTest::newRow("Gerade, x-Bereich enger") << 1 << 2.0 << 5.0;
        // A range wider than the data: the curve is continued to both edges, beyond the points
        // from 1 to 10.
        QTest::newRow("Gerade, x-Bereich weiter") << 1 << -20.0 << 30.0;
        QTest::newRow("Parabel") << 6 << -3.0 << 12.0;
        QTest::newRow("Exponentiell") << 4 << -5.0 << 15.0;
        // The logarithm has no value over the left third of this range, so the curve must start
        // just right of 0.
        QTest::newRow("ln(x) mit x <= 0 im Bereich") << 5 << -5.0 << 10.0;
        QTest::newRow("Potenz mit x <= 0 im Bereich") << 3 << -2.0 << 10.0;
    }
    void kurve() {
        QFETCH(int, regTyp);
        QFETCH(double, von);
        QFETCH(double, bis);
        const Reihe x = reihe(1, 10, 10), y = reihe(2, 5, 10);
        const FitErgebnis fit{regTyp, 0.3, 0.5, 0.01};
        DiagrammEinstellungen d = einstellungen();
        // Equal ends mark a row without a typed range.
        if (von != bis) d.XBereich = {true, von, bis};
        const Zeichnung z = berichtZeichnung(daten(x, y, &fit, "y"), d, 557, 468, messen);
        const Rechteck r = rahmen(z);
        const std::vector<Ort> k = kurvenPunkte(z);
        // Sampled densely and not only at the ten data points, so it looks smooth.
        QVERIFY(k.size() > 100);
        // Drawn with the frame as clip.
        bool geschnitten = false;
        // Follows the clip in force through the element list. Clip and frame are compared exactly,
        // so the clip has to use the frame's own coordinates.
        for (const Zeichen& e : z.elemente) {
            if (const auto* a = std::get_if<Ausschnitt>(&e))
                geschnitten = a->a == Ort{r.links, r.oben} && a->b == Ort{r.rechts, r.unten};
            if (const auto* l = std::get_if<Linienzug>(&e); l && l->farbe == kurvenFarbe)
                QVERIFY(geschnitten);
        }
        const long double A = fit.KoeffA, B = fit.KoeffB, C = fit.KoeffC;
        // The models by type number, in long double. For 3 and 4 the coefficients belong to the
        // logarithm, hence exp(B) as factor and exp(A) as base; any other number here is the
        // parabola.
        const auto modellWert = [&](long double xw) {
            return regTyp == 1   ? A * xw + B
                   : regTyp == 3 ? std::pow(xw, A) * std::exp(B)
                   : regTyp == 4 ? std::pow(std::exp(A), xw) * std::exp(B)
                   : regTyp == 5 ? A * std::log(xw) + B
                                 : A * xw * xw + B * xw + C;
        };
        // The y range holds the curve over the pairs' x range as far as it
        // is shown; each model rises or falls monotonically there.
        const double kurveVon = von != bis ? std::max(1.0, von) : 1,
                     kurveBis = von != bis ? std::min(10.0, bis) : 10;
        // For a monotonic curve the values at both ends are its extremes. The exponential reaches
        // exp(3.5) = 33.1 at x = 10, far above the highest point at 5, and the request below has
        // to take that in.
        const double y1 = static_cast<double>(modellWert(kurveVon)),
                     y2 = static_cast<double>(modellWert(kurveBis));
        const AchsenWunsch wx = von != bis ? wunsch(von, bis, true) : wunsch(1, 10);
        const BerichtAufbau a =
            berichtAufbau(wx, wunsch(std::min({2.0, y1, y2}), std::max({5.0, y1, y2})),
                          {"", "x", "y"}, d.Schrift, 1, 557, 468, messen);
        QCOMPARE(a.rahmen.links, r.links);
        const bool lnX = regTyp == 3 || regTyp == 5;
        // The column of x = 0, the border for models with ln x. It may lie outside the frame.
        const double null = aufbauSpalte(a, 0);
        double minX = 1e9, maxX = -1e9;
        for (const Ort& o : k) {
            QVERIFY(o.x >= r.links - 1e-9 && o.x <= r.rechts + 1e-9);
            if (lnX) QVERIFY(o.x > null);
            minX = std::min(minX, o.x);
            maxX = std::max(maxX, o.x);
            // On the model's value where that lies near the frame.
            const long double xw = a.x.von + (o.x - r.links) / r.breite() * (a.x.bis - a.x.von);
            const long double yw = modellWert(xw);
            const double zeile = aufbauZeile(a, static_cast<double>(yw));
            // Points more than 50 pixels above or below the frame are not compared. The clip hides
            // them, so their exact row does not show.
            if (zeile > r.oben - 50 && zeile < r.unten + 50)
                QVERIFY2(std::abs(zeile - o.y) < 1e-6,
                         qPrintable(QString("%1: %2 statt %3").arg(o.x).arg(o.y).arg(zeile)));
        }
        QVERIFY(std::abs(maxX - r.rechts) < 1e-9);
        // The curve must also begin where it can: at the left edge, or within a hundredth of a
        // pixel right of 0 if the model needs a positive x and the range starts below 0.
        QVERIFY(minX < (lnX && a.x.von < 0 ? null + 0.01 : r.links + 1e-9));
    }

    // Error bars: one broken line in the point colour, clipped by the frame,
    // vertical for Δy and horizontal for Δx with 3-pixel caps; the y range
    // takes in the bar up to 7.
    void fehlerbalken() {
        // NAN means that a pair has no error in that direction. So (2, 4) gets a horizontal bar
        // from 1.75 to 2.25 and (3, 6) a vertical one from 5 to 7.
        const Reihe x = {1, 2, 3}, y = {2, 4, 6}, dy = {NAN, NAN, 1}, dx = {NAN, 0.25, NAN};
        const DiagrammEinstellungen d = einstellungen();
        BerichtDaten b = daten(x, y);
        // The control case: without error series there must be no line in the points' colour, so
        // the lines found later are the bars.
        QVERIFY(std::ranges::none_of(alle<Linienzug>(berichtZeichnung(b, d, 557, 468, messen)),
                                     [](const Linienzug& l) { return l.farbe == punktFarbe; }));
        b.dy = &dy;
        b.dx = &dx;
        const Zeichnung z = berichtZeichnung(b, d, 557, 468, messen);
        // The y request ends at 7, the top of the bar, not at 6. The horizontal bar lies within 1
        // .. 3 and does not widen x.
        const BerichtAufbau a = berichtAufbau(wunsch(1, 3), wunsch(2, 7), {"", "x", "y"}, d.Schrift,
                                              1, 557, 468, messen);
        QCOMPARE(rahmen(z).oben, a.rahmen.oben);
        const auto s = [&](double v) { return aufbauSpalte(a, v); };
        const auto r = [&](double v) { return aufbauZeile(a, v); };
        // The strokes in the order expected: for each pair the bar first and then its two caps.
        // Caps are given in pixels, 3 to each side, and do not scale with the axis; smaller rows
        // are higher, so the vertical bar starts at 7.
        const std::vector<std::pair<Ort, Ort>> erwartet = {
            {{s(1.75), r(4)}, {s(2.25), r(4)}},         {{s(1.75), r(4) - 3}, {s(1.75), r(4) + 3}},
            {{s(2.25), r(4) - 3}, {s(2.25), r(4) + 3}}, {{s(3), r(7)}, {s(3), r(5)}},
            {{s(3) - 3, r(7)}, {s(3) + 3, r(7)}},       {{s(3) - 3, r(5)}, {s(3) + 3, r(5)}}};
        std::vector<Linienzug> balken;
        bool geschnitten = false;
        for (const Zeichen& e : z.elemente) {
            if (const auto* c = std::get_if<Ausschnitt>(&e))
                geschnitten = c->a == Ort{a.rahmen.links, a.rahmen.oben};
            if (const auto* l = std::get_if<Linienzug>(&e); l && l->farbe == punktFarbe) {
                QVERIFY(geschnitten);
                balken.push_back(*l);
            }
        }
        QCOMPARE(balken.size(), size_t(1));
        const std::vector<Ort>& p = balken[0].punkte;
        // Each stroke takes three points, its two ends and a NaN that lifts the pen, so six
        // strokes make 18 points in one line.
        QCOMPARE(p.size(), 3 * erwartet.size());
        const auto nahe = [](Ort u, Ort v) {
            return std::abs(u.x - v.x) < 1e-9 && std::abs(u.y - v.y) < 1e-9;
        };
        for (size_t i = 0; i < erwartet.size(); ++i) {
            QVERIFY2(nahe(p[3 * i], erwartet[i].first), qPrintable(QString::number(i)));
            QVERIFY(nahe(p[3 * i + 1], erwartet[i].second));
            QVERIFY(std::isnan(p[3 * i + 2].x));
        }
    }

    // The band lies behind the curve where it has a value, clipped too.
    void band() {
        const Reihe x = reihe(0, 10, 11), y = reihe(1, 21, 11);
        const FitErgebnis fit{1, 2, 1, 0};
        DiagrammEinstellungen d = einstellungen();
        d.Band = true;
        // Has no value below x = 3, as a band may at places where it cannot be computed, and
        // otherwise lies 0.5 to either side of the line y = 2x + 1.
        BandFunktion band = [](double xw) -> std::optional<std::pair<double, double>> {
            if (xw < 3) return std::nullopt;
            return std::pair{2 * xw + 1 - 0.5, 2 * xw + 1 + 0.5};
        };
        const Zeichnung z = berichtZeichnung(daten(x, y, &fit, "y", {}, band), d, 557, 468, messen);
        const auto flaechen = alle<Flaeche>(z);
        // The legend is not switched on, so the band is the only filled area.
        QCOMPARE(flaechen.size(), size_t{1});
        QCOMPARE(flaechen[0].farbe, kurvenFarbe);
        QVERIFY(flaechen[0].deckung > 0 && flaechen[0].deckung < 0.5);
        const BerichtAufbau a = berichtAufbau(wunsch(0, 10), wunsch(1, 21), {"", "x", "y"},
                                              d.Schrift, 1, 557, 468, messen);
        double minX = 1e9;
        for (const Ort& o : flaechen[0].punkte) minX = std::min(minX, o.x);
        // The area may not begin left of x = 3, where the function has no value, but must begin
        // within one pixel of it.
        QVERIFY(minX >= aufbauSpalte(a, 3) - 1e-9 && minX < aufbauSpalte(a, 3) + 1);
        size_t flaeche = 0, kurve = 0;
        // Keeps the index of the last area and the last line in the curve's colour. Later elements
        // cover earlier ones, so a smaller index means further behind.
        for (size_t i = 0; i < z.elemente.size(); ++i) {
            if (std::holds_alternative<Flaeche>(z.elemente[i])) flaeche = i;
            if (const auto* l = std::get_if<Linienzug>(&z.elemente[i]);
                l && l->farbe == kurvenFarbe)
                kurve = i;
        }
        // The test for more than 0 also makes the access to the element before the area valid in
        // the next line.
        QVERIFY(flaeche > 0 && flaeche < kurve);
        QVERIFY(std::holds_alternative<Ausschnitt>(z.elemente[flaeche - 1]));
        // Without the setting, no band.
        d.Band = false;
        QVERIFY(
            alle<Flaeche>(berichtZeichnung(daten(x, y, &fit, "y", {}, band), d, 557, 468, messen))
                .empty());
    }

    // Tick labels, the equation and R² with a decimal comma when chosen;
    // points that are no decimal points stay.
    void dezimalkomma_data() {
        QTest::addColumn<bool>("komma");
        QTest::addColumn<QString>("gleichung");
        QTest::addColumn<QString>("legende");
        QTest::addColumn<QString>("r2");
        QTest::newRow("Punkt") << false << "y = 1.5 x + 0.25"
                               << "y = 1.5 x + 0.25"
                               << "R² = 0.9987";
        QTest::newRow("Komma") << true << "y = 1.5 x + 0.25"
                               << "y = 1,5 x + 0,25"
                               << "R² = 0,9987";
        // A point before a digit changes even without a digit in front of it, as in ".5". The
        // final point has no digit behind it and stays.
        QTest::newRow("Exponent und ln") << true << "y = -2.5E-5 + .5 * ln(x)."
                                         << "y = -2,5E-5 + ,5 * ln(x)."
                                         << "R² = 0,9987";
        // The point between "B" and "1" is followed by a digit but belongs to an abbreviation, so
        // it stays, while the number in the same text changes.
        QTest::newRow("Punkt nach Buchstaben") << true << "z.B.1 y = 1.5"
                                               << "z.B.1 y = 1,5"
                                               << "R² = 0,9987";
    }
    void dezimalkomma() {
        QFETCH(bool, komma);
        QFETCH(QString, gleichung);
        QFETCH(QString, legende);
        QFETCH(QString, r2);
        // Ranges below 1 on both axes, so that the tick labels need decimals and the mark can be
        // checked on them.
        const Reihe x = reihe(0.1, 0.5, 5), y = reihe(0.2, 0.9, 5);
        const FitErgebnis fit{1, 1.5, 0.25, 0};
        DiagrammEinstellungen d = einstellungen();
        d.Dezimalkomma = komma;
        d.Legende = true;
        const Zeichnung z = berichtZeichnung(daten(x, y, &fit, gleichung.toStdString(), 0.998705),
                                             d, 557, 468, messen);
        QStringList t;
        for (const GesetzterText& g : texte(z)) t << QString::fromStdString(g.text);
        QVERIFY2(t.contains(legende), qPrintable(t.join(" | ")));
        QVERIFY2(t.contains(r2), qPrintable(t.join(" | ")));
        // The tick labels carry the decimal mark chosen.
        int mitMarke = 0;
        // Tick labels are the texts that begin with a digit or a minus; captions and legend rows
        // begin with a letter.
        for (const QString& s : t)
            if (s[0].isDigit() || s[0] == '-') {
                QVERIFY2(!s.contains(komma ? '.' : ','), qPrintable(s));
                // Adds 1 for each label with the chosen mark. The count below keeps the test from
                // passing when no label has a mark at all.
                mitMarke += s.contains(komma ? ',' : '.');
            }
        QVERIFY(mitMarke >= 4);
    }

    // Grid lines at the inner major ticks, zero lines where 0 lies inside a
    // range, both behind the frame.
    void gitterUndNulllinien() {
        const Reihe x = reihe(-5, 5, 11), y = reihe(-3, 7, 11);
        DiagrammEinstellungen d = einstellungen();
        d.Gitter = true;
        const Zeichnung z = berichtZeichnung(daten(x, y), d, 557, 468, messen);
        const BerichtAufbau a = berichtAufbau(wunsch(-5, 5), wunsch(-3, 7), {"", "x", "y"},
                                              d.Schrift, 1, 557, 468, messen);
        const Rechteck r = rahmen(z);
        QCOMPARE(a.rahmen.links, r.links);
        std::vector<double> gitterSpalten, nullSpalten, nullZeilen;
        size_t letzteGitter = 0, rahmenIndex = 0;
        for (size_t i = 0; i < z.elemente.size(); ++i) {
            const auto* l = std::get_if<Linienzug>(&z.elemente[i]);
            if (!l) continue;
            if (l->geschlossen && l->farbe == schwarz) rahmenIndex = i;
            // Black lines, such as the frame, are passed over, and a fit is not drawn here. What
            // remains is grid and zero lines.
            if (l->farbe == schwarz || l->farbe == kurvenFarbe) continue;
            letzteGitter = i;
            // Grid lines are told from zero lines by this grey alone.
            const bool gitter = l->farbe == rgb(221, 221, 221);
            // Several strokes share one line, each with two ends and a separating point, hence the
            // step of three. The condition k + 1 keeps the last stroke from reading past the end
            // when no separator follows it.
            for (size_t k = 0; k + 1 < l->punkte.size(); k += 3) {
                const Ort p = l->punkte[k], q = l->punkte[k + 1];
                // Equal columns make a vertical stroke. From the grid only these are collected, so
                // its horizontal lines are not compared; the zero lines are collected in both
                // directions.
                if (p.x == q.x) (gitter ? gitterSpalten : nullSpalten).push_back(p.x);
                if (p.y == q.y && !gitter) nullZeilen.push_back(p.y);
            }
        }
        // A larger index is drawn later, so the frame covers the ends of all these lines.
        QVERIFY(letzteGitter < rahmenIndex);
        std::vector<double> erwartet;
        // Ticks on the ends of the range are left out, since the frame's own edge runs there.
        for (const AchsenStrich& s : a.x.striche)
            if (s.wert > a.x.von && s.wert < a.x.bis) erwartet.push_back(aufbauSpalte(a, s.wert));
        QVERIFY(!erwartet.empty());
        QCOMPARE(gitterSpalten, erwartet);
        // Exactly one zero line in each direction, at the exact pixel position of 0.
        QCOMPARE(nullSpalten, std::vector<double>{aufbauSpalte(a, 0)});
        QCOMPARE(nullZeilen, std::vector<double>{aufbauZeile(a, 0)});
    }

    // A million pairs on a hundred places give a hundred symbols, each at
    // its place, in the order of their last pairs.
    void vieleGleichePaare() {
        Reihe x, y;
        std::mt19937 zufall(7);
        std::uniform_int_distribution<int> ort(0, 99);
        for (int i = 0; i < 1'000'000; ++i) {
            // The first hundred pairs visit each place once, so no place can stay empty by chance;
            // the rest fall at random.
            const int k = i < 100 ? i : ort(zufall);
            x.push_back(k % 10);
            // Integer division: k = 37 gives the place (7, 3), so both coordinates run from 0 to
            // 9.
            y.push_back(k / 10);
        }
        const Zeichnung z = berichtZeichnung(daten(x, y), einstellungen(), 557, 468, messen);
        const auto s = alle<Symbole>(z);
        QCOMPARE(s.size(), size_t{1});
        QCOMPARE(s[0].mitten.size(), size_t{100});
        QCOMPARE(s[0].art, Symbolart::Kreis);
        QCOMPARE(s[0].farbe, punktFarbe);
        // Each place once, drawn where its last pair lies: the last
        // symbol is the last pair's.
        const BerichtAufbau a = berichtAufbau(wunsch(0, 9), wunsch(0, 9), {"", "x", "y"},
                                              {"Sans", 10}, 1, 557, 468, messen);
        QCOMPARE(a.rahmen.links, rahmen(z).links);
        QCOMPARE(s[0].mitten.back(), (Ort{aufbauSpalte(a, x.back()), aufbauZeile(a, y.back())}));
        std::set<std::pair<double, double>> orte;
        // Counts distinct places. Together with the hundred symbols above this rules out one place
        // drawn twice and another left out.
        for (const Ort& o : s[0].mitten) orte.insert({o.x, o.y});
        QCOMPARE(orte.size(), size_t{100});
    }

    // The residual plot: frame, ticks, the captions "x" and "Residuum", the
    // zero line, the points; its texts inside and clear of each other.
    void residuen() {
        const Reihe x = reihe(1000, 1020, 21);
        Reihe res;
        // Repeats -0.012, 0 and 0.012, so the y axis runs to both sides of 0 and has negative
        // labels.
        for (int i = 0; i < 21; ++i) res.push_back((i % 3 - 1) * 0.012);
        DiagrammEinstellungen d = einstellungen(12);
        d.Dezimalkomma = true;
        const Zeichnung z = residuenZeichnung(x, res, d, 400, 250, messen);
        const Rechteck r = rahmen(z);
        QVERIFY(r.breite() > 200 && r.hoehe() > 100);
        const auto t = texte(z);
        QVERIFY(std::any_of(t.begin(), t.end(),
                            [](const GesetzterText& g) { return g.text == "x" && !g.gedreht; }));
        QVERIFY(std::any_of(t.begin(), t.end(), [](const GesetzterText& g) {
            return g.text == "Residuum" && g.gedreht;
        }));
        QVERIFY(std::any_of(t.begin(), t.end(), [](const GesetzterText& g) {
            // A negative label with a comma shows that the decimal mark chosen reaches the
            // residual plot too. No other text here begins with a minus.
            return g.text[0] == '-' && g.text.find(',') != std::string::npos;
        }));
        for (size_t i = 0; i < t.size(); ++i) {
            QVERIFY(t[i].k.l >= 0 && t[i].k.r <= 400 && t[i].k.o >= 0 && t[i].k.u <= 250);
            for (size_t j = i + 1; j < t.size(); ++j)
                QVERIFY(!(t[i].k.l < t[j].k.r && t[j].k.l < t[i].k.r && t[i].k.o < t[j].k.u &&
                          t[j].k.o < t[i].k.u));
        }
        bool nulllinie = false;
        // The zero line is found by its grey and by a point on the frame's left edge, strictly
        // between top and bottom. That leaves out a vertical line and anything on the frame's
        // corners.
        for (const Linienzug& l : alle<Linienzug>(z))
            if (l.farbe == rgb(150, 150, 150))
                for (const Ort& o : l.punkte)
                    nulllinie |= o.x == r.links && o.y > r.oben && o.y < r.unten;
        QVERIFY(nulllinie);
        QCOMPARE(alle<Symbole>(z).front().mitten.size(), size_t{21});
    }

    // The residual plot is drawn for the screen: a picture set to print
    // resolution leaves its texts and plot area as they are at 96 dpi.
    void residuenBeiJederAufloesung_data() {
        QTest::addColumn<int>("dpi");
        QTest::newRow("72 dpi") << 72;
        QTest::newRow("300 dpi") << 300;
        QTest::newRow("1200 dpi") << 1200;
    }
    void residuenBeiJederAufloesung() {
        QFETCH(int, dpi);
        const Reihe x = reihe(0, 10, 11);
        Reihe res;
        for (int i = 0; i < 11; ++i) res.push_back((i % 3 - 1) * 0.25);
        DiagrammEinstellungen d = einstellungen(8);
        // The reference drawing, made before the resolution is changed. Everything below is
        // compared with it.
        const Zeichnung schirm = residuenZeichnung(x, res, d, 320, 180, messen);
        d.Dpi = dpi;
        const Zeichnung z = residuenZeichnung(x, res, d, 320, 180, messen);
        const Rechteck r = rahmen(z), s = rahmen(schirm);
        // Compared edge by edge, because a frame of the same size could still have moved.
        QCOMPARE(r.links, s.links);
        QCOMPARE(r.rechts, s.rechts);
        QCOMPARE(r.oben, s.oben);
        QCOMPARE(r.unten, s.unten);
        QVERIFY(r.breite() > 200 && r.hoehe() > 100);
        std::vector<std::string> t, ts;
        for (const GesetzterText& g : texte(z)) t.push_back(g.text);
        for (const GesetzterText& g : texte(schirm)) ts.push_back(g.text);
        QVERIFY(t == ts);
        // The font scale stays 1 at each resolution, whereas berichtZeichnung uses dpi / 96.
        QCOMPARE(alle<Schrift>(z).back().skala, 1.0);
    }

    // Without pairs the frame stands on 0 .. 1; nothing breaks.
    void ohnePaare() {
        const Reihe leer;
        const Zeichnung z = berichtZeichnung(daten(leer, leer), einstellungen(), 557, 468, messen);
        const auto t = texte(z);
        QVERIFY(rahmen(z).breite() > 300);
        // Both captions and tick labels on both axes.
        QVERIFY(t.size() >= 6);
        // Both axes begin at 0, so each contributes at least one label starting with that digit.
        QVERIFY(std::count_if(t.begin(), t.end(),
                              [](const GesetzterText& g) { return g.text.starts_with("0"); }) >= 2);
        QVERIFY(alle<Symbole>(z).empty());
    }
};

QTEST_GUILESS_MAIN(BerichtsstilTest)
#include "berichtsstil_test.moc"
