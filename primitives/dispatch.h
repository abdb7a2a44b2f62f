// One table of row kernels, filled once for the processor's code path.
//
// Each module of the layer keeps its hot inner loops in a struct of function
// pointers (`<module>_kernels.h`) and fills it for a code path; this table
// gathers them. Drivers reach a kernel through `kernels()`, never by testing
// the processor themselves.
#pragma once

#include <atomic>

#include "primitives/arith_kernels.h"
#include "primitives/blend_kernels.h"
#include "primitives/canny_kernels.h"
#include "primitives/code_path.h"
#include "primitives/color_kernels.h"
#include "primitives/convert_kernels.h"
#include "primitives/copy_kernels.h"
#include "primitives/deriv_kernels.h"
#include "primitives/filter_kernels.h"
#include "primitives/linear_kernels.h"
#include "primitives/lut_kernels.h"
#include "primitives/noise_kernels.h"
#include "primitives/rank_kernels.h"
#include "primitives/remap_kernels.h"
#include "primitives/resize_kernels.h"
#include "primitives/rotate_kernels.h"
#include "primitives/stats_kernels.h"

namespace prim {

struct Kernels {
    CodePath path;
    CopyKernels copy;
    BlendKernels blend;
    ArithKernels arith;
    LutKernels lut;
    ColorKernels color;
    FilterKernels filter;
    DerivKernels deriv;
    CannyKernels canny;
    LinearKernels linear;
    RankKernels rank;
    NoiseKernels noise;
    RemapKernels remap;
    ResizeKernels resize;
    RotateKernels rotate;
    StatsKernels stats;
    ConvertKernels convert;
};

// Selects the fastest code path this processor runs. Until the first call the
// portable path serves. Cheap to call again.
void selectCodePath();

// True when this build and this processor can run `path`.
bool codePathAvailable(CodePath path);

// Makes `path` the active one (tests and benchmarks compare the paths);
// returns false, changing nothing, when the path is not available.
bool useCodePath(CodePath path);

// The active table; controls on several threads may select it at once.
extern std::atomic<const Kernels*> activeKernels;
const Kernels& portableKernels();

inline const Kernels& kernels() {
    const Kernels* k = activeKernels.load(std::memory_order_acquire);
    return k ? *k : portableKernels();
}

}  // namespace prim
