#pragma once
// Whole-file reading and safe replacing: a new file is written beside its
// target under a temporary name and renamed into place only when complete,
// so the target is never a half-written file. Replacing keeps what the user
// set on the file: a symbolic link stays a link and its target gets the new
// content, the replaced file's mode and owner are kept, and a file the user
// may not write is not replaced.

#include "app/fehler.h"

#include <cstdio>
#include <string>

// A file operation that failed, with the system's error number.
struct DateiFehler {
    enum class Schritt { Erstellen, Schreiben, Ersetzen };
    Schritt schritt;
    int fehlerNummer;
};

// Why a file operation failed, in words for the user.
std::string fehlerGrund(int fehlerNummer);

// The error the user sees for a failed step on the file `pfad`: "Datei …
// kann nicht erstellt | geschrieben werden", with the reason in brackets.
// Picture exports name no reason for the create step.
enum class Grund { Immer, NichtBeimErstellen };
Dateifehler dateiFehler(const std::string& pfad, const DateiFehler& f, Grund grund = Grund::Immer);

// The whole content of a file, or nothing (false) when it cannot be read.
bool dateiLesen(const std::string& pfad, std::string& inhalt);

// A temporary file beside the file that `ziel` names (the target of a
// symbolic link, followed to its end). Removed again unless it was renamed
// into place with ersetze(). An existing target without write permission
// for the user, or marked read-only for everyone, is refused with EACCES.
class TempDatei {
public:
    explicit TempDatei(const std::string& ziel); // throws DateiFehler (Erstellen)
    ~TempDatei();
    TempDatei(const TempDatei&) = delete;
    TempDatei& operator=(const TempDatei&) = delete;

    void schreibe(const void* daten, size_t laenge); // throws DateiFehler (Schreiben)
    std::FILE* datei() { return m_datei; }
    // Flushes to the disk and closes; throws DateiFehler (Schreiben).
    void abschliessen();
    // Renames the finished file onto ziel(); throws DateiFehler (Ersetzen).
    void ersetze();
    const std::string& pfad() const { return m_pfad; }
    // The file that is replaced: the name given, or the end of its links.
    const std::string& ziel() const { return m_ziel; }

private:
    std::string m_ziel;
    std::string m_pfad;
    std::FILE* m_datei = nullptr;
    bool m_ersetzt = false;
};

// Writes `inhalt` to `ziel` through a temporary file.
void dateiErsetzen(const std::string& ziel, const std::string& inhalt);

// The folder part of a path, ending with its separator ("/" for the root).
std::string ordnerVon(const std::string& pfad);
// The name without its folder.
std::string nameVon(const std::string& pfad);
