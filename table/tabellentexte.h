#pragma once
// The texts of the value table: column 0 holds x, column 1 y, row 0 is the
// header row. Any row index can be written; a row never written reads empty.

#include <algorithm>
#include <string>
#include <vector>

class TabellenTexte {
public:
    const std::string& text(int spalte, size_t zeile) const {
        const auto& s = m_spalten[spalte];
        return zeile < s.size() ? s[zeile] : leer();
    }
    void setzeText(int spalte, size_t zeile, std::string text);
    // The highest row that holds a non-empty text in either column, 0 if none.
    size_t letzteZeile() const {
        return std::max(m_spalten[0].size(), m_spalten[1].size()) - (anzahl() ? 1 : 0);
    }
    // Every row below `zeile` moves up by one; `zeile` takes the texts of the next row.
    void zeileEntfernen(size_t zeile);
    // Room for rows up to `zeile` in both columns, for bulk writes.
    void reserviere(size_t zeile);

private:
    size_t anzahl() const { return m_spalten[0].size() + m_spalten[1].size(); }
    static const std::string& leer() {
        static const std::string s;
        return s;
    }
    // Each column is as long as its last non-empty row + 1.
    std::vector<std::string> m_spalten[2];
};
