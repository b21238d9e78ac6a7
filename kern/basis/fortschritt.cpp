// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/basis/fortschritt.h"

#include <utility>

namespace {

// The display of the step running on this thread, if any.
thread_local Fortschrittsanzeige* aktuelle = nullptr;

} // namespace

Fortschrittsanzeige::Fortschrittsanzeige(std::function<void(double)> melden,
                                         std::function<void(bool)> warten)
    : m_melden(std::move(melden)), m_warten(std::move(warten)),
      m_vorher(std::exchange(aktuelle, this)) {}

Fortschrittsanzeige::~Fortschrittsanzeige() {
    aktuelle = m_vorher;
}

Fortschrittsabschnitt::Fortschrittsabschnitt(double von, double bis) {
    Fortschrittsanzeige* a = aktuelle;
    m_von = a ? a->m_von : 0;
    m_breite = a ? a->m_breite : 1;
    if (a) {
        a->m_von = m_von + m_breite * von;
        a->m_breite = m_breite * (bis - von);
    }
}

Fortschrittsabschnitt::~Fortschrittsabschnitt() {
    if (Fortschrittsanzeige* a = aktuelle) {
        a->m_von = m_von;
        a->m_breite = m_breite;
    }
}

void fortschritt(double anteil) {
    if (Fortschrittsanzeige* a = aktuelle; a && a->m_melden)
        a->m_melden(a->m_von + a->m_breite * anteil);
}

Fortschrittspause::Fortschrittspause() : m_innerste(aktuelle) {
    for (Fortschrittsanzeige* a = m_innerste; a; a = a->m_vorher)
        if (a->m_pausen++ == 0 && a->m_warten) a->m_warten(true);
}

Fortschrittspause::~Fortschrittspause() {
    for (Fortschrittsanzeige* a = m_innerste; a; a = a->m_vorher)
        if (--a->m_pausen == 0 && a->m_warten) a->m_warten(false);
}
