/*
 * Picks the row functions for a code path, with the portable loops for every path but a built-in
 * AVX2.
 */
#include "primitives/resize_kernels.h"

#include "primitives/resize_rows.h"

namespace prim {

#if PRIM_HAVE_AVX2
ResizeKernels resizeKernelsAvx2();
#endif

ResizeKernels resizeKernels(CodePath path) {
#if PRIM_HAVE_AVX2
    if (path == CodePath::Avx2) return resizeKernelsAvx2();
#else
    (void)path;
#endif
    // Filled by position, so the order must follow the struct's fields.
    return ResizeKernels{resize_rows::nearestRowAC4,     resize_rows::linearRowAcross,
                         resize_rows::nearestEvenRowAC4, resize_rows::pairRowAcross,
                         resize_rows::quarterRowAC4,     resize_rows::bytesRowUpAC4,
                         resize_rows::linearRowUpAC4};
}

}  // namespace prim
