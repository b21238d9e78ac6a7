// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/dateien/einstellungen.h"

#include "kern/basis/fehler.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/zitat.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Zeile {
    size_t anfang, ende; // the line without its end, [anfang, ende)
    size_t naechste;     // start of the next line
};

std::vector<Zeile> zeilen(std::string_view t) {
    std::vector<Zeile> z;
    size_t i = 0;
    while (i < t.size()) {
        size_t nl = t.find('\n', i);
        const size_t naechste = nl == std::string_view::npos ? t.size() : nl + 1;
        if (nl == std::string_view::npos) nl = t.size();
        size_t ende = nl;
        if (ende > i && t[ende - 1] == '\r') --ende;
        z.push_back({i, ende, naechste});
        i = naechste;
    }
    return z;
}

std::string_view getrimmt(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool gleich(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto klein = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (klein(a[i]) != klein(b[i])) return false;
    }
    return true;
}

// The section name of a header line, or nothing.
std::optional<std::string_view> abschnittVon(std::string_view zeile) {
    zeile = getrimmt(zeile);
    if (zeile.size() < 2 || zeile.front() != '[') return {};
    const size_t zu = zeile.find(']');
    if (zu == std::string_view::npos) return {};
    return getrimmt(zeile.substr(1, zu - 1));
}

// Where the key stands in the section: its line, and the line after which a
// new key goes (the section's last key line, or its header).
struct Fundstelle {
    bool abschnitt = false;
    std::optional<size_t> schluesselZeile;
    size_t einfuegenNach = 0;
};

Fundstelle suche(std::string_view t, const std::vector<Zeile>& z, std::string_view abschnitt,
                 std::string_view schluessel) {
    Fundstelle f;
    bool drin = false;
    for (size_t i = 0; i < z.size(); ++i) {
        const std::string_view zeile = t.substr(z[i].anfang, z[i].ende - z[i].anfang);
        if (const auto name = abschnittVon(zeile)) {
            drin = gleich(*name, abschnitt);
            if (drin && !f.abschnitt) {
                f.abschnitt = true;
                f.einfuegenNach = i;
            }
            continue;
        }
        if (!drin) continue;
        const size_t gleichZeichen = zeile.find('=');
        if (gleichZeichen == std::string_view::npos || getrimmt(zeile).front() == ';') continue;
        f.einfuegenNach = i;
        if (!f.schluesselZeile && gleich(getrimmt(zeile.substr(0, gleichZeichen)), schluessel))
            f.schluesselZeile = i;
    }
    return f;
}

} // namespace

std::optional<std::string> iniWert(std::string_view t, std::string_view abschnitt,
                                   std::string_view schluessel) {
    const auto z = zeilen(t);
    const Fundstelle f = suche(t, z, abschnitt, schluessel);
    if (!f.schluesselZeile) return {};
    const Zeile& zeile = z[*f.schluesselZeile];
    const std::string_view s = t.substr(zeile.anfang, zeile.ende - zeile.anfang);
    return std::string(getrimmt(s.substr(s.find('=') + 1)));
}

std::string iniMitWert(std::string_view t, std::string_view abschnitt, std::string_view schluessel,
                       std::string_view wert) {
    const auto z = zeilen(t);
    const Fundstelle f = suche(t, z, abschnitt, schluessel);
    const std::string zeilenEnde = t.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    const std::string neu = std::string(schluessel) + "=" + std::string(wert);
    std::string aus;
    if (f.schluesselZeile) {
        const Zeile& zeile = z[*f.schluesselZeile];
        aus.append(t.substr(0, zeile.anfang));
        aus.append(neu);
        aus.append(t.substr(zeile.ende));
    } else if (f.abschnitt) {
        const Zeile& nach = z[f.einfuegenNach];
        aus.append(t.substr(0, nach.naechste));
        if (t[nach.naechste - 1] != '\n') aus.append(zeilenEnde); // the last line had no end
        aus.append(neu + zeilenEnde);
        aus.append(t.substr(nach.naechste));
    } else {
        aus.append(t);
        if (!aus.empty() && aus.back() != '\n') aus.append(zeilenEnde);
        aus.append("[" + std::string(abschnitt) + "]" + zeilenEnde + neu + zeilenEnde);
    }
    return aus;
}

int einstellungenHolen(const std::string& pfad, std::string& inhalt) {
    inhalt.clear();
    std::uint64_t groesse = 0;
    const int fd = leseDateiOeffnen(pfad, groesse);
    if (fd < 0) return errno == ENOENT ? 0 : errno ? errno : EIO;
    struct Schliessen {
        int fd;
        ~Schliessen() { ::close(fd); }
    } schliessen{fd};
    if (groesse > einstellungenHoechstens) return keineDatei::zuGross;
    // Read up to one byte more than a settings file may hold, which shows a
    // file that grew since.
    const size_t grenze = static_cast<size_t>(einstellungenHoechstens) + 1;
    inhalt.resize(std::min(static_cast<size_t>(groesse) + 4096, grenze));
    size_t gelesen = 0;
    for (;;) {
        if (gelesen == inhalt.size()) {
            if (gelesen == grenze) break;
            inhalt.resize(std::min(2 * gelesen, grenze));
        }
        const ssize_t n = ::read(fd, inhalt.data() + gelesen, inhalt.size() - gelesen);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int fehler = errno;
            inhalt.clear();
            return fehler;
        }
        if (n == 0) break;
        gelesen += static_cast<size_t>(n);
    }
    inhalt.resize(gelesen);
    int grund = 0;
    if (gelesen > einstellungenHoechstens) grund = keineDatei::zuGross;
    // Text has no NUL: a file with one is data of another kind.
    else if (inhalt.find('\0') != std::string::npos)
        grund = keineDatei::keinText;
    if (grund) inhalt.clear();
    return grund;
}

std::string einstellungenLesen(const std::string& pfad) {
    std::string inhalt;
    einstellungenHolen(pfad, inhalt);
    return inhalt;
}

std::string einstellungenMangel(const std::string& pfad) {
    std::string inhalt;
    const int grund = einstellungenHolen(pfad, inhalt);
    if (grund != keineDatei::zuGross && grund != keineDatei::keinText) return {};
    std::uint64_t groesse = 0;
    struct stat info;
    if (stat(pfad.c_str(), &info) == 0) groesse = static_cast<std::uint64_t>(info.st_size);
    const std::string was = grund == keineDatei::zuGross
                                ? "ist mit " + groesseText(groesse) +
                                      " größer, als eine Einstellungsdatei sein kann (" +
                                      groesseText(einstellungenHoechstens) + ")"
                                : "enthält Nullbytes und ist damit keine Textdatei";
    return "Die Einstellungsdatei " + zitat(pfad, 200) + " " + was +
           ". Kurvalo liest und ändert sie nicht und beginnt mit den Vorgaben.";
}

std::optional<std::string> ordnerLesen(const std::string& pfad, std::string_view schluessel) {
    return iniWert(einstellungenLesen(pfad), ordnerSchluessel::abschnitt, schluessel);
}

namespace {

// The settings folder locked against other instances of the program while
// one of them reads, changes and replaces the file in it. A file system
// without locks leaves the folder unlocked. A lock another process keeps
// for longer than `einstellungsSperreWarten` ends the write with
// `keineDatei::gesperrt` (step Erstellen): the program must not hang on it.
class OrdnerSperre {
public:
    explicit OrdnerSperre(const std::string& ordner)
        : m_fd(open(ordner.empty() ? "." : ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (m_fd < 0) return;
        const auto bis = std::chrono::steady_clock::now() + einstellungsSperreWarten;
        for (int pause = 1;; pause = std::min(pause * 2, 50)) {
            if (flock(m_fd, LOCK_EX | LOCK_NB) == 0) return;
            if (errno != EWOULDBLOCK && errno != EINTR) return; // no locks here
            if (std::chrono::steady_clock::now() >= bis) {
                ::close(m_fd);
                throw SchrittFehler{SchrittFehler::Schritt::Erstellen, keineDatei::gesperrt};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        }
    }
    ~OrdnerSperre() {
        if (m_fd >= 0) ::close(m_fd);
    }
    OrdnerSperre(const OrdnerSperre&) = delete;
    OrdnerSperre& operator=(const OrdnerSperre&) = delete;

private:
    int m_fd;
};

const char* const schreibFehler = "nach tavek_conf.ini kann nicht geschrieben werden";

} // namespace

void ordnerSpeichern(const std::string& pfad, std::string_view schluessel,
                     const std::string& dateiname) {
    const std::string ordner = ordnerVon(dateiname);
    // A line break in the folder would end the INI line early.
    if (ordner.find_first_of("\r\n") != std::string::npos) return;
    einstellungSpeichern(pfad, ordnerSchluessel::abschnitt, schluessel, ordner);
}

void einstellungSpeichern(const std::string& pfad, std::string_view abschnitt,
                          std::string_view schluessel, std::string_view wert) {
    einstellungenAendern(pfad, [&](std::string_view inhalt) {
        return iniMitWert(inhalt, abschnitt, schluessel, wert);
    });
}

void einstellungenAendern(const std::string& pfad,
                          const std::function<std::string(std::string_view inhalt)>& aendern) {
    try {
        std::filesystem::create_directories(std::filesystem::path(pfad).parent_path());
        const OrdnerSperre sperre(ordnerVon(pfad));
        // Through a link, the lines would be added to another user's file.
        const std::string ende = linkEnde(pfad);
        struct stat info;
        if (ende != pfad && stat(ende.c_str(), &info) == 0 && info.st_uid != geteuid())
            throw SchrittFehler{SchrittFehler::Schritt::Erstellen, keineDatei::fremd};
        std::string inhalt;
        // A file that exists but cannot be read must not be replaced by one
        // key, nor one that is no settings file (a link to a data file).
        if (const int n = keinDateiGrund(pfad))
            throw SchrittFehler{SchrittFehler::Schritt::Erstellen, n};
        if (const int n = einstellungenHolen(pfad, inhalt))
            throw SchrittFehler{SchrittFehler::Schritt::Erstellen, n};
        dateiErsetzen(pfad, aendern(inhalt));
    } catch (const SchrittFehler& f) {
        // What is no file at all, or another user's, is said; the rest is the
        // usual sentence.
        const bool artFehler = f.fehlerNummer < 0 || f.fehlerNummer == EISDIR;
        throw Dateifehler(std::string(schreibFehler) +
                          (artFehler ? " (" + fehlerGrund(f.fehlerNummer) + ")" : ""));
    } catch (const std::filesystem::filesystem_error&) {
        throw Dateifehler(schreibFehler);
    }
}

namespace {

constexpr const char* fitAbschnitt = "regression";
constexpr Wahl<FitMethode> methoden[] = {
    {FitMethode::Logarithmen, "log", "auf Logarithmen"},
    {FitMethode::Direkt, "nichtlinear", "direkt in y (nichtlinear)"},
};

} // namespace

std::span<const Wahl<FitMethode>> methodenWahlen() {
    return methoden;
}

void fitWahlAusIni(std::string_view inhalt, FitMethode& methode, bool& skalieren) {
    if (const std::optional<std::string> m = iniWert(inhalt, fitAbschnitt, "methode"))
        methode = wahlNach(methodenWahlen(), *m).value_or(methode);
    const std::optional<std::string> s = iniWert(inhalt, fitAbschnitt, "skalieren");
    if (s == "0") skalieren = false;
    if (s == "1") skalieren = true;
}

std::string iniMitFitWahl(std::string_view inhalt, FitMethode methode, bool skalieren) {
    const std::string t =
        iniMitWert(inhalt, fitAbschnitt, "methode", wahlVon(methodenWahlen(), methode).name);
    return iniMitWert(t, fitAbschnitt, "skalieren", skalieren ? "1" : "0");
}
