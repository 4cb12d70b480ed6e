#include "platform/vector_state.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace vorkelan {

#if defined(__x86_64__) || defined(__i386__)

namespace {

// The one AVX instruction; compiled for AVX here only and reached only on a
// processor that has it, so the program still runs on plain x86-64.
__attribute__((target("avx"))) void ZeroUpper() { _mm256_zeroupper(); }

}  // namespace

void ClearUpperVectorState()
{
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx) ZeroUpper();
}

#else

void ClearUpperVectorState() {}

#endif

}  // namespace vorkelan
