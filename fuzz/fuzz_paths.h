// Every harness runs its call on each code path the processor has, each on
// its own copy of the input, and stops the fuzzer when two paths disagree
// on a single byte.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "primitives/dispatch.h"

namespace fuzz {

// Runs `call(frame)` on a copy of `frame` per code path; aborts on the first
// byte that differs from the portable path's result.
template <typename Call>
void onEveryPath(const Frame& frame, Call call) {
    Frame portable = frame;
    prim::useCodePath(prim::CodePath::Portable);
    call(portable);
    if (!prim::codePathAvailable(prim::CodePath::Avx2)) return;
    Frame avx2 = frame;
    prim::useCodePath(prim::CodePath::Avx2);
    call(avx2);
    prim::useCodePath(prim::CodePath::Portable);
    for (size_t i = 0; i < portable.pixels.size(); ++i)
        if (portable.pixels[i] != avx2.pixels[i]) {
            std::fprintf(stderr, "code paths differ at byte %zu of a %d x %d frame: %d / %d\n", i,
                         frame.width, frame.height, portable.pixels[i], avx2.pixels[i]);
            std::abort();
        }
}

}  // namespace fuzz
