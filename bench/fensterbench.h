// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For benchmarks that run the window's own commands: dialogs that answer
// with a prepared file name and fail loudly on anything else, and a main()
// that brings up the application on the offscreen platform.

#include "fenster/hauptfenster/fensterrueckfragen.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <benchmark/benchmark.h>

struct BenchRueckfragen : FensterRueckfragen {
    QString datei; // the answer of every file dialog
    void meldung(Symbol, const QString&, const QString& text) override {
        qFatal("unexpected message: %s", qPrintable(text));
    }
    bool frageJaNein(const QString&, const QString&) override { return false; }
    void zeigeModal(QDialog&) override {}
    std::optional<QString> dateiWaehlen(DateiDialogZustand&, bool) override { return datei; }
    std::optional<QFont> schriftWaehlen(const QFont&) override { return {}; }
    bool spaltenWaehlen(const TextDatei&, size_t&, size_t&) override { return true; }
    std::optional<QColor> farbeWaehlen(const QColor&) override { return {}; }
    bool druckerWaehlen(QPrinter&) override { return false; }
};

// Runs a command of the window as a click on its menu item or button would.
inline void ausloesen(QObject& fenster, const char* name) {
    if (auto* punkt = fenster.findChild<QAction*>(name))
        punkt->trigger();
    else if (auto* knopf = fenster.findChild<QAbstractButton*>(name))
        knopf->click();
    else
        qFatal("unknown control %s", name);
}

#define FENSTER_BENCHMARK_MAIN()                                                                   \
    int main(int argc, char** argv) {                                                              \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                   \
        QApplication app(argc, argv);                                                              \
        benchmark::Initialize(&argc, argv);                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
