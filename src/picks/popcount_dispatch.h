#pragma once

// The package is built for any x86-64, whose baseline has no popcount
// instruction: a function that counts bits in its inner loop is built
// twice, with and without it, and the loader picks the one the processor
// can run (an ifunc, resolved once as the program starts).
#if defined(__x86_64__) && defined(__ELF__) && (defined(__GNUC__) || defined(__clang__))
#define ORVELLO_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define ORVELLO_POPCOUNT_CLONES
#endif
