#include "app/programm.h"

#include <malloc.h>

void programmStartEinrichten() {
    // Large series stay in the heap once freed, so that the next load or
    // take-over reuses memory the system has already handed out instead of
    // faulting in fresh pages.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}
