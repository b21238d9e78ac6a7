// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How far a pass over millions of pairs is, for a window that shows it and
// offers to stop it. Whoever waits for a step (a take-over, a fit, a plot)
// sets a Fortschrittsanzeige on its thread for the length of the step; the
// passes call fortschritt() between blocks of pairs on that thread, and calls
// on other threads go nowhere. The handler may throw to stop the step: the
// steps change nothing before their passes are done, so a stop leaves
// everything as it was.

#include <cstddef>
#include <functional>

class Fortschrittsanzeige {
public:
    // `melden` gets the share of the step done, from 0 to 1; `warten` is told
    // when the step begins (true) and ends (false) to wait for the user.
    explicit Fortschrittsanzeige(std::function<void(double)> melden,
                                 std::function<void(bool)> warten = {});
    ~Fortschrittsanzeige();
    Fortschrittsanzeige(const Fortschrittsanzeige&) = delete;
    Fortschrittsanzeige& operator=(const Fortschrittsanzeige&) = delete;

private:
    friend void fortschritt(double anteil);
    friend class Fortschrittsabschnitt;
    friend class Fortschrittspause;
    std::function<void(double)> m_melden;
    std::function<void(bool)> m_warten;
    Fortschrittsanzeige* m_vorher;
    double m_von = 0, m_breite = 1; // the part of the step the current pass covers
    int m_pausen = 0;               // pauses alive, nested ones counted
};

// While it lives, the steps running on this thread wait for the user (a
// message, a question, a dialog): every display of their progress is told,
// once however deeply pauses nest, so that it covers nothing the user is to
// answer.
class Fortschrittspause {
public:
    Fortschrittspause();
    ~Fortschrittspause();
    Fortschrittspause(const Fortschrittspause&) = delete;
    Fortschrittspause& operator=(const Fortschrittspause&) = delete;

private:
    Fortschrittsanzeige* m_innerste;
};

// A step made of several passes: while it lives, the pass it encloses
// reports into [von, bis) of the step.
class Fortschrittsabschnitt {
public:
    Fortschrittsabschnitt(double von, double bis);
    ~Fortschrittsabschnitt();
    Fortschrittsabschnitt(const Fortschrittsabschnitt&) = delete;
    Fortschrittsabschnitt& operator=(const Fortschrittsabschnitt&) = delete;

private:
    double m_von, m_breite;
};

// The current pass is `anteil` (0..1) done.
void fortschritt(double anteil);

// Pairs between two reports of a pass: a hundred reports for 10^8 pairs.
constexpr std::size_t fortschrittsBlock = std::size_t(1) << 20;

// A report where `erledigt` of the `gesamt` pairs of a pass closes a block.
inline void blockMelden(std::size_t erledigt, std::size_t gesamt) {
    if ((erledigt & (fortschrittsBlock - 1)) == 0) fortschritt(double(erledigt) / double(gesamt));
}

// f(i) for i from `von` to `bis` - 1 in order, with a report after each block.
template <class F> void inBloecken(std::size_t von, std::size_t bis, F&& f) {
    for (std::size_t anfang = von; anfang < bis;) {
        const std::size_t ende =
            bis - anfang > fortschrittsBlock ? anfang + fortschrittsBlock : bis;
        for (std::size_t i = anfang; i < ende; ++i) f(i);
        anfang = ende;
        if (anfang < bis) fortschritt(double(anfang - von) / double(bis - von));
    }
}
