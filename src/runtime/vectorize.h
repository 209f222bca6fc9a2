#pragma once

/// Marks a function whose loop the compiler should also build for wider vectors, chosen when the program
/// loads. Pixels of three bytes need a byte shuffle, which the x86-64 baseline lacks.
#if defined(__x86_64__) && !defined(__clang__) && !defined(VELMORA_SANITIZE)
#define QV_VECTORIZED __attribute__((target_clones("avx2", "default")))
#else
#define QV_VECTORIZED
#endif

/// Promises that no round of the following loop reads what another writes, though its rows may coincide.
#if defined(__clang__)
#define QV_INDEPENDENT_ITERATIONS
#else
#define QV_INDEPENDENT_ITERATIONS _Pragma("GCC ivdep")
#endif
