// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/dateien/dateien.h"

#include "kern/basis/fehler.h"
#include "kern/dateien/zitat.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <string_view>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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
    case keineDatei::geraet:
        return "ist ein Gerät, keine Datei";
    case keineDatei::fifo:
        return "ist eine Pipe (FIFO), keine Datei";
    case keineDatei::socket:
        return "ist ein Socket, keine Datei";
    case keineDatei::fremd:
        return "Verknüpfung auf die Datei eines anderen Benutzers";
    case keineDatei::fremderLink:
        return "Verknüpfung eines anderen Benutzers in einem für alle beschreibbaren Ordner";
    case keineDatei::zuGross:
        return "größer, als eine Einstellungsdatei sein kann";
    case keineDatei::keinText:
        return "enthält Nullbytes, ist also keine Einstellungsdatei";
    case keineDatei::gesperrt:
        return "der Ordner bleibt von einem anderen Programm gesperrt";
    default:
        return "unerwarteter Systemfehler Nr. " + std::to_string(n);
    }
}

Dateifehler dateifehlerAus(const std::string& pfad, const SchrittFehler& f, Grund grund) {
    const bool erstellen = f.schritt == SchrittFehler::Schritt::Erstellen;
    std::string text =
        "Datei " + pfad +
        (erstellen ? " kann nicht erstellt werden" : " kann nicht geschrieben werden");
    if (!(erstellen && grund == Grund::NichtBeimErstellen) || f.fehlerNummer < 0)
        text += " (" + fehlerGrund(f.fehlerNummer) + ")";
    return Dateifehler(text);
}

std::string ordnerVon(const std::string& pfad) {
    const size_t strich = pfad.rfind('/');
    return strich == std::string::npos ? std::string() : pfad.substr(0, strich + 1);
}

std::string nameVon(const std::string& pfad) {
    const size_t strich = pfad.rfind('/');
    return strich == std::string::npos ? pfad : pfad.substr(strich + 1);
}

namespace {

// Why a file of this type is neither read nor replaced; 0 for a regular file.
int artFehler(mode_t art) {
    if (S_ISREG(art)) return 0;
    if (S_ISDIR(art)) return EISDIR;
    if (S_ISFIFO(art)) return keineDatei::fifo;
    if (S_ISSOCK(art)) return keineDatei::socket;
    return keineDatei::geraet;
}

// What a file that grows while it is read may add to its size.
constexpr std::uint64_t zugabe = 1 << 20;

void schritt(const char* name) {
    if (speicherProbe.schritt) speicherProbe.schritt(name);
}

} // namespace

void speicherFehlt(const std::string& pfad, std::uint64_t bytes) {
    throw Dateifehler("Nicht genug Arbeitsspeicher, um die Datei " + zitat(pfad, 200) + " (" +
                      groesseText(bytes) + ") zu lesen");
}

void speicherPruefen(const std::string& pfad, std::uint64_t bytes) {
    // The memory of the machine and the limits of this process; what the
    // others use is left to the allocation to find out.
    std::uint64_t platz = static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES)) *
                          static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    for (const int art : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit grenze;
        if (getrlimit(art, &grenze) == 0 && grenze.rlim_cur != RLIM_INFINITY &&
            grenze.rlim_cur < platz)
            platz = grenze.rlim_cur;
    }
    if (bytes > platz) speicherFehlt(pfad, bytes);
}

int keinDateiGrund(const std::string& pfad) {
    struct stat info;
    return stat(pfad.c_str(), &info) == 0 ? artFehler(info.st_mode) : 0;
}

bool gibtEsNicht(const std::string& pfad) {
    struct stat info;
    return stat(pfad.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

int leseDateiOeffnen(const std::string& pfad, std::uint64_t& groesse) {
    struct stat info;
    if (stat(pfad.c_str(), &info) != 0) return -1;
    if (const int n = artFehler(info.st_mode)) {
        errno = n > 0 ? n : ENODEV;
        return -1;
    }
    // The name may have been given to a FIFO since: it must not block.
    const int fd = open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (fstat(fd, &info) != 0 || artFehler(info.st_mode)) {
        ::close(fd);
        errno = ENODEV;
        return -1;
    }
    groesse = static_cast<std::uint64_t>(info.st_size);
    return fd;
}

bool dateiLesen(const std::string& pfad, std::string& inhalt) {
    std::uint64_t groesse = 0;
    const int fd = leseDateiOeffnen(pfad, groesse);
    if (fd < 0) return false;
    struct Schliessen {
        int fd;
        ~Schliessen() { ::close(fd); }
    } schliessen{fd};
    speicherPruefen(pfad, groesse);
    const std::uint64_t hoechstens = groesse + zugabe;
    inhalt.clear();
    try {
        inhalt.resize(static_cast<size_t>(groesse));
        size_t gelesen = 0;
        for (;;) {
            if (gelesen == inhalt.size()) {
                if (gelesen >= hoechstens) {
                    // Still growing: what was read would be a cut-off part of it.
                    errno = EFBIG;
                    inhalt.clear();
                    return false;
                }
                inhalt.resize(
                    static_cast<size_t>(std::min<std::uint64_t>(gelesen + 65536, hoechstens)));
            }
            const ssize_t n = ::read(fd, inhalt.data() + gelesen, inhalt.size() - gelesen);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                inhalt.clear();
                return false;
            }
            if (n == 0) break;
            gelesen += static_cast<size_t>(n);
        }
        inhalt.resize(gelesen);
    } catch (const std::bad_alloc&) {
        inhalt = std::string();
        speicherFehlt(pfad, groesse);
    } catch (const std::length_error&) {
        inhalt = std::string();
        speicherFehlt(pfad, groesse);
    }
    return true;
}

bool linkFolgen(const std::string& link, uid_t besitzer) {
    if (besitzer == geteuid()) return true;
    const std::string ordner = ordnerVon(link);
    struct stat o;
    if (stat(ordner.empty() ? "." : ordner.c_str(), &o) != 0) return true;
    const bool fuerAlle = (o.st_mode & S_ISVTX) && (o.st_mode & S_IWOTH);
    return !fuerAlle || besitzer == o.st_uid;
}

std::string linkEnde(const std::string& pfad) {
    // Only the last part is followed: links among the folders are resolved
    // by the system anyway.
    std::string p = pfad;
    for (int schritte = 0;; ++schritte) {
        struct stat s;
        if (lstat(p.c_str(), &s) != 0 || !S_ISLNK(s.st_mode)) return p;
        if (schritte == 40) throw SchrittFehler{SchrittFehler::Schritt::Erstellen, ELOOP};
        if (!linkFolgen(p, s.st_uid))
            throw SchrittFehler{SchrittFehler::Schritt::Erstellen, keineDatei::fremderLink};
        std::string ziel(static_cast<size_t>(s.st_size > 0 ? s.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = readlink(p.c_str(), ziel.data(), ziel.size());
        if (n < 0) throw SchrittFehler{SchrittFehler::Schritt::Erstellen, errno};
        ziel.resize(static_cast<size_t>(n));
        p = ziel.starts_with('/') ? ziel : ordnerVon(p) + ziel;
    }
}

namespace {

mode_t neueRechte() {
    const mode_t maske = umask(0);
    umask(maske);
    return 0666 & ~maske;
}

// Hidden temporary names carry the program's name and the number of the
// file (its inode) they name: ".kurvalo-<inode in hex>-" and six letters or
// digits. A name that names its own file is made by no other program, so
// only such files are taken for left-overs of killed saves. A new file that
// has no number in its name yet is named ".kurvalo-neu-" and six letters or
// digits; it is empty until it gets its numbered name.
constexpr std::string_view tempAnfang = ".kurvalo-";
constexpr std::string_view neuAnfang = ".kurvalo-neu-";
constexpr size_t tempZeichen = 6;

std::string zufallsZeichen() {
    static const char zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Drawn anew each time: processes forked from one program draw alike
    // from a generator they share.
    unsigned char zufall[tempZeichen] = {};
    [[maybe_unused]] const ssize_t n = getrandom(zufall, sizeof zufall, 0);
    std::string z;
    for (const unsigned char c : zufall) z += zeichen[c % (sizeof zeichen - 1)];
    return z;
}

// The hidden name in `ordner` for the file numbered `inode`.
std::string tempName(const std::string& ordner, ino_t inode) {
    char nummer[24];
    std::snprintf(nummer, sizeof nummer, "%llx-", static_cast<unsigned long long>(inode));
    return ordner + std::string(tempAnfang) + nummer + zufallsZeichen();
}

bool zufallsTeil(std::string_view s) {
    return s.size() == tempZeichen && std::all_of(s.begin(), s.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c));
           });
}

// What a hidden name says of its file: the inode it must have, or that it
// must be empty (`leer`). False for a name the program does not give.
bool tempNameLesen(std::string_view name, ino_t& inode, bool& leer) {
    if (name.starts_with(neuAnfang)) {
        leer = true;
        return zufallsTeil(name.substr(neuAnfang.size()));
    }
    if (!name.starts_with(tempAnfang)) return false;
    name.remove_prefix(tempAnfang.size());
    const size_t strich = name.find('-');
    if (strich == 0 || strich > 16 || strich == std::string_view::npos ||
        !zufallsTeil(name.substr(strich + 1)))
        return false;
    unsigned long long nummer = 0;
    for (const char c : name.substr(0, strich)) {
        const int ziffer = c >= '0' && c <= '9'   ? c - '0'
                           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                  : -1;
        if (ziffer < 0) return false;
        nummer = nummer * 16 + static_cast<unsigned>(ziffer);
    }
    inode = static_cast<ino_t>(nummer);
    leer = false;
    return true;
}

// A file in use by a save holds a shared lock for as long as it has a
// hidden name; one nobody holds was left by a save that was killed.
bool sperren(int fd) {
    return flock(fd, LOCK_SH | LOCK_NB) == 0;
}

// Removes what killed saves left in `ordner`: files under a hidden name that
// names them (their inode, or empty for a new one), that nobody holds.
// Whatever else is there stays, whatever its name.
void altlastenEntfernen(const std::string& ordner) {
    DIR* d = opendir(ordner.empty() ? "." : ordner.c_str());
    if (!d) return;
    while (const dirent* e = readdir(d)) {
        ino_t inode = 0;
        bool leer = false;
        if (!tempNameLesen(e->d_name, inode, leer)) continue;
        const std::string p = ordner + e->d_name;
        const int fd = open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat offen, jetzt;
        const bool eigene = fstat(fd, &offen) == 0 && S_ISREG(offen.st_mode) &&
                            (leer ? offen.st_size == 0 : offen.st_ino == inode);
        if (eigene && flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(p.c_str(), &jetzt) == 0 &&
            jetzt.st_dev == offen.st_dev && jetzt.st_ino == offen.st_ino)
            ::unlink(p.c_str());
        ::close(fd);
    }
    closedir(d);
}

// Renames `von` to `nach` unless `nach` exists; 0 or the error number.
int umbenennenOhneErsetzen(const std::string& von, const std::string& nach) {
    if (renameat2(AT_FDCWD, von.c_str(), AT_FDCWD, nach.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // No such rename here: the random part keeps the name free.
    struct stat s;
    if (lstat(nach.c_str(), &s) == 0) return EEXIST;
    return std::rename(von.c_str(), nach.c_str()) == 0 ? 0 : errno;
}

// A new, locked file under a hidden name in `ordner`, named for its inode.
int benannteDatei(const std::string& ordner, std::string& pfad) {
    for (;;) {
        std::string neu = ordner + std::string(neuAnfang) + std::string(tempZeichen, 'X');
        const int fd = mkostemp(neu.data(), O_CLOEXEC);
        if (fd < 0) throw SchrittFehler{SchrittFehler::Schritt::Erstellen, errno};
        // Another save may have taken it for a left-over between the two steps.
        struct stat s;
        if (!sperren(fd) || fstat(fd, &s) != 0 || s.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        int n = EEXIST;
        for (int versuch = 0; n == EEXIST && versuch < 100; ++versuch) {
            pfad = tempName(ordner, s.st_ino);
            n = umbenennenOhneErsetzen(neu, pfad);
        }
        if (n == 0) return fd;
        ::unlink(neu.c_str());
        ::close(fd);
        throw SchrittFehler{SchrittFehler::Schritt::Erstellen, n};
    }
}

// Gives the open file `fd` the name `name` (which must not exist).
int verknuepfen(int fd, const std::string& name) {
    const std::string offen = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, offen.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                           : errno;
}

// The errors of a file system that has no hard links (or no /proc to
// reach an open file by).
bool ohneLinks(int n) {
    return n == EPERM || n == EMLINK || n == EOPNOTSUPP || n == ENOSYS || n == EXDEV || n == ENOENT;
}

} // namespace

TempDatei::TempDatei(const std::string& ziel) : m_ziel(linkEnde(ziel)) {
    // The temporary name is short, so a name too long shows only at the
    // rename: refuse it before anything is written.
    const std::string ordner = ordnerVon(m_ziel);
    const long laengsterName = pathconf(ordner.empty() ? "." : ordner.c_str(), _PC_NAME_MAX);
    if (nameVon(m_ziel).size() > static_cast<size_t>(laengsterName > 0 ? laengsterName : NAME_MAX))
        throw SchrittFehler{SchrittFehler::Schritt::Erstellen, ENAMETOOLONG};
    struct stat alt;
    const bool vorhanden = stat(m_ziel.c_str(), &alt) == 0;
    // The rename would put a file in place of a device or FIFO.
    if (vorhanden)
        if (const int n = artFehler(alt.st_mode))
            throw SchrittFehler{SchrittFehler::Schritt::Ersetzen, n};
    // A file marked read-only keeps its content, also for an administrator.
    if (vorhanden &&
        ((alt.st_mode & 0222) == 0 || faccessat(AT_FDCWD, m_ziel.c_str(), W_OK, AT_EACCESS) != 0))
        throw SchrittFehler{SchrittFehler::Schritt::Erstellen, EACCES};
    altlastenEntfernen(ordner);
    int fd = -1;
    // An unnamed file gets its name through /proc, which a chroot may lack.
    if (speicherProbe.unbenannt && access("/proc/self/fd", X_OK) == 0) {
        fd = open(ordner.empty() ? "." : ordner.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            throw SchrittFehler{SchrittFehler::Schritt::Erstellen, errno};
        // Locked before it gets a name, so that it is never taken for a left-over.
        if (fd >= 0) sperren(fd);
    }
    if (fd < 0) fd = benannteDatei(ordner, m_pfad);
    // The new file gets the owner and mode of the one it replaces (where the
    // system lets a user give a file away); a new name gets the usual rights.
    if (vorhanden && (alt.st_uid != geteuid() || alt.st_gid != getegid())) {
        [[maybe_unused]] const int uebergeben = fchown(fd, alt.st_uid, alt.st_gid);
    }
    fchmod(fd, vorhanden ? (alt.st_mode & 07777) : neueRechte());
    m_datei = fdopen(fd, "wb");
    if (!m_datei) {
        const int n = errno;
        ::close(fd);
        if (!m_pfad.empty()) std::remove(m_pfad.c_str());
        throw SchrittFehler{SchrittFehler::Schritt::Erstellen, n};
    }
}

TempDatei::~TempDatei() {
    if (!m_ersetzt && !m_pfad.empty()) std::remove(m_pfad.c_str());
    if (m_datei) std::fclose(m_datei);
}

void TempDatei::schreibe(const void* daten, size_t laenge) {
    if (laenge && std::fwrite(daten, 1, laenge, m_datei) != laenge)
        throw SchrittFehler{SchrittFehler::Schritt::Schreiben, errno ? errno : EIO};
}

void TempDatei::abschliessen() {
    errno = 0;
    if (std::fflush(m_datei) != 0 || fsync(fileno(m_datei)) != 0)
        throw SchrittFehler{SchrittFehler::Schritt::Schreiben, errno ? errno : EIO};
    schritt("geschrieben");
}

void TempDatei::ersetze() {
    // The target may have become something else while the file was written.
    struct stat s;
    if (stat(m_ziel.c_str(), &s) == 0)
        if (const int n = artFehler(s.st_mode))
            throw SchrittFehler{SchrittFehler::Schritt::Ersetzen, n};
    const int fd = fileno(m_datei);
    if (m_pfad.empty()) {
        // A new name is given the file directly; an existing one is replaced
        // by a rename, which needs a name of its own first.
        int n = verknuepfen(fd, m_ziel);
        if (n == 0) {
            m_ersetzt = true;
        } else if (n == EEXIST) {
            struct stat s;
            n = fstat(fd, &s) == 0 ? EEXIST : errno;
            for (int versuch = 0; n == EEXIST && versuch < 100; ++versuch) {
                m_pfad = tempName(ordnerVon(m_ziel), s.st_ino);
                n = verknuepfen(fd, m_pfad);
            }
            if (n != 0) m_pfad.clear();
        }
        if (n != 0) throw SchrittFehler{SchrittFehler::Schritt::Ersetzen, n};
    }
    if (!m_ersetzt) {
        schritt("benannt");
        if (std::rename(m_pfad.c_str(), m_ziel.c_str()) != 0)
            throw SchrittFehler{SchrittFehler::Schritt::Ersetzen, errno};
        m_ersetzt = true;
    }
    // Its content is on the disk already: closing cannot lose any of it.
    std::fclose(m_datei);
    m_datei = nullptr;
}

void dateiErsetzen(const std::string& ziel, const std::string& inhalt) {
    TempDatei t(ziel);
    t.schreibe(inhalt.data(), inhalt.size());
    t.abschliessen();
    t.ersetze();
}

Vorhalt::Vorhalt(const std::string& datei) {
    m_fd = open(datei.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // A file its owner may not read still gets its second name, unlocked.
    if (m_fd < 0 && errno == EACCES) m_fd = open(datei.c_str(), O_PATH | O_CLOEXEC);
    if (m_fd < 0) throw SchrittFehler{SchrittFehler::Schritt::Erstellen, errno};
    sperren(m_fd);
    const std::string ordner = ordnerVon(datei);
    struct stat datum;
    int n = fstat(m_fd, &datum) == 0 ? EEXIST : errno;
    for (int versuch = 0; n == EEXIST && versuch < 100; ++versuch) {
        m_pfad = tempName(ordner, datum.st_ino);
        n = verknuepfen(m_fd, m_pfad);
    }
    if (n == 0) return;
    m_pfad.clear();
    if (!ohneLinks(n)) {
        ::close(m_fd);
        throw SchrittFehler{SchrittFehler::Schritt::Erstellen, n};
    }
    // No hard links here: a copy with the same mode.
    const int quelle = m_fd;
    struct Schliessen {
        int fd;
        ~Schliessen() { ::close(fd); }
    } schliessen{quelle};
    m_fd = benannteDatei(ordner, m_pfad);
    struct stat info;
    char puffer[65536];
    ssize_t gelesen;
    bool ok = fstat(quelle, &info) == 0 && fchmod(m_fd, info.st_mode & 07777) == 0;
    while (ok && (gelesen = ::read(quelle, puffer, sizeof puffer)) != 0) {
        if (gelesen < 0) {
            ok = errno == EINTR;
            continue;
        }
        for (ssize_t geschrieben = 0, w; ok && geschrieben < gelesen; geschrieben += w) {
            w = ::write(m_fd, puffer + geschrieben, static_cast<size_t>(gelesen - geschrieben));
            if (w < 0) ok = false;
        }
    }
    if (!ok || fsync(m_fd) != 0) {
        const int fehler = errno ? errno : EIO;
        ::unlink(m_pfad.c_str());
        ::close(m_fd);
        throw SchrittFehler{SchrittFehler::Schritt::Erstellen, fehler};
    }
}

Vorhalt::~Vorhalt() {
    if (!m_umbenannt && !m_pfad.empty()) ::unlink(m_pfad.c_str());
    ::close(m_fd);
}

void Vorhalt::umbenennen(const std::string& name) {
    if (std::rename(m_pfad.c_str(), name.c_str()) != 0)
        throw SchrittFehler{SchrittFehler::Schritt::Ersetzen, errno};
    m_umbenannt = true;
}
