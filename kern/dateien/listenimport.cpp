// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/dateien/listenimport.h"

#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"

#include <cmath>

std::string_view ListenLeser::zeile() {
    if (amEnde()) return {};
    size_t i = m_pos;
    while (i < m_bytes.size() && m_bytes[i] != '\r' && m_bytes[i] != '\n' && m_bytes[i] != 26) ++i;
    const std::string_view z = m_bytes.substr(m_pos, i - m_pos);
    if (i < m_bytes.size() && m_bytes[i] == '\r') {
        ++i;
        if (i < m_bytes.size() && m_bytes[i] == '\n') ++i;
    } else if (i < m_bytes.size() && m_bytes[i] == '\n') {
        ++i;
    }
    m_pos = i;
    return z;
}

std::string_view wertText(std::string_view zeile) {
    const size_t blank = zeile.rfind(' ');
    return blank == std::string_view::npos ? zeile : zeile.substr(blank + 1);
}

double listenWert(std::string_view t) {
    // Each number is rounded once, straight to the nearest double, as the
    // take-over reads the table: the same text gives the same value.
    try {
        return TextZahlDouble(t);
    } catch (const Datenfehler&) {
        // not a plain number: mantissa, "\EE" and exponent
    }
    const size_t ee = t.find("\\EE");
    const std::string_view mantisse =
        ee == std::string_view::npos ? std::string_view() : t.substr(0, ee);
    const long double m = TextZahl(mantisse);
    const std::string_view exponentText = t.substr(ee + 3, 3);
    const long double e = TextZahl(exponentText);
    // A whole exponent on a plain mantissa: read as one decimal number, so
    // that the value is the double nearest to it.
    if (e == std::trunc(e) && mantisse.find_first_of("Ee") == std::string_view::npos) {
        const std::string ganz =
            std::string(mantisse) + "E" + std::to_string(static_cast<long long>(e));
        try {
            return TextZahlDouble(ganz);
        } catch (const Datenfehler&) {
            // beyond the exponent range TextZahl reads: the product below decides
        }
    }
    return alsDouble(m * std::pow(10.0L, e));
}

void listenImport(std::string_view bytes, const std::function<void()>& abgelehnt,
                  const std::function<void(int, size_t, double)>& schreibe) {
    ListenLeser leser(bytes);
    bool suchen = true;
    while (!leser.amEnde() && suchen) {
        const std::string_view z = leser.zeile();
        if (z.find("Data Type:") == std::string_view::npos) continue;
        if (z.size() >= 12 && z.substr(10, 2) == "LT")
            suchen = false;
        else
            abgelehnt();
    }
    for (int spalte = 0; spalte < 2; ++spalte) {
        suchen = true;
        while (!leser.amEnde() && suchen) {
            if (leser.zeile() != "%Data Record") continue;
            for (size_t zeile = 1;; ++zeile) {
                const std::string_view w = leser.zeile();
                if (w == "%End") {
                    suchen = false;
                    break;
                }
                schreibe(spalte, zeile, listenWert(wertText(w)));
            }
        }
    }
}
