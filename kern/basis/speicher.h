// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Large series without needless page faults: millions of pairs touch
// hundreds of megabytes, and on this kind of machine every fresh 4 KiB page
// costs a fault that takes longer than filling the page. So every block of
// a few megabytes and more that the program allocates with new (the data of
// a large vector) starts on a huge-page boundary and asks for huge pages;
// see speicher.cpp. Linux only; elsewhere the hints do nothing.

#include <cstddef>

// Gives the whole pages inside [p, p + bytes) back to the system; they read
// as zeros again when next touched. Only for memory that holds zeros.
void nullSeitenAbgeben(const void* p, std::size_t bytes);
