#pragma once

#include <cassert>
#include <cstddef>
#include <span>

namespace velmora::model {

// Fixed-capacity array indexed from 1, as materials, plies, interfaces and
// components are numbered on the console and in the files. Indexing with 0 or
// beyond the capacity is a programming error caught by the assertion.
template <typename T, int N>
struct OneBased {
    static_assert(N > 0);
    T items[static_cast<unsigned>(N)]{};

    static constexpr int capacity() { return N; }

    constexpr T& operator[](int i) {
        assert(i >= 1 && i <= N);
        return items[i - 1];
    }
    constexpr const T& operator[](int i) const {
        assert(i >= 1 && i <= N);
        return items[i - 1];
    }

    constexpr T* begin() { return items; }
    constexpr T* end() { return items + N; }
    constexpr const T* begin() const { return items; }
    constexpr const T* end() const { return items + N; }

    // Items 1 to `count`: the used part of an array filled from the first.
    constexpr std::span<const T> first(int count) const {
        assert(count >= 0 && count <= N);
        return {items, static_cast<std::size_t>(count)};
    }
    constexpr std::span<T> first(int count) {
        assert(count >= 0 && count <= N);
        return {items, static_cast<std::size_t>(count)};
    }

    friend constexpr bool operator==(const OneBased&, const OneBased&) = default;
};

}  // namespace velmora::model
