#include "table/tabellentexte.h"

void TabellenTexte::setzeText(int spalte, size_t zeile, std::string text) {
    auto& s = m_spalten[spalte];
    if (text.empty()) {
        if (zeile >= s.size()) return;
        s[zeile].clear();
        while (!s.empty() && s.back().empty()) s.pop_back();
        return;
    }
    if (zeile >= s.size()) s.resize(zeile + 1);
    s[zeile] = std::move(text);
}

void TabellenTexte::zeileEntfernen(size_t zeile) {
    for (auto& s : m_spalten) {
        if (zeile >= s.size()) continue;
        s.erase(s.begin() + static_cast<std::ptrdiff_t>(zeile));
        while (!s.empty() && s.back().empty()) s.pop_back();
    }
}

void TabellenTexte::reserviere(size_t zeile) {
    m_spalten[0].reserve(zeile + 1);
    m_spalten[1].reserve(zeile + 1);
}
