// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file: INI text with sections "[name]" and lines "key=value".
// Section and key names compare without regard to case. Writing changes
// only the line of the written key; every other byte stays as it was.

#include "kern/dateien/wahl.h"
#include "kern/regression/unsicherheitsfit.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

std::optional<std::string> iniWert(std::string_view inhalt, std::string_view abschnitt,
                                   std::string_view schluessel);

std::string iniMitWert(std::string_view inhalt, std::string_view abschnitt,
                       std::string_view schluessel, std::string_view wert);

// The remembered folders of the file commands, section "verzeichnisse".
namespace ordnerSchluessel {
constexpr const char* abschnitt = "verzeichnisse";
constexpr const char* datenSchreiben = "daten_schreiben";
constexpr const char* datenLesen = "daten_lesen";
constexpr const char* casio = "casio";
constexpr const char* jpg = "jpg";
constexpr const char* bmp = "bmp";
constexpr const char* text = "text_import";
constexpr const char* csv = "csv_export";
constexpr const char* png = "png";
constexpr const char* svg = "svg";
constexpr const char* pdf = "pdf";
} // namespace ordnerSchluessel

// The folder remembered under `schluessel` in the settings file at `pfad`;
// nothing when the file, the section or the key is missing.
std::optional<std::string> ordnerLesen(const std::string& pfad, std::string_view schluessel);

// Writes the folder of `dateiname` under `schluessel`. Throws Fehler
// "nach tavek_conf.ini kann nicht geschrieben werden" when that fails.
void ordnerSpeichern(const std::string& pfad, std::string_view schluessel,
                     const std::string& dateiname);

// The most a settings file holds: its keys with the longest folder names
// and the list of recent files take a small part of it.
constexpr std::uint64_t einstellungenHoechstens = std::uint64_t(1) << 20;

// The settings file's text into `inhalt`; 0, also for a missing file (then
// empty), else why it is not read: the system's error number, or
// `keineDatei::zuGross` and `keineDatei::keinText` for a file that cannot be
// a settings file (more than einstellungenHoechstens, or a NUL byte), of
// which no more than that is read.
int einstellungenHolen(const std::string& pfad, std::string& inhalt);

// The settings file's text; empty when it is missing, unreadable or no
// settings file.
std::string einstellungenLesen(const std::string& pfad);

// Why the file at `pfad` is not taken as the settings file, in a sentence
// for the user; empty when it is one or is missing.
std::string einstellungenMangel(const std::string& pfad);

// How long a write waits for another process to release the settings folder.
inline std::chrono::milliseconds einstellungsSperreWarten{5000};

// Replaces the settings file by what `aendern` makes of its text, the
// folder locked against other instances of the program meanwhile. Throws
// Fehler "nach tavek_conf.ini kann nicht geschrieben werden" when that fails;
// with the reason when the file is no settings file or the folder stays
// locked by another process.
void einstellungenAendern(const std::string& pfad,
                          const std::function<std::string(std::string_view inhalt)>& aendern);

// Writes one key of the settings file at `pfad` as ordnerSpeichern does,
// locked against other instances; throws the same Fehler.
void einstellungSpeichern(const std::string& pfad, std::string_view abschnitt,
                          std::string_view schluessel, std::string_view wert);

// The fit methods by the names the settings file, the project file and
// --methode give them: "log" and "nichtlinear".
std::span<const Wahl<FitMethode>> methodenWahlen();

// The choices of the Regression menu, section "regression": the method
// (by its name in methodenWahlen) and the scaling of the uncertainties ("0" or
// "1"). A missing or bad value leaves the one given, each on its own.
void fitWahlAusIni(std::string_view inhalt, FitMethode& methode, bool& skalieren);
// The settings file's text with both written; every other line stays.
std::string iniMitFitWahl(std::string_view inhalt, FitMethode methode, bool skalieren);
