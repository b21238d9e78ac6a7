// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two pieces of work at once, on the two cores a laptop has at least: the
// passes over millions of pairs that split into independent halves.

#include <exception>
#include <system_error>
#include <thread>

// Runs `a` on a thread of its own and `b` on this one and waits for both;
// a failure of either is thrown here, that of `b` first. Without a thread
// to be had, both run here, one after the other; so they always do in a
// build with KURVALO_EIN_FADEN (the fuzz targets, which run the halves of
// each small input the same way, but a thread for each would cost more
// than the input's work).
template <class A, class B> void nebeneinander(A&& a, B&& b) {
#ifdef KURVALO_EIN_FADEN
    a();
    b();
#else
    std::exception_ptr fehler;
    std::thread faden;
    try {
        faden = std::thread([&] {
            try {
                a();
            } catch (...) {
                fehler = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        a();
        b();
        return;
    }
    try {
        b();
    } catch (...) {
        faden.join();
        throw;
    }
    faden.join();
    if (fehler) std::rethrow_exception(fehler);
#endif
}
