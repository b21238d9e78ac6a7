// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line. `kurvalo [DATEI]` opens the window and loads or imports
// the file as the menu command does. With --bild or --modell the program
// works without a window and without a screen: it drives the session as the
// window would (load or import, take-over, fit, plot, curve, picture file),
// writes the equation and the report to standard output and the messages
// the window would show to standard error.

#include "kern/basis/zustand.h"
#include "sitzung/sitzung.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

class QTextStream;

struct Aufruf {
    enum class Art { Fenster, Stapel, Hilfe, Falsch };
    Art art = Art::Fenster;
    QString eingabe;      // the file to load or import; may be empty for the window
    QString bild;         // the picture to write, or empty
    QString projekt;      // the project file to write after the run, or empty
    int modell = 0;       // the model's Tag, 0 for none
    bool details = false; // the fit details after the report
    FitMethode methode = FitMethode::Logarithmen;
    bool skalieren = false; // the details' uncertainties scaled by χ²/f
    // The x and y column of a text file (from 0); else the first two numeric ones.
    std::optional<std::pair<size_t, size_t>> spalten;
    // The columns of Δy and Δx given after X,Y, from 0; none when not given.
    std::optional<size_t> dySpalte, dxSpalte;
    // Diagram settings; what is not given keeps the start value.
    std::optional<std::string> xBeschriftung, yBeschriftung;
    std::optional<double> xSchritt, ySchritt;
    std::optional<std::string> schrift;
    std::optional<int> schriftGroesse;
    std::optional<Farbe> farbePunkte, farbeKurve;
    // The style and the report style's settings, likewise.
    std::optional<DiagrammStil> stil;
    std::optional<AchsenBereich> xBereich, yBereich;
    bool nullpunkt = false, dezimalkomma = false, gitter = false, legende = false, band = false;
    std::optional<std::string> titel;
    std::optional<Symbolart> symbol;
    std::optional<std::pair<int, int>> groesse; // width, height in pixels
    std::optional<int> dpi;
    QString fehler; // with Art::Falsch: what is wrong, in German
};

// Where an option holds: in every run, only with --bild or --projekt (the
// diagram), or only with --stil bericht as well.
enum class Optionsgruppe { Lauf, Diagramm, Bericht };

// One command-line option as the parser, the help, the man pages and the
// README know it.
struct Option {
    const char* name; // without "--"
    const char* wert; // the value's placeholder; nullptr for a switch
    Optionsgruppe gruppe;
    // Its lines in the help after the name and placeholder. "%1", "%2", …
    // in them or in the placeholder stand for what `einsetzen` gives: the
    // models, the limits of a diagram field.
    const char* hilfe;
    QStringList (*einsetzen)() = nullptr;
    const char* kurz = nullptr; // a one-letter name
};

// The options in the order of the help.
std::span<const Option> optionen();

// Reads the arguments (the program's name first). Decides everything that
// needs no screen: options, numbers, colours, the kinds of the files.
Aufruf aufrufLesen(const QStringList& argumente);

// The usage, in German.
QString hilfeText();

// The run without a window for an Aufruf of Art::Stapel. Needs a
// QGuiApplication; returns the exit status: 0 done, 1 an error in the data,
// the fit or a file (the message is on `fehler`), 2 a font that is not
// installed.
int stapelLauf(const Aufruf& aufruf, QTextStream& aus, QTextStream& fehler);

// Starts the offscreen platform, so that no X server is needed, and runs
// stapelLauf on standard output and standard error.
int stapelStarten(int argc, char** argv, const Aufruf& aufruf);
