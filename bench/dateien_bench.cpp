// Loading a measurement file into the table with its take-over, importing a
// list file, and the picture exports, through the window's own commands.

#include "app/programm.h"
#include "fensterbench.h"
#include "files/dateien.h"
#include "files/messdatei.h"

#include <QTemporaryDir>
#include <cmath>
#include <random>

namespace {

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
    std::mt19937_64 zufall(11);
    std::uniform_real_distribution<double> x(-1000, 1000);
    auto wert = [&] { return genau ? x(zufall) : std::round(x(zufall) * 1000) / 1000; };
    TMessWerte m;
    for (size_t i = 0; i < n; ++i) {
        m.X.push_back(wert());
        m.Y.push_back(wert());
    }
    return m;
}

void BM_MessdateiLaden(benchmark::State& state) {
    Aufbau a;
    const std::string datei = a.pfad("werte.mew");
    const bool genau = state.range(1) != 0;
    dateiErsetzen(datei, messdateiBytes(zufallsPaare(static_cast<size_t>(state.range(0)), genau)));
    state.SetLabel(genau ? "17 Stellen" : "3 Nachkommastellen");
    a.r.datei = QString::fromStdString(datei);
    for (auto _ : state) ausloesen(a.p.Form1, "Datenladen1");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MessdateiLaden)
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_ListenImport(benchmark::State& state) {
    Aufbau a;
    const size_t n = static_cast<size_t>(state.range(0));
    const TMessWerte m = zufallsPaare(n);
    std::string text = "%Header Record\r\nData Type:LT\r\n";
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
    for (auto _ : state) ausloesen(a.p.Form1, "ImportCasio1");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListenImport)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state) {
    Aufbau a;
    a.z.MessWerte = zufallsPaare(1000);
    a.z.MessWerte.Zusatz = a.z.MessWerte.XReg = a.z.MessWerte.YReg = a.z.MessWerte.X;
    ausloesen(a.p.Form1, "ButtonWerte");
    const bool jpeg = state.range(0) == 0;
    a.r.datei = QString::fromStdString(a.pfad(jpeg ? "bild.jpg" : "bild.bmp"));
    for (auto _ : state) {
        if (jpeg)
            ausloesen(a.p.Form1, "Speichern1");
        else
            ausloesen(a.p.Form1, "AlsBMPSpeichern1");
    }
    state.SetLabel(jpeg ? "JPEG" : "BMP");
}
BENCHMARK(BM_Export)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

FENSTER_BENCHMARK_MAIN()
