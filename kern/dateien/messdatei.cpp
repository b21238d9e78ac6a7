// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/dateien/messdatei.h"

#include "kern/basis/fehler.h"
#include "kern/dateien/dateien.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const char* const keineSicherung = "Sicherungsdatei kann nicht angelegt werden.";
const char* const lesefehler = "Fehler bei Bereichsprüfung";

void legeAb(char* ziel, double wert) {
    const auto bits = std::bit_cast<std::uint64_t>(wert);
    for (int i = 0; i < 8; ++i) ziel[i] = static_cast<char>(bits >> (8 * i));
}

double holeAb(const char* quelle) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= std::uint64_t(static_cast<unsigned char>(quelle[i])) << (8 * i);
    return std::bit_cast<double>(bits);
}

bool istDatei(const std::string& pfad) {
    struct stat s;
    return stat(pfad.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// A name a rename can take: free, a regular file or a link.
bool ersetzbar(const std::string& pfad) {
    struct stat s;
    return lstat(pfad.c_str(), &s) != 0 ? errno == ENOENT
                                        : S_ISREG(s.st_mode) || S_ISLNK(s.st_mode);
}

bool dieselbeDatei(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace

std::string messdateiBytes(const TMessWerte& m) {
    const size_t n = m.X.size();
    std::string b(16 * n, '\0');
    for (size_t i = 0; i < n; ++i) {
        legeAb(&b[16 * i], m.X[i]);
        legeAb(&b[16 * i + 8], i < m.Y.size() ? m.Y[i] : 0.0);
    }
    return b;
}

std::string sicherungsName(const std::string& name) {
    const size_t punkt = name.rfind('.');
    return (punkt == std::string::npos ? name : name.substr(0, punkt)) + ".BAK";
}

void messdateiSpeichern(const std::string& pfad, const TMessWerte& m) {
    const std::string bytes = messdateiBytes(m);
    try {
        TempDatei neu(pfad);
        neu.schreibe(bytes.data(), bytes.size());
        neu.abschliessen();
        // A link is followed: its target is the file kept as backup and replaced.
        const std::string& ziel = neu.ziel();
        const std::string sicherung = ordnerVon(ziel) + sicherungsName(nameVon(ziel));
        // The old content gets a second name first, so that the target is
        // there at every moment; that name becomes the backup's after the
        // target was replaced. A file named like its own backup ("x.BAK", or
        // another name of the same file) would lose its backup that way.
        std::optional<Vorhalt> alt;
        if (istDatei(ziel)) {
            if (sicherung == ziel || dieselbeDatei(ziel, sicherung) || !ersetzbar(sicherung))
                throw Dateifehler(keineSicherung);
            try {
                alt.emplace(ziel);
            } catch (const SchrittFehler&) {
                throw Dateifehler(keineSicherung);
            }
            if (speicherProbe.schritt) speicherProbe.schritt("gesichert");
        }
        neu.ersetze();
        try {
            if (alt) alt->umbenennen(sicherung);
        } catch (const SchrittFehler&) {
            throw Dateifehler(keineSicherung);
        }
    } catch (const SchrittFehler& f) {
        throw dateifehlerAus(pfad, f);
    }
}

MessdateiLeser::MessdateiLeser(std::uint64_t bytes) {
    m_inhalt.x.reserve(static_cast<size_t>(bytes / 16));
    m_inhalt.y.reserve(static_cast<size_t>(bytes / 16));
}

void MessdateiLeser::lies(std::string_view block) {
    if (block.empty()) return;
    if (m_satzLaenge > 0) {
        const size_t dazu = std::min(16 - m_satzLaenge, block.size());
        std::memcpy(m_satz + m_satzLaenge, block.data(), dazu);
        m_satzLaenge += dazu;
        block.remove_prefix(dazu);
        if (m_satzLaenge < 16) return;
        m_inhalt.x.anhaengen(holeAb(m_satz));
        m_inhalt.y.anhaengen(holeAb(m_satz + 8));
        m_satzLaenge = 0;
    }
    for (; block.size() >= 16; block.remove_prefix(16)) {
        m_inhalt.x.anhaengen(holeAb(block.data()));
        m_inhalt.y.anhaengen(holeAb(block.data() + 8));
    }
    std::memcpy(m_satz, block.data(), block.size());
    m_satzLaenge = block.size();
}

MessdateiInhalt MessdateiLeser::ende() {
    m_inhalt.restBytes = m_satzLaenge;
    return std::move(m_inhalt);
}

MessdateiInhalt
messdateiLesen(const std::string& pfad,
               const std::function<void(std::uint64_t, std::uint64_t)>& fortschritt) {
    // Opened only when it is a regular file: a FIFO would block, a device never end.
    std::uint64_t groesse = 0;
    const int fd = leseDateiOeffnen(pfad, groesse);
    if (fd < 0) throw Dateifehler(lesefehler);
    struct Schliessen {
        int fd;
        ~Schliessen() { ::close(fd); }
    } schliessen{fd};
    speicherPruefen(pfad, groesse);
    std::optional<MessdateiLeser> leser;
    try {
        leser.emplace(groesse);
    } catch (const std::bad_alloc&) {
        speicherFehlt(pfad, groesse);
    }
    // A file that grows meanwhile is read up to its size when it was opened.
    std::vector<char> puffer(size_t(1) << 20);
    for (std::uint64_t offen = groesse; offen > 0;) {
        const ssize_t n = ::read(fd, puffer.data(), std::min<std::uint64_t>(puffer.size(), offen));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw Dateifehler(lesefehler);
        if (n == 0) break;
        leser->lies(std::string_view(puffer.data(), static_cast<size_t>(n)));
        offen -= static_cast<std::uint64_t>(n);
        if (fortschritt) fortschritt(groesse - offen, groesse);
    }
    return leser->ende();
}
