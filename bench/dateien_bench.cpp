// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a measurement file into the table with its take-over, importing a
// list file, and the picture exports, through the window's own commands;
// the text import, and for comparison the measurement file, in the core.

#include "fenster/hauptfenster/programm.h"
#include "fensterbench.h"
#include "kern/basis/zahltexte.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/messdatei.h"
#include "kern/dateien/textimport.h"
#include "kern/tabelle/tabellentexte.h"
#include "kern/tabelle/uebernahme.h"

#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

// The order of the members matters: the program keeps references to z and r, so both are built
// before it and destroyed after it, and the folder goes last. The settings file is moved into that
// folder, which keeps the user's own settings out of the measurement.
struct Aufbau {
    QTemporaryDir ordner;
    Arbeitszustand z;
    BenchRueckfragen r;
    Programm p{z, r};
    Aufbau() { p.sitzung.einstellungsDatei = ordner.filePath("tavek_conf.ini").toStdString(); }
    std::string pfad(const char* name) { return ordner.filePath(name).toStdString(); }
};

// Readings with three decimals, as typed or logged; `genau` gives full
// doubles, whose table texts need all 17 digits.
TMessWerte zufallsPaare(size_t n, bool genau = false) {
    // The fixed seed gives the same pairs on every run, so that timings stay comparable.
    std::mt19937_64 zufall(11);
    std::uniform_real_distribution<double> x(-1000, 1000);
    // Rounding goes through thousandths: 123.45678 becomes 123456.78, then 123457, then 123.457.
    auto wert = [&] { return genau ? x(zufall) : std::round(x(zufall) * 1000) / 1000; };
    TMessWerte m;
    for (size_t i = 0; i < n; ++i) {
        m.X.push_back(wert());
        m.Y.push_back(wert());
    }
    return m;
}

// The first argument is the number of pairs, the second chooses full doubles. The file is written
// before the loop, so only the window's command is timed.
void BM_MessdateiLaden(benchmark::State& state) {
    Aufbau a;
    const std::string datei = a.pfad("werte.mew");
    const bool genau = state.range(1) != 0;
    dateiErsetzen(datei, messdateiBytes(zufallsPaare(static_cast<size_t>(state.range(0)), genau)));
    state.SetLabel(genau ? "17 Stellen" : "3 Nachkommastellen");
    a.r.datei = QString::fromStdString(datei);
    for (auto _ : state) ausloesen(a.p.hauptfenster, "DatenLaden");
    // Counts pairs, not bytes, so the reported rate can be compared between sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Three sizes times two kinds of number make six runs.
BENCHMARK(BM_MessdateiLaden)
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_ListenImport(benchmark::State& state) {
    Aufbau a;
    const size_t n = static_cast<size_t>(state.range(0));
    const TMessWerte m = zufallsPaare(n);
    std::string text = "%Header Record\r\nData Type:LT\r\n";
    // The file holds one block for all X and then one for all Y. The row number is declared inside
    // the loop, so it starts again at 1 in each block and the pairs belong together by that
    // number.
    for (const auto* reihe : {&m.X, &m.Y}) {
        text += "%Data Record\r\n";
        size_t zeile = 1;
        for (double v : *reihe)
            text += "Value : " + std::to_string(zeile++) + " 1 " + std::to_string(v) + "\r\n";
        text += "%End\r\n";
    }
    const std::string datei = a.pfad("listen.cat");
    dateiErsetzen(datei, text);
    a.r.datei = QString::fromStdString(datei);
    for (auto _ : state) ausloesen(a.p.hauptfenster, "CasioImportieren");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListenImport)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A recording as measuring apps write it: time and two readings with ten
// significant digits, comma and point or semicolon and decimal comma.
std::string aufzeichnung(size_t n, bool dezimalkomma) {
    std::mt19937_64 zufall(11);
    std::uniform_real_distribution<double> wert(-20, 20);
    std::string t = dezimalkomma ? "\"Zeit (s)\";\"Beschleunigung x (m/s^2)\";\"Beschleunigung y "
                                   "(m/s^2)\"\r\n"
                                 : "\"Time (s)\",\"Acceleration x (m/s^2)\",\"Acceleration y "
                                   "(m/s^2)\"\n";
    // A row takes about 50 bytes: three numbers of 15 characters, a minus sign in some, two
    // separators and the line end. Reserving avoids repeated copying as the text grows.
    t.reserve(n * 50);
    const char* form = dezimalkomma ? "%.9E;%.9E;%.9E\r\n" : "%.9E,%.9E,%.9E\n";
    char zeile[128];
    for (size_t i = 0; i < n; ++i) {
        // The time advances by 0.01 per row, so row 250 starts with 2.500000000E+00. A row has at
        // most 51 characters, well within the buffer.
        const int l = std::snprintf(zeile, sizeof zeile, form, 0.01 * static_cast<double>(i),
                                    wert(zufall), wert(zufall));
        // Points are replaced after formatting. This cannot be confused with the separators, since
        // this form uses semicolons.
        if (dezimalkomma) {
            for (int k = 0; k < l; ++k)
                if (zeile[k] == '.') zeile[k] = ',';
        }
        t.append(zeile, static_cast<size_t>(l));
    }
    return t;
}

// The table and the take-over as the load commands fill them, without the window.
void inDieTabelle(size_t n, auto&& xText, auto&& yText) {
    TabellenTexte t;
    t.reserviere(n);
    for (size_t i = 0; i < n; ++i) {
        t.setzeText(0, i + 1, xText(i));
        t.setzeText(1, i + 1, yText(i));
    }
    TMessWerte m;
    // Keeps the compiler from dropping a take-over whose result nobody uses.
    benchmark::DoNotOptimize(WerteAusTabelle(t, m));
}

// File to pairs (Arg 2 = 0), or on into the table and the take-over (1).
void BM_TextImport(benchmark::State& state) {
    QTemporaryDir ordner;
    const std::string datei = ordner.filePath("werte.csv").toStdString();
    const size_t n = static_cast<size_t>(state.range(0));
    const bool komma = state.range(1) != 0;
    const bool tabelle = state.range(2) != 0;
    dateiErsetzen(datei, aufzeichnung(n, komma));
    state.SetLabel(std::string(komma ? "Semikolon, Dezimalkomma" : "Komma, Dezimalpunkt") +
                   (tabelle ? ", mit Tabelle" : ""));
    for (auto _ : state) {
        // Created anew in every pass, so the memory for the file's contents counts as part of the
        // load.
        std::string bytes;
        dateiLesen(datei, bytes);
        const TextDatei d = textDateiLesen(bytes);
        const TextPaare p = textPaare(d, 1, 2);
        // A reader that dropped rows would look fast; this reports the run as an error instead.
        if (p.anzahl() != n) state.SkipWithError("Zeilen verloren");
        if (tabelle)
            inDieTabelle(
                n, [&](size_t i) { return p.xText(i); }, [&](size_t i) { return p.yText(i); });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextImport)->ArgsProduct({{1'000'000}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// Through the window's command, as the user imports: dialog, column
// choice (the first two), table, take-over, progress.
void BM_TextImportBefehl(benchmark::State& state) {
    Aufbau a;
    const std::string datei = a.pfad("werte.csv");
    const bool komma = state.range(1) != 0;
    dateiErsetzen(datei, aufzeichnung(static_cast<size_t>(state.range(0)), komma));
    state.SetLabel(komma ? "Semikolon, Dezimalkomma" : "Komma, Dezimalpunkt");
    a.r.datei = QString::fromStdString(datei);
    for (auto _ : state) ausloesen(a.p.hauptfenster, "TextImportieren");
    // Checked once after the loop, on what the last import left in the working state.
    if (a.z.MessWerte.X.size() != static_cast<size_t>(state.range(0)))
        state.SkipWithError("Zeilen verloren");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextImportBefehl)
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The measurement file the same way: file to pairs, or on into the table.
void BM_MessdateiKern(benchmark::State& state) {
    QTemporaryDir ordner;
    const std::string datei = ordner.filePath("werte.mew").toStdString();
    const size_t n = static_cast<size_t>(state.range(0));
    const bool tabelle = state.range(1) != 0;
    dateiErsetzen(datei, messdateiBytes(zufallsPaare(n, true)));
    state.SetLabel(tabelle ? "17 Stellen, mit Tabelle" : "17 Stellen");
    for (auto _ : state) {
        const MessdateiInhalt d = messdateiLesen(datei);
        // The numbers are turned into text inside the timed loop, because the table takes texts;
        // without the table this cost does not arise.
        if (tabelle)
            inDieTabelle(
                n, [&](size_t i) { return ZahlFest(d.x[i], 8, 3); },
                [&](size_t i) { return ZahlFest(d.y[i], 8, 3); });
        benchmark::DoNotOptimize(d.x.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MessdateiKern)->ArgsProduct({{1'000'000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state) {
    Aufbau a;
    a.z.MessWerte = zufallsPaare(1000);
    // The pairs are put into the state directly, without a load or take-over, so the remaining
    // columns are filled by hand to the same length. Their values do not matter for the export's
    // timing.
    a.z.MessWerte.Zusatz = a.z.MessWerte.XReg = a.z.MessWerte.YReg = a.z.MessWerte.X;
    // Draws the picture once before the loop, so that the exports have content and the drawing
    // itself is not timed.
    ausloesen(a.p.hauptfenster, "ButtonWerte");
    const bool jpeg = state.range(0) == 0;
    a.r.datei = QString::fromStdString(a.pfad(jpeg ? "bild.jpg" : "bild.bmp"));
    for (auto _ : state) {
        if (jpeg)
            ausloesen(a.p.hauptfenster, "AlsJpegSpeichern");
        else
            ausloesen(a.p.hauptfenster, "AlsBmpSpeichern");
    }
    state.SetLabel(jpeg ? "JPEG" : "BMP");
}
// Argument 0 measures JPEG, 1 measures BMP, both from the same picture.
BENCHMARK(BM_Export)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

FENSTER_BENCHMARK_MAIN()
