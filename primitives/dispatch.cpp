#include "primitives/dispatch.h"

namespace prim {

namespace {

Kernels build(CodePath path) {
    Kernels k{};
    k.path = path;
    k.copy = copyKernels(path);
    k.blend = blendKernels(path);
    k.arith = arithKernels(path);
    k.lut = lutKernels(path);
    k.color = colorKernels(path);
    k.filter = filterKernels(path);
    k.deriv = derivKernels(path);
    k.canny = cannyKernels(path);
    k.linear = linearKernels(path);
    k.rank = rankKernels(path);
    k.noise = noiseKernels(path);
    k.remap = remapKernels(path);
    k.resize = resizeKernels(path);
    k.rotate = rotateKernels(path);
    k.stats = statsKernels(path);
    k.convert = convertKernels(path);
    return k;
}

const Kernels& table(CodePath path) {
    static const Kernels portable = build(CodePath::Portable);
#if PRIM_HAVE_AVX2
    static const Kernels avx2 = build(CodePath::Avx2);
    if (path == CodePath::Avx2) return avx2;
#else
    (void)path;
#endif
    return portable;
}

// Asked once: the processor's answer never changes, and the first caller
// fills the runtime's feature table before any other thread reads it.
bool processorHasAvx2() {
#if PRIM_HAVE_AVX2
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

}  // namespace

std::atomic<const Kernels*> activeKernels{nullptr};

const Kernels& portableKernels() { return table(CodePath::Portable); }

bool codePathAvailable(CodePath path) {
    return path == CodePath::Portable || (path == CodePath::Avx2 && processorHasAvx2());
}

bool useCodePath(CodePath path) {
    if (!codePathAvailable(path)) return false;
    activeKernels.store(&table(path), std::memory_order_release);
    return true;
}

void selectCodePath() {
    useCodePath(processorHasAvx2() ? CodePath::Avx2 : CodePath::Portable);
}

}  // namespace prim
