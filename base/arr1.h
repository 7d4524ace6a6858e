#pragma once

#include "base/errors.h"

#include <cstddef>

// A fixed array indexed Lo .. Lo + N - 1, as the original's Pascal arrays. Indexing is range checked: an index
// outside the bounds throws RangeError instead of touching memory. Standard layout and trivially copyable when
// T is, so it can sit inside the packed case records.
template <typename T, int N, int Lo = 1>
struct Arr1
{
    static_assert(N > 0);
    static constexpr int low = Lo;
    static constexpr int high = Lo + N - 1;
    static constexpr int count = N;

    T items[N];

    [[nodiscard]] T& operator[](int i)
    {
        check(i);
        return items[i - Lo];
    }
    [[nodiscard]] const T& operator[](int i) const
    {
        check(i);
        return items[i - Lo];
    }

    [[nodiscard]] static constexpr bool inRange(int i) { return i >= Lo && i <= high; }

    T* begin() { return items; }
    T* end() { return items + N; }
    const T* begin() const { return items; }
    const T* end() const { return items + N; }

    void fill(const T& value)
    {
        for (T& item : items)
            item = value;
    }

private:
    static void check(int i)
    {
        if (!inRange(i)) [[unlikely]]
            ThrowIndexOutside(i, Lo, high);
    }
};
