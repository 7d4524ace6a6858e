/*
 * Applies heap thresholds through glibc's mallopt where that library is used, and records the last
 * setting in an atomic.
 */
#include "base/HeapThresholds.h"

#include <atomic>
#include <cstdlib> // names the C library (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Starts at glibc's defaults, which hold before any call.
std::atomic<HeapThresholds> s_current{kSystemHeapThresholds};

} // namespace

void SetHeapThresholds(HeapThresholds thresholds)
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, thresholds.mmapBytes);
    mallopt(M_TRIM_THRESHOLD, thresholds.trimBytes);
#endif
    s_current = thresholds;
}

HeapThresholds CurrentHeapThresholds() { return s_current; }
