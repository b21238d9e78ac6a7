// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reading and safe replacing: a new file is written beside its
// target as an unnamed file (or under a hidden temporary name where the file
// system has no unnamed files) and renamed into place only when complete, so
// the target is never a half-written file and an interrupted save leaves
// nothing behind. Replacing keeps what the user set on the file: a symbolic
// link stays a link and its target gets the new content, the replaced file's
// mode and owner are kept, and a file the user may not write is not replaced.
// Only regular files are read or replaced: a directory, device, FIFO or
// socket is refused before it is opened.

#include "kern/basis/fehler.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/types.h>

// A step of a file operation that failed, with the system's error number;
// `dateifehlerAus` makes of it the error the user sees.
struct SchrittFehler {
    enum class Schritt { Erstellen, Schreiben, Ersetzen };
    Schritt schritt;
    int fehlerNummer;
};

// Refusals of the program itself, beside the system's error numbers (a
// directory is refused with EISDIR).
namespace keineDatei {
constexpr int geraet = -1;
constexpr int fifo = -2;
constexpr int socket = -3;
constexpr int fremd = -4; // a link to a file of another user
// A link in a folder everyone may write to and only owners may delete from
// (sticky, as /tmp), made by neither the folder's owner nor the user: the
// system does not follow it either.
constexpr int fremderLink = -5;
// A settings file larger than one can be, or holding NUL bytes; its folder
// locked by another process for too long.
constexpr int zuGross = -6;
constexpr int keinText = -7;
constexpr int gesperrt = -8;
} // namespace keineDatei

// Why a file operation failed, in words for the user.
std::string fehlerGrund(int fehlerNummer);

// The error the user sees for a failed step on the file `pfad`: "Datei …
// kann nicht erstellt | geschrieben werden", with the reason in brackets.
// Picture exports name no reason for the create step.
enum class Grund { Immer, NichtBeimErstellen };
Dateifehler dateifehlerAus(const std::string& pfad, const SchrittFehler& f,
                           Grund grund = Grund::Immer);

// The whole content of a file, or nothing (false, with errno) when it cannot
// be read or is no regular file. Reads no more than the file's size and a
// little more for a file that grows meanwhile. Throws Dateifehler "Nicht
// genug Arbeitsspeicher …" for a file too large for the memory.
bool dateiLesen(const std::string& pfad, std::string& inhalt);

// Why the file at `pfad` (links followed) is neither read nor replaced:
// EISDIR or a `keineDatei` number; 0 for a regular file or none at all.
int keinDateiGrund(const std::string& pfad);

// Whether nothing is at `pfad` (links followed): no entry there, or a part
// of the path that is no folder. A file that is there but cannot be read, a
// folder or a FIFO is not gone.
bool gibtEsNicht(const std::string& pfad);

// A regular file opened for reading and its size; -1 (with errno) for a
// file that cannot be opened or is no regular file, which is then not
// opened at all (a FIFO would block, a device never end).
int leseDateiOeffnen(const std::string& pfad, std::uint64_t& groesse);

// Throws Dateifehler "Nicht genug Arbeitsspeicher …", naming the file's
// size, when `bytes` cannot be held in memory.
void speicherPruefen(const std::string& pfad, std::uint64_t bytes);
[[noreturn]] void speicherFehlt(const std::string& pfad, std::uint64_t bytes);

// Whether the link `link`, owned by `besitzer`, may be followed: as the
// system does, not in a sticky folder everyone may write to when the link's
// owner is neither the user nor the folder's owner.
bool linkFolgen(const std::string& link, uid_t besitzer);

// `pfad` with its symbolic links followed to their end; throws SchrittFehler
// (Erstellen) for a loop, and with `keineDatei::fremderLink` for a link that
// linkFolgen refuses.
std::string linkEnde(const std::string& pfad);

// A temporary file beside the file that `ziel` names (the target of a
// symbolic link, followed to its end). Removed again unless it was renamed
// into place with ersetze(). An existing target without write permission
// for the user, or marked read-only for everyone, is refused with EACCES;
// one that is no regular file with EISDIR or a `keineDatei` number (step
// Ersetzen). Hidden temporary files that earlier saves left in the folder
// when they were killed are removed: only files whose hidden name carries
// the program's name and their own inode number, never another program's.
class TempDatei {
public:
    explicit TempDatei(const std::string& ziel); // throws SchrittFehler (Erstellen)
    ~TempDatei();
    TempDatei(const TempDatei&) = delete;
    TempDatei& operator=(const TempDatei&) = delete;

    void schreibe(const void* daten, size_t laenge); // throws SchrittFehler (Schreiben)
    std::FILE* datei() { return m_datei; }
    // Flushes to the disk; throws SchrittFehler (Schreiben).
    void abschliessen();
    // Puts the finished file in place of ziel() in one step and closes it;
    // throws SchrittFehler (Ersetzen).
    void ersetze();
    // The file that is replaced: the name given, or the end of its links.
    const std::string& ziel() const { return m_ziel; }

private:
    std::string m_ziel;
    std::string m_pfad; // empty while the file has no name
    std::FILE* m_datei = nullptr;
    bool m_ersetzt = false;
};

// The content of the regular file `datei` kept under a hidden name beside
// it, without taking the file away: a second hard link, or a copy where the
// file system has none. Removed again unless it was renamed.
class Vorhalt {
public:
    explicit Vorhalt(const std::string& datei); // throws SchrittFehler (Erstellen)
    ~Vorhalt();
    Vorhalt(const Vorhalt&) = delete;
    Vorhalt& operator=(const Vorhalt&) = delete;
    // Gives it the name `name`, replacing a file of that name; throws
    // SchrittFehler (Ersetzen).
    void umbenennen(const std::string& name);

private:
    std::string m_pfad;
    int m_fd = -1; // holds the lock that marks the hidden name as in use
    bool m_umbenannt = false;
};

// For tests of interrupted saves: told each step a save has done
// ("geschrieben", "gesichert", "benannt"), and whether saves may use unnamed
// temporary files.
struct SpeicherProbe {
    void (*schritt)(const char* name) = nullptr;
    bool unbenannt = true;
};
inline SpeicherProbe speicherProbe;

// Writes `inhalt` to `ziel` through a temporary file.
void dateiErsetzen(const std::string& ziel, const std::string& inhalt);

// The folder part of a path, ending with its separator ("/" for the root).
std::string ordnerVon(const std::string& pfad);
// The name without its folder.
std::string nameVon(const std::string& pfad);
