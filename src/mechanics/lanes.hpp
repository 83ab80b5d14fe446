#pragma once

#include "model/limits.hpp"

// VELMORA_LANE_KERNEL marks a function whose loops run over plies or ply
// faces side by side. Where the compiler and the processor allow, the function
// is built for the plain instruction set and for wider vector units, and the
// widest the processor has is chosen when the program starts. Vector lanes
// carry out the very IEEE operations of the plain loop, in the same order and
// with the same rounding (no contraction into fused multiply-adds), so the
// choice never changes a digit, only the speed. Builds with a sanitizer keep
// the plain function: the choice is made before the sanitizer's runtime starts.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
#define VELMORA_LANE_KERNEL __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define VELMORA_LANE_KERNEL
#endif

namespace velmora::mechanics {

// Values that run over plies sit in lanes, ply k in lane k - 1. Arrays of
// lanes are padded to a multiple of 16 plies; the padding lanes hold zeros.
inline constexpr int PLY_LANES = (model::PLY_CAPACITY + 15) / 16 * 16;

// The face sides: side 0 is face 1 (the lower face, at interface `ply`),
// side 1 is face 2 (the upper face, at interface ply + 1).
inline constexpr int FACE_SIDES = 2;

// Interfaces 1 .. ply_count + 1, padded so that the upper face of every
// padded ply lane has one.
inline constexpr int INTERFACE_LANES = PLY_LANES + 8;

// How many lanes a loop takes at a time. Every width runs the same per-lane
// source and gives the same values; one lane is the plain loop, the others
// are straight vector passes. `wide` takes blocks of 16 while 16 remain, then
// of 8, so that a short layup does not pay for a long block.
enum class LaneWidth { one = 1, eight = 8, wide = 16 };

inline constexpr LaneWidth LANE_WIDTHS[] = {LaneWidth::one, LaneWidth::eight, LaneWidth::wide};

// The most lanes a block of `width` holds.
constexpr int block_lanes(LaneWidth width) { return static_cast<int>(width); }

// The lanes a loop of `width` runs for `count` plies: `count` itself for one
// lane, otherwise rounded up to a multiple of 8.
constexpr int lanes_for(int count, LaneWidth width) {
    return width == LaneWidth::one ? count : (count + 7) / 8 * 8;
}

// Runs block.template operator()<Lanes>(first) for the blocks of `Width`
// that cover indices 0 .. count - 1 (count as lanes_for gives it): blocks of
// `Lanes` lanes starting at index `first`. Always inlined, so that the loops
// are built for the vector unit of the function that runs them.
template <LaneWidth Width, typename Block>
[[gnu::always_inline]] inline void for_blocks(int count, Block&& block) {
    if constexpr (Width == LaneWidth::one) {
        for (int index = 0; index < count; ++index) block.template operator()<1>(index);
    } else {
        int first = 0;
        if constexpr (Width == LaneWidth::wide)
            for (; first + 16 <= count; first += 16) block.template operator()<16>(first);
        for (; first < count; first += 8) block.template operator()<8>(first);
    }
}

// Runs body(index, lane) for index 0 .. count - 1 in blocks of `Width`,
// `lane` being the index within its block.
template <LaneWidth Width, typename Body>
[[gnu::always_inline]] inline void for_lanes(int count, Body&& body) {
    for_blocks<Width>(count, [&]<int Lanes>(int first) __attribute__((always_inline)) {
        for (int lane = 0; lane < Lanes; ++lane) body(first + lane, lane);
    });
}

}  // namespace velmora::mechanics
