// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names the file dialogs of the commands work with: the extension a name
// typed without one gets, and the name a save dialog offers.

#include <string>
#include <vector>

// `name` with ".endung" appended when its last part has no extension.
std::string mitEndung(std::string name, const std::string& endung);

// The name a save dialog offers, made of the name chosen at its previous use
// (by whichever command): that name when its extension is one of `endungen`
// (compared without regard to case), else its stem with the first of
// `endungen`, so that no dialog offers another command's file to be
// replaced. Empty when nothing was chosen before.
std::string vorgeschlagenerName(const std::string& vorher,
                                const std::vector<std::string>& endungen);
