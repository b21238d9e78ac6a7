// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fit details as tab-separated text for the clipboard and the command
// line: the figures, then one row per pair.

#include "kern/regression/fitdetails.h"

#include <string>

// Lines end in "\n"; numbers are fitDetailsZahl texts; an absent figure is
// fitDetailsFehlt followed by its reason.
std::string fitDetailsText(const FitDetails& details);

// A figure of the details as text: 10 significant digits, the point as the
// decimal mark. The dialog shows the same texts.
std::string fitDetailsZahl(long double wert);
std::string fitDetailsZahl(double wert);

// The text of an absent figure.
inline const std::string fitDetailsFehlt = "–";
// A positive figure below the smallest normal double.
inline const std::string fitDetailsWinzig = "< 2.2E-308";

// The label of the t quantile, in the text and the dialog.
inline const std::string fitDetailsTQuantil = "t-Quantil (97,5 %)";
// For uncertainties taken as given, whose intervals use the normal distribution.
inline const std::string fitDetailsNormalQuantil = "Normalquantil (97,5 %)";
