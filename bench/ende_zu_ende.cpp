// SPDX-License-Identifier: GPL-3.0-or-later
// End to end through the window's own commands, without showing the window:
// load a measurement file (or import a text file) into the table with its
// take-over, fit the parabola, plot, draw the curve, export a JPEG. Prints
// each stage's time and the peak memory.
//
//   ende_zu_ende DATEI.mew|DATEI.csv [BILD.jpg]

#include "fenster/hauptfenster/programm.h"
#include "fensterbench.h"

#include <QElapsedTimer>
#include <cstdio>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The resident memory now, in MB.
double residentMB() {
    std::ifstream statm("/proc/self/statm");
    double gesamt = 0, resident = 0;
    statm >> gesamt >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Aufruf: %s DATEI.mew|DATEI.csv [BILD.jpg]\n", argv[0]);
        return 2;
    }
    programmStartEinrichten();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Arbeitszustand z;
    BenchRueckfragen r;
    Programm p(z, r);
    Hauptfenster& f = p.hauptfenster;
    const QString bild =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString("/tmp/kurvalo_e2e.jpg");
    p.sitzung.einstellungsDatei = (bild + ".ini").toStdString();

    QElapsedTimer uhr;
    double gesamt = 0;
    auto stufe = [&](const char* name, auto&& schritt) {
        uhr.start();
        schritt();
        const double ms = uhr.nsecsElapsed() / 1e6;
        gesamt += ms;
        std::printf("%-28s %9.1f ms %9.1f MB danach\n", name, ms, residentMB());
    };
    std::printf("%-28s %12s %9.1f MB\n", "Grundspeicher", "", residentMB());
    r.datei = QString::fromLocal8Bit(argv[1]);
    const bool text = !r.datei.endsWith(".mew", Qt::CaseInsensitive);
    stufe(text ? "Import und Übernahme" : "Laden und Übernahme",
          [&] { ausloesen(f, text ? "TextImportieren" : "DatenLaden"); });
    if (z.MessWerte.X.empty()) {
        std::fprintf(stderr, "keine Paare übernommen\n");
        return 1;
    }
    stufe("Parabel", [&] { ausloesen(f, "yax2bxc1"); });
    stufe("Werte darstellen", [&] { ausloesen(f, "ButtonWerte"); });
    stufe("Ausgleichskurve (mit Plot)", [&] { ausloesen(f, "ButtonAusgleichskurve"); });
    r.datei = bild;
    stufe("JPEG", [&] { ausloesen(f, "AlsJpegSpeichern"); });
    rusage nutzung{};
    getrusage(RUSAGE_SELF, &nutzung);
    std::printf("%-28s %9zu\n", "Paare", z.MessWerte.X.size());
    std::printf("%-28s %9.1f ms\n", "gesamt", gesamt);
    std::printf("%-28s %9.1f MB\n", "Spitzenspeicher", nutzung.ru_maxrss / 1024.0);
    return 0;
}
