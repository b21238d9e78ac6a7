#pragma once
// The fit details as tab-separated text for the clipboard and the command
// line: the figures, then one row per pair.

#include "regression/fitdetails.h"

#include <string>

// Lines end in "\n"; numbers have 10 significant digits and the point as
// the decimal mark; an absent figure is "–" followed by its reason.
std::string fitDetailsText(const FitDetails& details);
