#include "files/dateien.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string fehlerGrund(int n) {
    switch (n) {
    case ENOSPC:
        return "kein Speicherplatz mehr";
    case EACCES:
    case EPERM:
        return "keine Berechtigung";
    case EROFS:
        return "schreibgeschütztes Dateisystem";
    case ENOENT:
        return "Ordner nicht gefunden";
    case EISDIR:
        return "ist ein Ordner";
    case EDQUOT:
        return "Kontingent erschöpft";
    case EIO:
        return "Ein-/Ausgabefehler";
    case EFBIG:
        return "Datei zu groß";
    default:
        return "Fehler " + std::to_string(n);
    }
}

bool dateiLesen(const std::string& pfad, std::string& inhalt) {
    std::FILE* f = std::fopen(pfad.c_str(), "rb");
    if (!f) return false;
    inhalt.clear();
    struct stat info;
    if (fstat(fileno(f), &info) == 0 && S_ISREG(info.st_mode))
        inhalt.reserve(static_cast<size_t>(info.st_size));
    char puffer[65536];
    size_t n;
    while ((n = std::fread(puffer, 1, sizeof puffer, f)) > 0) inhalt.append(puffer, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

std::string ordnerVon(const std::string& pfad) {
    const size_t strich = pfad.rfind('/');
    return strich == std::string::npos ? std::string() : pfad.substr(0, strich + 1);
}

std::string nameVon(const std::string& pfad) {
    const size_t strich = pfad.rfind('/');
    return strich == std::string::npos ? pfad : pfad.substr(strich + 1);
}

TempDatei::TempDatei(const std::string& ziel) {
    std::string muster = ordnerVon(ziel) + "." + nameVon(ziel) + ".XXXXXX";
    const int fd = mkstemp(muster.data());
    if (fd < 0) throw DateiFehler{DateiFehler::Schritt::Erstellen, errno};
    m_pfad = muster;
    m_datei = fdopen(fd, "wb");
    if (!m_datei) {
        const int n = errno;
        ::close(fd);
        std::remove(m_pfad.c_str());
        throw DateiFehler{DateiFehler::Schritt::Erstellen, n};
    }
}

TempDatei::~TempDatei() {
    if (m_datei) std::fclose(m_datei);
    if (!m_ersetzt && !m_pfad.empty()) std::remove(m_pfad.c_str());
}

void TempDatei::schreibe(const void* daten, size_t laenge) {
    if (laenge && std::fwrite(daten, 1, laenge, m_datei) != laenge)
        throw DateiFehler{DateiFehler::Schritt::Schreiben, errno ? errno : EIO};
}

void TempDatei::abschliessen() {
    std::FILE* f = m_datei;
    m_datei = nullptr;
    errno = 0;
    const bool ok = std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    const int n = errno;
    if (std::fclose(f) != 0 || !ok)
        throw DateiFehler{DateiFehler::Schritt::Schreiben, n ? n : errno};
}

void TempDatei::ersetze(const std::string& ziel) {
    // mkstemp creates the file for its owner only; give it the usual rights.
    const mode_t maske = umask(0);
    umask(maske);
    chmod(m_pfad.c_str(), 0666 & ~maske);
    if (std::rename(m_pfad.c_str(), ziel.c_str()) != 0)
        throw DateiFehler{DateiFehler::Schritt::Ersetzen, errno};
    m_ersetzt = true;
}

void dateiErsetzen(const std::string& ziel, const std::string& inhalt) {
    TempDatei t(ziel);
    t.schreibe(inhalt.data(), inhalt.size());
    t.abschliessen();
    t.ersetze(ziel);
}
