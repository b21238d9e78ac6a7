/*
 * Stores and removes the table's texts and reclaims the space of long ones. A replaced or deleted
 * long text stays in the shared store and is just counted as unused; after a change, that count
 * decides whether the texts still in use are copied together. Columns are cut back after an
 * emptied cell or a deleted row, which keeps their length usable as the last filled row.
 */
#include "table/tabellentexte.h"

void TabellenTexte::freigeben(const Zelle& z) {
    if (z.laenge == lang) m_ungenutzt += z.lagerLaenge();
}

// Copies the texts still in use into a fresh store once most of it is unused.
void TabellenTexte::aufraeumen() {
    // Both limits must be reached: with 10000 characters stored, 4096 unused ones do not suffice,
    // 5000 do.
    if (m_ungenutzt < 4096 || m_ungenutzt < m_lager.size() / 2) return;
    std::string neu;
    neu.reserve(m_lager.size() - m_ungenutzt);
    for (auto& s : m_spalten) {
        for (Zelle& z : s) {
            if (z.laenge != lang) continue;
            const size_t ort = neu.size();
            // Must read the old place before lagern overwrites it.
            neu.append(m_lager, z.lagerOrt(), z.lagerLaenge());
            z.lagern(ort, static_cast<unsigned>(z.lagerLaenge()));
        }
    }
    m_lager = std::move(neu);
    m_ungenutzt = 0;
}

void TabellenTexte::kuerzen(std::vector<Zelle>& s) {
    while (!s.empty() && s.back().laenge == 0) s.pop_back();
}

void TabellenTexte::setzeText(int spalte, size_t zeile, std::string_view text) {
    auto& s = m_spalten[spalte];
    if (text.empty() && zeile >= s.size()) return;
    if (zeile == s.size())
        s.push_back(Zelle{{}, 0}); // rows written in order
    else if (zeile > s.size())
        s.resize(zeile + 1, Zelle{{}, 0});
    Zelle& z = s[zeile];
    // The old text has to be counted before its place is overwritten.
    freigeben(z);
    if (text.size() < sizeof z.zeichen + 1) {
        std::memcpy(z.zeichen, text.data(), text.size());
        z.laenge = static_cast<unsigned char>(text.size());
    } else {
        z.lagern(m_lager.size(), static_cast<unsigned>(text.size()));
        m_lager.append(text);
    }
    if (text.empty()) kuerzen(s);
    aufraeumen();
}

void TabellenTexte::zeileEntfernen(size_t zeile) {
    for (auto& s : m_spalten) {
        if (zeile >= s.size()) continue;
        freigeben(s[zeile]);
        s.erase(s.begin() + static_cast<std::ptrdiff_t>(zeile));
        kuerzen(s);
    }
    aufraeumen();
}

void TabellenTexte::reserviere(size_t zeile) {
    m_spalten[0].reserve(zeile + 1);
    m_spalten[1].reserve(zeile + 1);
}
