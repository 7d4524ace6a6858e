#pragma once

// The allocator's thresholds (glibc; elsewhere they are only noted): blocks from mmapBytes up are mapped apart from
// the heap, and a free top of trimBytes or more is given back to the system. Aligned as a whole so that an atomic of it
// is lock-free without libatomic.
struct alignas(8) HeapThresholds
{
    int mmapBytes = 0;
    int trimBytes = 0;

    friend bool operator==(const HeapThresholds&, const HeapThresholds&) = default;
};

// Every edit copies the case for its rollback and paints: with glibc's defaults the heap's top was given back to the
// system after each edit and taken again by the next, which cost more than the edit's own work. The program keeps
// the top up to a few megabytes: the start sets that, and whatever changes the thresholds for a while (a PDF batch)
// sets them back through UseProgramHeapThresholds.
inline constexpr HeapThresholds kProgramHeapThresholds{4 * 1024 * 1024, 8 * 1024 * 1024};
inline constexpr HeapThresholds kSystemHeapThresholds{128 * 1024, 128 * 1024};

void SetHeapThresholds(HeapThresholds thresholds);
// What was last set through here (glibc's defaults before that).
[[nodiscard]] HeapThresholds CurrentHeapThresholds();
inline void UseProgramHeapThresholds() { SetHeapThresholds(kProgramHeapThresholds); }

// glibc's defaults while the guard lives: a thread that frees a block of 64 KB or more then gives its heap's free top
// back, which malloc_trim does not do for a thread's heap; painting threads that end inside it leave no heap behind.
class ScopedDefaultHeapThresholds
{
public:
    ScopedDefaultHeapThresholds() { SetHeapThresholds(kSystemHeapThresholds); }
    ~ScopedDefaultHeapThresholds() { UseProgramHeapThresholds(); }
    ScopedDefaultHeapThresholds(const ScopedDefaultHeapThresholds&) = delete;
    ScopedDefaultHeapThresholds& operator=(const ScopedDefaultHeapThresholds&) = delete;
};
