#pragma once
// The texts of the value table: column 0 holds x, column 1 y, row 0 is the
// header row. Any row index can be written; a row never written reads empty.
// A cell keeps a text of up to 15 characters in itself, a longer one in a
// shared character store, so a table of a million pairs needs no allocation
// per cell and 16 bytes a cell.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class TabellenTexte {
public:
    std::string_view text(int spalte, size_t zeile) const {
        const auto& s = m_spalten[spalte];
        if (zeile >= s.size()) return {};
        const Zelle& z = s[zeile];
        if (z.laenge != lang) return {z.zeichen, z.laenge};
        return {m_lager.data() + z.lagerOrt(), z.lagerLaenge()};
    }
    void setzeText(int spalte, size_t zeile, std::string_view text);
    // The highest row that holds a non-empty text in either column, 0 if none.
    size_t letzteZeile() const {
        const size_t n = std::max(m_spalten[0].size(), m_spalten[1].size());
        return n ? n - 1 : 0;
    }
    // Every row below `zeile` moves up by one; `zeile` takes the texts of the next row.
    void zeileEntfernen(size_t zeile);
    // Room for rows up to `zeile` in both columns, for bulk writes.
    void reserviere(size_t zeile);

private:
    static constexpr unsigned char lang = 255;
    struct Zelle {
        char zeichen[15];
        unsigned char laenge; // 0..15, or `lang`: place and length in m_lager
        size_t lagerOrt() const {
            size_t o;
            std::memcpy(&o, zeichen, sizeof o);
            return o;
        }
        size_t lagerLaenge() const {
            unsigned l;
            std::memcpy(&l, zeichen + sizeof(size_t), sizeof l);
            return l;
        }
        void lagern(size_t ort, unsigned l) {
            std::memcpy(zeichen, &ort, sizeof ort);
            std::memcpy(zeichen + sizeof ort, &l, sizeof l);
            laenge = lang;
        }
    };
    void freigeben(const Zelle& z);
    void kuerzen(std::vector<Zelle>& s);
    void aufraeumen();

    // Each column is as long as its last non-empty row + 1.
    std::vector<Zelle> m_spalten[2];
    std::string m_lager;    // texts of more than 15 characters, one after another
    size_t m_ungenutzt = 0; // characters in m_lager no cell refers to any more
};
