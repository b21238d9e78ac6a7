// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/diagramm/achsenteilung.h"

#include <QtTest>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

namespace {

// Tests how achsenTeilung divides an axis and how strichBeschriftung writes a number. The helper
// wunsch builds a request, achsenTeilung answers it, and verstoss holds the answer against rules
// that apply to every axis, returning the first broken one as text. Tables add the exact labels,
// range and step for chosen data, while random draws rely on verstoss alone. Labels are read back
// through gelesen, so a label and its tick must mean the same double. The tests keep no state
// between them.
constexpr double groesste = std::numeric_limits<double>::max();
// The smallest positive double, about 4.94e-324. It serves as a data value and as the absolute
// tolerance in runderSchritt, where a relative tolerance would round away to nothing.
constexpr double kleinste = std::numeric_limits<double>::denorm_min();

// Label room in a font of about 9 pt: on x seven pixels a character, on y
// a line of fourteen.
double breite(const std::string& t) {
    // Counts bytes, which equals characters as long as labels are plain ASCII: "1000" takes 28
    // pixels.
    return 7.0 * static_cast<double>(t.size());
}
double hoehe(const std::string&) {
    return 14;
}

// Fills in what each test needs. Fields not named here keep the values AchsenWunsch starts with,
// and the tests set nullpunkt, fest, dezimalkomma or another length afterwards.
AchsenWunsch wunsch(double min, double max, bool y) {
    AchsenWunsch w;
    w.min = min;
    w.max = max;
    w.laenge = y ? 380 : 480;
    // The room is measured along the axis: the text's height on y, its width on x.
    w.platz = y ? hoehe : breite;
    w.senkrecht = y;
    return w;
}

QStringList texte(const AchsenTeilung& t) {
    QStringList l;
    for (const AchsenStrich& s : t.striche) l << QString::fromStdString(s.text);
    return l;
}

// The double a label denotes, read with a decimal point.
double gelesen(std::string text) {
    // std::from_chars knows only the decimal point, whatever the locale, so a comma has to be
    // turned into one first.
    std::replace(text.begin(), text.end(), ',', '.');
    // A text that cannot be read leaves this NaN in place. NaN equals nothing, so the comparison
    // in verstoss then fails instead of passing on a stale 0.
    double v = std::numeric_limits<double>::quiet_NaN();
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Whether s is 1, 2, 2.5 or 5 times a power of ten.
bool runderSchritt(double s) {
    // Written as !(s > 0) so that NaN is rejected along with 0 and negative steps, before the
    // logarithm is taken.
    if (!(s > 0) || !std::isfinite(s)) return false;
    // Splits the step into a power of ten and a factor: 0.25 has the logarithm -0.6, rounded down
    // to -1, so p is 0.1 and m is 2.5.
    const long double p = std::pow(10.0L, std::floor(std::log10(static_cast<long double>(s))));
    const long double m = s / p;
    // Below the normal doubles the step is the nearest one to a round step.
    for (long double q : {1.0L, 2.0L, 2.5L, 5.0L, 10.0L}) {
        // The factor 10 is accepted because a logarithm rounded just below a whole number gives m
        // close to 10. The added kleinste matters only for the tiniest steps: 4.94e-324 gives m =
        // 4.94, which is not within 1e-9 of 5 but within one smallest double.
        if (std::fabs(m - q) * p <= 1e-9L * q * p + kleinste) return true;
    }
    return false;
}

// Everything that holds for every axis; the first broken rule, or empty.
QString verstoss(const AchsenWunsch& w, const AchsenTeilung& t) {
    const auto& s = t.striche;
    if (!std::isfinite(t.von) || !std::isfinite(t.bis) || !(t.von < t.bis)) {
        return "Bereich " + QString::number(t.von) + " .. " + QString::number(t.bis);
    }
    // A fixed range counts only when it runs upwards. With equal ends it cannot be an axis, so
    // such a request falls under the rule for automatic ranges and merely has to cover the value.
    if (w.fest && w.min < w.max) {
        if (t.von != w.min || t.bis != w.max) return "fester Bereich nicht eingehalten";
    } else if (t.von > w.min || t.bis < w.max) {
        return "Bereich deckt die Daten nicht";
    }
    if (w.nullpunkt && !w.fest && (t.von > 0 || t.bis < 0)) return "0 fehlt";
    // Only a typed range or a very short axis may be too narrow for two labels.
    if (s.empty() || (s.size() == 1 && !(w.fest || w.laenge < 30))) return "zu wenige Striche";
    if (!runderSchritt(t.schritt)) return "Schritt " + QString::number(t.schritt, 'g', 17);
    // Both ends are looked at because 0 is written "0" even among labels with exponents, and it
    // may stand first or last, as in "0", "1e300", "2e300".
    const bool wissenschaftlich = s.back().text.find('e') != std::string::npos ||
                                  s.front().text.find('e') != std::string::npos;
    if (wissenschaftlich != t.wissenschaftlich) return "Form nicht gemeldet";
    // The smallest gap between two labels: half a line on a vertical axis, one "M" on a horizontal
    // one. With the measures above both come to 7 pixels.
    const double abstand = w.senkrecht ? w.platz("M") / 2 : w.platz("M");
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::string& text = s[i].text;
        if (s[i].wert < t.von || s[i].wert > t.bis) return "Strich außerhalb";
        // Compared exactly, without tolerance. The tick at "0.3" must be the double nearest to
        // 0.3; adding up 0.1 three times gives a neighbouring double and would fail here.
        if (gelesen(text) != s[i].wert) return QString::fromStdString("Wert von " + text);
        // Catches "-0" as well as "-0.00", while "-0.5" passes because its value is not 0.
        if (text.rfind("-0", 0) == 0 && gelesen(text) == 0) return "-0";
        if (text != "0" && (text.find('e') != std::string::npos) != wissenschaftlich) {
            return "Formen gemischt";
        }
        if (!wissenschaftlich) {
            // The decimals are what follows the mark: "0.25" has four characters with the mark at
            // index 1, which leaves two. A label without a mark has none, and all labels must
            // agree with kommastellen.
            const std::size_t komma = text.find(w.dezimalkomma ? ',' : '.');
            const int stellen =
                komma == std::string::npos ? 0 : static_cast<int>(text.size() - komma - 1);
            if (stellen != t.kommastellen) return QString::fromStdString("Stellen von " + text);
        }
        if (text.find(w.dezimalkomma ? '.' : ',') != std::string::npos) {
            return QString::fromStdString("Dezimalzeichen in " + text);
        }
        if (i == 0) continue;
        // No decimal more than the step needs: of two neighbours, one ends
        // in a digit other than 0.
        if (!wissenschaftlich && t.kommastellen > 0 && text.back() == '0' &&
            s[i - 1].text.back() == '0') {
            return QString::fromStdString("Stellen zu viel bei " + text);
        }
        if (!(s[i].wert > s[i - 1].wert)) return "nicht aufsteigend";
        if (text == s[i - 1].text) return QString::fromStdString("doppelt: " + text);
        // The distance to the next double bounds how evenly ticks can stand. Near 1e6 doubles lie
        // about 1.2e-10 apart, so a step of 2e-10 cannot be met to a relative 1e-9 and needs the
        // two ulp allowed below.
        const double ulp = std::nextafter(std::fabs(s[i].wert), groesste) - std::fabs(s[i].wert);
        if (std::fabs((s[i].wert - s[i - 1].wert) - t.schritt) > 1e-9 * t.schritt + 2 * ulp) {
            return "ungleiche Schritte";
        }
        // Taken in long double, since a range such as -1.2e308 .. 1.2e308 spans 2.4e308, more than
        // the largest double.
        const long double pixel =
            w.laenge * ((s[i].wert - static_cast<long double>(s[i - 1].wert)) /
                        (t.bis - static_cast<long double>(t.von)));
        // Labels are centred on their ticks, so half of each reaches into the space between.
        // "1000" and "1005" need 28 + 7 = 35 pixels; a step of 5 in 999 .. 1021 on 480 pixels
        // gives about 109.
        if ((w.platz(text) + w.platz(s[i - 1].text)) / 2 + abstand > pixel) {
            return QString::fromStdString("Überlappung bei " + text);
        }
    }
    for (std::size_t i = 0; i < t.zwischenstriche.size(); ++i) {
        const double z = t.zwischenstriche[i];
        // Strictly inside: an end of the range may carry a major tick but no minor one.
        if (!(z > t.von && z < t.bis)) return "Zwischenstrich außerhalb";
        if (i > 0 && !(z > t.zwischenstriche[i - 1])) return "Zwischenstriche nicht aufsteigend";
        for (const AchsenStrich& h : s) {
            if (h.wert == z) return "Zwischenstrich auf Hauptstrich";
        }
    }
    return {};
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name and "_data" behind it. A
// QFETCH must therefore name a column declared there, with the same type.
class AchsenteilungTest : public QObject {
    Q_OBJECT

private slots:
    // Ranges a lab report meets, and the ends of the number range.
    void tabelle_data() {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<bool>("y");
        QTest::addColumn<bool>("nullpunkt");
        QTest::addColumn<bool>("fest");
        QTest::addColumn<bool>("komma");
        QTest::addColumn<double>("von");
        QTest::addColumn<double>("bis");
        QTest::addColumn<double>("schritt");
        QTest::addColumn<QStringList>("texte");

        // The three flags come last here so that most rows can omit them, but they are streamed in
        // the order of the columns above. A new column has to be added in both places.
        const auto zeile = [](const char* name, double min, double max, bool y, double von,
                              double bis, double schritt, QStringList t, bool nullpunkt = false,
                              bool fest = false, bool komma = false) {
            QTest::newRow(name) << min << max << y << nullpunkt << fest << komma << von << bis
                                << schritt << t;
        };
        // GPS altitudes stay on their range instead of running from 0.
        // Each range reaches a twentieth of the span beyond the data, out to
        // the next minor tick, so that nothing drawn at the ends meets the
        // frame; the labels are those of the data.
        zeile("hoehen y", 121.3, 139.6, true, 120, 141, 5, {"120", "125", "130", "135", "140"});
        // With 0 included the span is 139.6 and its twentieth 6.98, so the top must pass 146.58;
        // the next minor tick of a step of 20 is 150. The end at 0 gets no margin.
        zeile("hoehen mit nullpunkt", 121.3, 139.6, true, 0, 150, 20,
              {"0", "20", "40", "60", "80", "100", "120", "140"}, true);
        zeile("x 1000 bis 1020", 1000, 1020, false, 999, 1021, 5,
              {"1000", "1005", "1010", "1015", "1020"});
        zeile("jahre", 1990, 2020, false, 1988, 2022, 10, {"1990", "2000", "2010", "2020"});
        // Currents come close to 0, so 0 joins.
        zeile("stroeme", 0.001, 0.009, true, 0, 0.01, 0.002,
              {"0.000", "0.002", "0.004", "0.006", "0.008", "0.010"});
        // 0 joins when the data's end nearest to it lies within a third of
        // their span of it.
        zeile("ein drittel", 2.5, 10, true, 0, 10.5, 2, {"0", "2", "4", "6", "8", "10"});
        zeile("mehr als ein drittel", 2.6, 10, true, 2, 10.4, 1,
              {"2", "3", "4", "5", "6", "7", "8", "9", "10"});
        zeile("ein drittel negativ", -10, -2.5, true, -10.5, 0, 2,
              {"-10", "-8", "-6", "-4", "-2", "0"});
        zeile("ueber null", -3.7, 12.2, true, -5, 13, 2.5,
              {"-5.0", "-2.5", "0.0", "2.5", "5.0", "7.5", "10.0", "12.5"});
        zeile("ueber null auf x", -3.7, 12.2, false, -4.5, 14, 2,
              {"-4", "-2", "0", "2", "4", "6", "8", "10", "12", "14"});
        // A step of 2.5 x 10^-1 needs two decimals.
        zeile("viertel", -1, 0.7, true, -1.1, 0.8, 0.25,
              {"-1.00", "-0.75", "-0.50", "-0.25", "0.00", "0.25", "0.50", "0.75"});
        zeile("negativ", -5, -1, true, -5.4, 0, 1, {"-5", "-4", "-3", "-2", "-1", "0"});
        zeile("negativ fern von null", -140, -120, true, -141, -119, 5,
              {"-140", "-135", "-130", "-125", "-120"});
        zeile("zeit ab null", 0, 10, true, -0.5, 10.5, 2, {"0", "2", "4", "6", "8", "10"});
        zeile("ein wert", 5, 5, true, 4.4, 5.6, 0.2,
              {"4.4", "4.6", "4.8", "5.0", "5.2", "5.4", "5.6"});
        zeile("nur null", 0, 0, true, -1, 1, 0.5, {"-1.0", "-0.5", "0.0", "0.5", "1.0"});
        zeile("winzig", 1e-300, 3e-300, true, 9e-301, 3.2e-300, 5e-301,
              {"1e-300", "1.5e-300", "2e-300", "2.5e-300", "3e-300"});
        zeile("riesig", 1.2e300, 4.7e300, true, 1e300, 5e300, 1e300,
              {"1e300", "2e300", "3e300", "4e300", "5e300"});
        zeile("riesig nahe null", 1.1e300, 4.7e300, true, 0, 5e300, 1e300,
              {"0", "1e300", "2e300", "3e300", "4e300", "5e300"});
        zeile("winzig mit komma", 3e-301, 1e-300, false, 2.5e-301, 1.05e-300, 2.5e-301,
              {"2,5e-301", "5e-301", "7,5e-301", "1e-300"}, false, false, true);
        zeile("zehn hoch sechs schmal", 1e6, 1e6 + 1e-9, true, 1e6, 1e6 + 1e-9, 2e-10,
              {"1000000.0000000000", "1000000.0000000002", "1000000.0000000004",
               "1000000.0000000006", "1000000.0000000008", "1000000.0000000010"});
        // The span of the data, 2e308, is itself no finite double.
        zeile("ganze grenze", -1e308, 1e308, true, -1.2e308, 1.2e308, 5e307,
              {"-1e308", "-5e307", "0", "5e307", "1e308"});
        // There is no double above the data, so the range ends on the value itself and opens
        // downwards only, to nine tenths of it.
        zeile("groesste zahl", groesste, groesste, true, 1.6179238213760842e308, groesste, 2.5e306,
              {"1.625e308", "1.65e308", "1.675e308", "1.7e308", "1.725e308", "1.75e308",
               "1.775e308"});
        // Ticks lie on neighbouring doubles here. "5e-324" is the short text that reads back as
        // 4.94e-324.
        zeile("kleinste zahl", kleinste, kleinste, true, 0, 2 * kleinste, kleinste,
              {"0", "5e-324", "1e-323"});
        zeile("fest", 0.1, 0.35, true, 0.1, 0.35, 0.05,
              {"0.10", "0.15", "0.20", "0.25", "0.30", "0.35"}, false, true);
        // A fixed range wins over `nullpunkt`.
        zeile("fest ungerade", 0.13, 0.91, true, 0.13, 0.91, 0.1,
              {"0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"}, true, true);
        zeile("dezimalkomma", 0.1, 0.7, true, 0, 0.74, 0.1,
              {"0,0", "0,1", "0,2", "0,3", "0,4", "0,5", "0,6", "0,7"}, false, false, true);
    }
    void tabelle() {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(bool, y);
        QFETCH(bool, nullpunkt);
        QFETCH(bool, fest);
        QFETCH(bool, komma);
        QFETCH(double, von);
        QFETCH(double, bis);
        QFETCH(double, schritt);
        QFETCH(QStringList, texte);
        AchsenWunsch w = wunsch(min, max, y);
        w.nullpunkt = nullpunkt;
        w.fest = fest;
        w.dezimalkomma = komma;
        const AchsenTeilung t = achsenTeilung(w);
        // The qualification is needed because QFETCH has declared a local variable of the same
        // name, which hides the function.
        QCOMPARE(::texte(t), texte);
        // QCOMPARE allows doubles a relative error of about 1e-12. The exact demands, such as
        // labels that read back to their ticks, are left to verstoss.
        QCOMPARE(t.von, von);
        QCOMPARE(t.bis, bis);
        QCOMPARE(t.schritt, schritt);
        const QString fehler = verstoss(w, t);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    }

    // A narrower axis or wider labels take fewer of them, never overlapping.
    void schmaleAchse_data() {
        QTest::addColumn<double>("laenge");
        QTest::addColumn<QStringList>("texte");
        QTest::newRow("breit") << 480.0 << QStringList{"0", "1", "2", "3", "4", "5",
                                                       "6", "7", "8", "9", "10"};
        QTest::newRow("mittel") << 200.0 << QStringList{"0", "2", "4", "6", "8", "10"};
        QTest::newRow("schmal") << 80.0 << QStringList{"0", "10"};
        // At 30 pixels verstoss still insists on two labels. "0" and "10" need (7 + 14) / 2 + 7 =
        // 17.5 pixels between their ticks.
        QTest::newRow("winzig") << 30.0 << QStringList{"0", "10"};
        // No two labels fit: the roundest value inside the data.
        QTest::newRow("zu kurz") << 10.0 << QStringList{"0"};
    }
    void schmaleAchse() {
        QFETCH(double, laenge);
        QFETCH(QStringList, texte);
        AchsenWunsch w = wunsch(0, 10, false);
        w.laenge = laenge;
        const AchsenTeilung t = achsenTeilung(w);
        QCOMPARE(::texte(t), texte);
        const QString fehler = verstoss(w, t);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    }

    // A typed range too narrow for two labels shows its roundest value.
    void einStrich() {
        // Six-character labels are 42 pixels wide and need 49 from tick to tick. A step of 0.0005
        // covers only 37.5 of the 60 pixels, so a single label is left.
        AchsenWunsch w = wunsch(1.2301, 1.2309, false);
        w.fest = true;
        w.laenge = 60;
        const AchsenTeilung t = achsenTeilung(w);
        QCOMPARE(::texte(t), QStringList{"1.2305"});
        QCOMPARE(t.striche[0].wert, 1.2305);
        QCOMPARE(t.von, 1.2301);
        QCOMPARE(t.bis, 1.2309);
    }

    // Minor ticks split a step of 1, 2.5 and 5 into five, one of 2 into four.
    void zwischenstriche_data() {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("schritt");
        QTest::addColumn<int>("teile");
        QTest::newRow("1") << -5.0 << -1.0 << 1.0 << 5;
        QTest::newRow("2") << 0.0 << 10.0 << 2.0 << 4;
        QTest::newRow("2.5") << 1.3 << 2.9 << 0.25 << 5;
        QTest::newRow("5 x 10^-2") << 4.9 << 5.1 << 0.05 << 5;
        QTest::newRow("5") << 121.3 << 139.6 << 5.0 << 5;
    }
    void zwischenstriche() {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, schritt);
        QFETCH(int, teile);
        const AchsenTeilung t = achsenTeilung(wunsch(min, max, true));
        QCOMPARE(t.schritt, schritt);
        // Major and minor ticks together: an even grid over the range.
        // The range ends on that grid too.
        std::vector<double> alle = t.zwischenstriche;
        for (const AchsenStrich& s : t.striche) alle.push_back(s.wert);
        alle.push_back(t.von);
        alle.push_back(t.bis);
        std::sort(alle.begin(), alle.end());
        // Removes exact duplicates only, such as a range end that is also a major tick. Two values
        // meant to be the same but differing in the last bit would both stay and upset the count
        // below.
        alle.erase(std::unique(alle.begin(), alle.end()), alle.end());
        QCOMPARE(alle.front(), t.von);
        QCOMPARE(alle.back(), t.bis);
        // For 121.3 .. 139.6 the range is 120 .. 141 and the minor step 5 / 5 = 1, so 21 intervals
        // and 22 points are expected.
        QCOMPARE(static_cast<double>(alle.size()),
                 std::round((t.bis - t.von) / (t.schritt / teile)) + 1);
        for (std::size_t i = 0; i + 1 < alle.size(); ++i) {
            QVERIFY(std::fabs(alle[i + 1] - alle[i] - t.schritt / teile) < 1e-9 * t.schritt);
        }
    }

    // Random ranges of every size, sign and width, on both axes.
    void zufall() {
        // The fixed seed repeats the same ranges on each run with the same standard library, so a
        // failure can be reproduced.
        std::mt19937_64 zufall(20261215);
        std::uniform_real_distribution<double> eins(0, 1);
        for (int lauf = 0; lauf < 4000; ++lauf) {
            const double lage =
                std::pow(10.0, eins(zufall) * 600 - 300) * (eins(zufall) < 0.3 ? -1 : 1);
            // Widths from 1e-15 to 1000 times the position: from a few neighbouring doubles up to
            // a range that dwarfs its own start.
            const double breiteRel = std::pow(10.0, eins(zufall) * 18 - 15);
            double a = lage, b = lage + std::fabs(lage) * breiteRel;
            if (!std::isfinite(b)) b = groesste;
            if (eins(zufall) < 0.1) b = a;
            // One draw in ten gets an end of negative sign or 0. Where b is negative too, a can
            // end up above it, which is why the request is built from the smaller and the larger
            // of both.
            if (eins(zufall) < 0.1) a = -std::fabs(b) * eins(zufall);
            AchsenWunsch w = wunsch(std::min(a, b), std::max(a, b), eins(zufall) < 0.5);
            w.laenge = 300 + eins(zufall) * 700;
            w.nullpunkt = eins(zufall) < 0.2;
            w.fest = eins(zufall) < 0.2;
            w.dezimalkomma = eins(zufall) < 0.5;
            const AchsenTeilung t = achsenTeilung(w);
            const QString fehler = verstoss(w, t);
            // Seventeen digits name a double uniquely, so the message is enough to repeat the
            // case. The axis is told from the room for "M": 14 on y, 7 on x.
            QVERIFY2(fehler.isEmpty(),
                     qPrintable(QString("%1 .. %2 auf %3 px, %4 (nullpunkt %5, fest %6): %7")
                                    .arg(w.min, 0, 'g', 17)
                                    .arg(w.max, 0, 'g', 17)
                                    .arg(w.laenge)
                                    .arg(w.platz("M") == 14 ? "y" : "x")
                                    .arg(w.nullpunkt)
                                    .arg(w.fest)
                                    .arg(fehler)));
        }
    }

    void beschriftung_data() {
        QTest::addColumn<double>("wert");
        QTest::addColumn<int>("stellen");
        QTest::addColumn<bool>("komma");
        QTest::addColumn<QString>("text");
        QTest::newRow("zwei stellen") << 0.25 << 2 << false << "0.25";
        QTest::newRow("komma") << 2.5 << 1 << true << "2,5";
        QTest::newRow("gerundet") << -3.14159 << 3 << true << "-3,142";
        // Rounding to two decimals leaves only zeros, and then the sign has to go as well.
        QTest::newRow("keine -0") << -0.0001 << 2 << false << "0.00";
        QTest::newRow("negative null") << -0.0 << 0 << false << "0";
        // Plain digits even for large values: this function does not switch to an exponent.
        QTest::newRow("gross") << 1e20 << 0 << false << "100000000000000000000";
        QTest::newRow("ohne stellen") << 1995.0 << 0 << true << "1995";
    }
    void beschriftung() {
        QFETCH(double, wert);
        QFETCH(int, stellen);
        QFETCH(bool, komma);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(strichBeschriftung(wert, stellen, komma)), text);
    }
};

QTEST_GUILESS_MAIN(AchsenteilungTest)
#include "achsenteilung_test.moc"
