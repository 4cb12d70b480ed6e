// The processor's vector registers as a thread that computes finds them.
//
// On x86-64 processors with AVX, code that leaves the upper halves of the
// 256-bit registers in use (some library code does; Qt's start-up of a
// window leaves them so) puts every thread in a slow state: each SSE
// instruction of our numeric code, which is built for plain x86-64, then
// waits on a merge with those upper halves. A thread started by such a
// thread inherits the state, so the batch engine's workers started from the
// window's thread ran the same instructions in four times the time.
// Clearing the upper halves (vzeroupper) at the start of a thread's work
// ends that; nothing the thread computes changes by it.
#pragma once

namespace vorkelan {

// Marks the upper halves of the calling thread's vector registers as unused,
// on a processor with AVX; does nothing elsewhere.
void ClearUpperVectorState();

}  // namespace vorkelan
