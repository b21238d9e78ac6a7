// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "kern/basis/zustand.h"

// Sorts the pairs by ascending X in place; all five series receive the same
// permutation. Not stable: equal keys end in the order the sift rules give.
// Fewer than two pairs are left unchanged.
void HeapSort(TMessWerte& messWerte);
