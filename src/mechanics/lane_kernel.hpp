#pragma once

// VELMORA_LANE_KERNEL marks a function whose loops run over plies or ply
// faces side by side. Where the compiler and the processor allow, the function
// is built for the plain instruction set and for wider vector units, and the
// widest the processor has is chosen when the program starts. Vector lanes
// carry out the very IEEE operations of the plain loop, in the same order and
// with the same rounding (no contraction into fused multiply-adds), so the
// choice never changes a digit, only the speed.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
#define VELMORA_LANE_KERNEL __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define VELMORA_LANE_KERNEL
#endif

namespace velmora::mechanics {

// Lanes come in blocks: 16 while 16 remain, then 8, so that each block is one
// straight vector pass and a short layup does not pay for a long block.
inline constexpr int WIDE_LANE_BLOCK = 16;
inline constexpr int NARROW_LANE_BLOCK = 8;

// Runs body(index, lane) for index 0 .. count - 1 (count a multiple of
// NARROW_LANE_BLOCK), `lane` being the index within its block.
template <typename Body>
inline void for_lane_blocks(int count, Body&& body) {
    int block = 0;
    for (; block + WIDE_LANE_BLOCK <= count; block += WIDE_LANE_BLOCK)
        for (int lane = 0; lane < WIDE_LANE_BLOCK; ++lane) body(block + lane, lane);
    for (; block < count; block += NARROW_LANE_BLOCK)
        for (int lane = 0; lane < NARROW_LANE_BLOCK; ++lane) body(block + lane, lane);
}

}  // namespace velmora::mechanics
