// A property that must hold for every input: when it does not, the fuzzer
// stops with the condition and its place, and keeps the input as a crash.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include <fuzzer/FuzzedDataProvider.h>

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

// FUZZ_CHECK with a printf-style explanation of the values involved.
#define FUZZ_CHECK_MSG(condition, ...)                                                         \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: property failed: %s\n  ", __FILE__, __LINE__, #condition); \
            std::fprintf(stderr, __VA_ARGS__);                                                 \
            std::fprintf(stderr, "\n");                                                        \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

// Fills the stack below the caller with the digit '9', so that a routine
// that reads bytes of its stack frame it never wrote (past the end of what
// a conversion wrote into a buffer, say) reads digits and goes visibly wrong
// on every input, instead of seeing whatever an earlier call left there.
[[gnu::noinline]] inline void ScribbleStack()
{
    volatile char area[16384];
    for (std::size_t i = 0; i < sizeof area; ++i) area[i] = '9';
}

// A double of any bit pattern: NaNs, infinities and subnormals included.
inline double AnyDouble(FuzzedDataProvider& in)
{
    const auto bits = in.ConsumeIntegral<std::uint64_t>();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
