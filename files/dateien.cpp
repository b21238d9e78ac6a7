/*
 * Reads whole files, splits paths, puts system errors into words and replaces files by way of a
 * temporary one. A replacement keeps a fixed order: the TempDatei constructor creates the
 * temporary file beside the target, schreibe fills it, abschliessen brings it to disk, and ersetze
 * renames it over the target. Until that rename the old file keeps its content. A failing step
 * throws DateiFehler with the step and the errno value, from which a message can be made.
 */
#include "files/dateien.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The texts are fragments meant for parentheses after a message. ENOENT names the folder, because
// when a file is being created it is the folder that is missing.
std::string fehlerGrund(int n) {
    switch (n) {
    case ENOSPC:
        return "kein Speicherplatz mehr";
    case EDQUOT:
        return "Speicherkontingent erschöpft";
    case EACCES:
    case EPERM:
        return "keine Berechtigung";
    case EROFS:
        return "schreibgeschütztes Dateisystem";
    case ENOENT:
        return "Ordner nicht gefunden";
    case ENOTDIR:
        return "ein Teil des Pfads ist kein Ordner";
    case EISDIR:
        return "ist ein Ordner";
    case EIO:
        return "Ein-/Ausgabefehler";
    case EFBIG:
    case EOVERFLOW:
        return "Datei zu groß";
    case ENAMETOOLONG:
        return "Name zu lang";
    case EILSEQ:
        return "Zeichen im Namen für dieses Dateisystem ungültig";
    case EINVAL:
        return "vom Dateisystem abgelehnt";
    case ELOOP:
        return "zu viele symbolische Verknüpfungen";
    case EMLINK:
        return "zu viele Verknüpfungen";
    case EMFILE:
    case ENFILE:
        return "zu viele offene Dateien";
    case ENOMEM:
    case ENOBUFS:
        return "zu wenig Arbeitsspeicher";
    case EEXIST:
        return "Datei ist schon vorhanden";
    case EBUSY:
    case ETXTBSY:
        return "Datei wird gerade benutzt";
    case EXDEV:
        return "Ziel liegt auf einem anderen Dateisystem";
    case EINTR:
        return "Vorgang unterbrochen";
    case EAGAIN:
        return "vorübergehend nicht möglich";
    case ENOLCK:
    case EDEADLK:
        return "Datei ist gesperrt";
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
        return "Gerät oder Datenträger nicht verfügbar";
    case ESTALE:
    case ETIMEDOUT:
    case ENOTCONN:
    case ECONNRESET:
    case ECONNABORTED:
    case ECONNREFUSED:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTUNREACH:
    case EHOSTDOWN:
    case EPIPE:
        return "Verbindung zum Speicherort unterbrochen";
    case EUCLEAN:
        return "Dateisystem beschädigt";
    case EOPNOTSUPP:
    case ENOSYS:
        return "vom Dateisystem nicht unterstützt";
    case ECANCELED:
        return "Vorgang abgebrochen";
    case EBADF:
        return "Datei nicht geöffnet";
    default:
        return "unerwarteter Systemfehler Nr. " + std::to_string(n);
    }
}

// The reason is left out only if creating failed and the caller passed NichtBeimErstellen. A
// failed rename reads like a failed write.
Dateifehler dateiFehler(const std::string& pfad, const DateiFehler& f, Grund grund) {
    const bool erstellen = f.schritt == DateiFehler::Schritt::Erstellen;
    std::string text =
        "Datei " + pfad +
        (erstellen ? " kann nicht erstellt werden" : " kann nicht geschrieben werden");
    if (!(erstellen && grund == Grund::NichtBeimErstellen))
        text += " (" + fehlerGrund(f.fehlerNummer) + ")";
    return Dateifehler(text);
}

// If the file cannot be opened, `inhalt` stays untouched; after a read error it holds the part
// read so far, and the result is false.
bool dateiLesen(const std::string& pfad, std::string& inhalt) {
    std::FILE* f = std::fopen(pfad.c_str(), "rb");
    if (!f) return false;
    inhalt.clear();
    struct stat info;
    // The size only saves reallocations. The loop reads until nothing more comes, so a file that
    // grows meanwhile, or a pipe, is still read to its end.
    if (fstat(fileno(f), &info) == 0 && S_ISREG(info.st_mode))
        inhalt.reserve(static_cast<size_t>(info.st_size));
    char puffer[65536];
    size_t n;
    while ((n = std::fread(puffer, 1, sizeof puffer, f)) > 0) inhalt.append(puffer, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Keeps the slash, so that ordnerVon(p) + nameVon(p) gives p again: "a/b.csv" splits into "a/" and
// "b.csv", a bare name into "" and itself.
std::string ordnerVon(const std::string& pfad) {
    const size_t strich = pfad.rfind('/');
    return strich == std::string::npos ? std::string() : pfad.substr(0, strich + 1);
}

std::string nameVon(const std::string& pfad) {
    const size_t strich = pfad.rfind('/');
    return strich == std::string::npos ? pfad : pfad.substr(strich + 1);
}

namespace {

// `pfad` with its symbolic links followed to their end. Only the last part
// is followed: links among the folders are resolved by the system anyway.
std::string linkEnde(const std::string& pfad) {
    std::string p = pfad;
    for (int schritte = 0;; ++schritte) {
        struct stat s;
        // A name that does not exist ends the search too, so a dangling link yields the file it
        // points to, which can then be created.
        if (lstat(p.c_str(), &s) != 0 || !S_ISLNK(s.st_mode)) return p;
        // Forty links are followed and the next one is refused; two links pointing at each other
        // would otherwise loop forever.
        if (schritte == 40) throw DateiFehler{DateiFehler::Schritt::Erstellen, ELOOP};
        // Some file systems report size 0 for a link, hence PATH_MAX as a fallback.
        std::string ziel(static_cast<size_t>(s.st_size > 0 ? s.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = readlink(p.c_str(), ziel.data(), ziel.size());
        if (n < 0) throw DateiFehler{DateiFehler::Schritt::Erstellen, errno};
        ziel.resize(static_cast<size_t>(n));
        // A relative target counts from the link's own folder: "d/a" pointing to "b" becomes
        // "d/b".
        p = ziel.starts_with('/') ? ziel : ordnerVon(p) + ziel;
    }
}

// The mask can be read only by setting it, so it is put back at once. A mask of 022 gives 0644.
mode_t neueRechte() {
    const mode_t maske = umask(0);
    umask(maske);
    return 0666 & ~maske;
}

} // namespace

TempDatei::TempDatei(const std::string& ziel) : m_ziel(linkEnde(ziel)) {
    // The temporary name is short, so a name too long shows only at the
    // rename: refuse it before anything is written.
    const std::string ordner = ordnerVon(m_ziel);
    // pathconf returns -1 on an error or when there is no limit; NAME_MAX then applies.
    const long laengsterName = pathconf(ordner.empty() ? "." : ordner.c_str(), _PC_NAME_MAX);
    if (nameVon(m_ziel).size() > static_cast<size_t>(laengsterName > 0 ? laengsterName : NAME_MAX))
        throw DateiFehler{DateiFehler::Schritt::Erstellen, ENAMETOOLONG};
    struct stat alt;
    const bool vorhanden = stat(m_ziel.c_str(), &alt) == 0 && S_ISREG(alt.st_mode);
    // A file marked read-only keeps its content, also for an administrator.
    if (vorhanden &&
        ((alt.st_mode & 0222) == 0 || faccessat(AT_FDCWD, m_ziel.c_str(), W_OK, AT_EACCESS) != 0))
        throw DateiFehler{DateiFehler::Schritt::Erstellen, EACCES};
    // A short name of its own, so that it fits wherever the target's name fits.
    std::string muster = ordner + ".kvXXXXXX";
    // mkstemp writes the chosen name into `muster`. The file lies in the target's folder because
    // rename works only within one file system.
    const int fd = mkstemp(muster.data());
    if (fd < 0) throw DateiFehler{DateiFehler::Schritt::Erstellen, errno};
    m_pfad = muster;
    // The new file gets the owner and mode of the one it replaces (where the
    // system lets a user give a file away); a new name gets the usual rights,
    // as mkstemp creates the file for its owner only.
    if (vorhanden && (alt.st_uid != geteuid() || alt.st_gid != getegid())) {
        [[maybe_unused]] const int uebergeben = fchown(fd, alt.st_uid, alt.st_gid);
    }
    // Comes after fchown, which may clear the set-user-ID and set-group-ID bits.
    fchmod(fd, vorhanden ? (alt.st_mode & 07777) : neueRechte());
    m_datei = fdopen(fd, "wb");
    if (!m_datei) {
        // The destructor does not run when a constructor throws, so the file is closed and removed
        // here. errno is saved first, as both calls may change it.
        const int n = errno;
        ::close(fd);
        std::remove(m_pfad.c_str());
        throw DateiFehler{DateiFehler::Schritt::Erstellen, n};
    }
}

// Cleans up wherever the sequence stopped: an open stream is closed, and a file not yet renamed is
// removed.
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
    // Cleared before anything can fail, so the destructor does not close the stream a second time.
    m_datei = nullptr;
    errno = 0;
    // fflush hands the buffered bytes to the system, and fsync waits until they are on disk.
    // Without this, a crash after the rename could leave the target empty or cut short.
    const bool ok = std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    const int n = errno;
    // fclose stands first so that it runs even after a failed flush. The earlier error number wins
    // over that of fclose.
    if (std::fclose(f) != 0 || !ok)
        throw DateiFehler{DateiFehler::Schritt::Schreiben, n ? n : errno};
}

void TempDatei::ersetze() {
    // The rename swaps the file in one step, so other programs find either the old content or the
    // new. If it fails, m_ersetzt stays false and the destructor removes the temporary file.
    if (std::rename(m_pfad.c_str(), m_ziel.c_str()) != 0)
        throw DateiFehler{DateiFehler::Schritt::Ersetzen, errno};
    m_ersetzt = true;
}

void dateiErsetzen(const std::string& ziel, const std::string& inhalt) {
    TempDatei t(ziel);
    t.schreibe(inhalt.data(), inhalt.size());
    t.abschliessen();
    t.ersetze();
}
