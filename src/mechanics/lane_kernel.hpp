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
