#pragma once
// Large series without needless page faults: millions of pairs touch
// hundreds of megabytes, and on this kind of machine every fresh 4 KiB page
// costs a fault. Linux only; elsewhere the hints do nothing.

#include <cstddef>
#include <vector>

// Asks the system to back [p, p + bytes) with huge pages where it can.
void grosseSeiten(const void* p, std::size_t bytes);

// Gives the whole pages inside [p, p + bytes) back to the system; they read
// as zeros again when next touched. Only for memory that holds zeros.
void nullSeitenAbgeben(const void* p, std::size_t bytes);

// reserve() of a vector, with huge pages for a large one.
template <class T> void reserviereGross(std::vector<T>& v, std::size_t n) {
    v.reserve(n);
    grosseSeiten(v.data(), v.capacity() * sizeof(T));
}
