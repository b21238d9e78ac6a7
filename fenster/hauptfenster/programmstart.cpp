// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster/hauptfenster/programm.h"

#include <csignal>
#include <malloc.h>

void programmStartEinrichten() {
    // Large series stay in the heap once freed, so that the next load or
    // take-over reuses memory the system has already handed out instead of
    // faulting in fresh pages.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // A write beyond the file size limit then fails with EFBIG and is
    // reported like a full disk, instead of ending the program unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
}
