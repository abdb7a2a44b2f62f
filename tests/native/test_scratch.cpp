// The scratch pool, and that the operations run from it allocate nothing
// once the first frame has been through.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "adjust/brightness.h"
#include "adjust/grayscale.h"
#include "adjust/hue.h"
#include "effects/blur.h"
#include "effects/canny_edges.h"
#include "effects/deinterlace.h"
#include "effects/diffuse.h"
#include "effects/edge_map.h"
#include "effects/filter_workers.h"
#include "effects/gaussian.h"
#include "effects/mosaic.h"
#include "effects/noise.h"
#include "effects/rank.h"
#include "effects/sharpen.h"
#include "effects/swap.h"
#include "primitives/dispatch.h"
#include "primitives/scratch.h"

// A refused huge request must come back as NULL under AddressSanitizer too.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

// Outside the sanitizers every malloc of the process is counted too, so that
// an allocation around the scratch facility shows as well.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMIVEX_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC reports AddressSanitizer through this macro, while the feature test above is how Clang
// reports it. With either one set, malloc stays with the sanitizer and is not replaced below.
#define LUMIVEX_ASAN 1
#endif
#if !defined(LUMIVEX_ASAN) && defined(__GLIBC__)
// Set only with glibc, because the counting malloc forwards to glibc's own __libc_malloc. The heap
// checks of the steady state test are compiled in only when this is defined.
#define COUNTS_HEAP_CALLS 1
extern "C" void* __libc_malloc(size_t);
static std::atomic<uint64_t> heapCalls{0};
// Takes the place of malloc for the whole process, so worker threads and operator new are counted
// as well. Calling malloc here would recurse without end, hence the glibc entry point. Relaxed
// order is enough, as only the total is read.
extern "C" void* malloc(size_t n) {
    heapCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
#endif

namespace {

// A running total for the process. The tests compare two readings of it and never rely on its
// absolute value, so what earlier tests allocated does not matter.
uint64_t allocations() { return prim::scratchSystemAllocations(); }

TEST(ScratchPool, GivesBackTheSameBlockWithoutAskingTheSystem) {
    prim::ScratchPool pool(1 << 20);
    void* a = pool.acquire(1000);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 64, 0u);
    // Every requested byte is written, so that a block shorter than asked for shows up under
    // AddressSanitizer.
    std::memset(a, 1, 1000);
    pool.release(a);
    // Read after the first acquire, so only the second one is measured: an unchanged count means
    // the block came from the pool.
    const uint64_t before = allocations();
    void* b = pool.acquire(900);  // a near size shares the block
    EXPECT_EQ(b, a);
    EXPECT_EQ(allocations(), before);
    // A block in use is never handed out twice.
    void* c = pool.acquire(900);
    // Block b is still held, so the same size must now be met with another block.
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, b);
    pool.release(b);
    pool.release(c);
}

TEST(ScratchPool, KeepsNoMoreFreeBytesThanItsLimit) {
    // Room for three free blocks of 4096 bytes, 12288 in all. The exact byte counts below hold
    // only if a request of 4096 is held as 4096, with no overhead counted.
    prim::ScratchPool pool(3 * 4096);
    void* blocks[5];
    for (auto& b : blocks) ASSERT_NE(b = pool.acquire(4096), nullptr);
    // Blocks in use count as held too: all five, 20480 bytes, are above the limit, yet none can be
    // dropped. The limit governs free blocks alone.
    EXPECT_EQ(pool.heldBytes(), 5u * 4096);
    // Released in order 0 to 4. The first three fill the limit, then each further release pushes
    // out the oldest free block, so 0 and 1 go and 2, 3 and 4 stay.
    for (auto& b : blocks) pool.release(b);
    EXPECT_EQ(pool.heldBytes(), 3u * 4096);
    // The least recently used went first: the last three come back.
    const uint64_t before = allocations();
    void* again[3];
    for (auto& b : again) ASSERT_NE(b = pool.acquire(4096), nullptr);
    EXPECT_EQ(allocations(), before);
    // Any of the three may come back first; the test fixes which blocks survived, not the order in
    // which they are handed out.
    for (void* b : again) EXPECT_TRUE(b == blocks[2] || b == blocks[3] || b == blocks[4]);
    for (void* b : again) pool.release(b);
    // A lower limit acts at once on blocks that are already free: three shrink to one here,
    // without waiting for the next release. trim then drops that last one whatever the limit is.
    pool.setKeepLimit(4096);
    EXPECT_EQ(pool.heldBytes(), 4096u);
    pool.trim();
    EXPECT_EQ(pool.heldBytes(), 0u);
}

TEST(ScratchPool, ASmallRequestLeavesALargeBlockToALargeOne) {
    prim::ScratchPool pool(1 << 24);
    void* large = pool.acquire(1 << 20);
    void* small = pool.acquire(100);
    pool.release(large);
    pool.release(small);
    // The same call again: each request finds its own block.
    const uint64_t before = allocations();
    // The small request comes first on purpose. If it were given the free block of 1 MiB, the
    // large request after it would find nothing that fits and would have to ask the system.
    void* small2 = pool.acquire(100);
    void* large2 = pool.acquire(1 << 20);
    EXPECT_EQ(small2, small);
    EXPECT_EQ(large2, large);
    EXPECT_EQ(allocations(), before);
    pool.release(small2);
    pool.release(large2);
}

TEST(ScratchPool, MoreBlocksInUseThanSlotsStillServe) {
    prim::ScratchPool pool(1 << 20);
    std::vector<void*> blocks;
    // Nothing is released inside the loop, so the last four requests come when every slot is
    // taken. They must still succeed, and each block is filled to its full length.
    for (int i = 0; i < prim::ScratchPool::kMaxBlocks + 4; ++i) {
        blocks.push_back(pool.acquire(64 + i));
        ASSERT_NE(blocks.back(), nullptr) << i;
        std::memset(blocks.back(), i, 64 + i);
    }
    // Beyond the slots the blocks are the heap's; releasing each frees it.
    for (void* b : blocks) prim::releaseScratch(b);
    // releaseScratch is given only a pointer, so it must find out by itself where a block belongs.
    // Afterwards a slot may account for at most 4096 bytes, as every request here was small.
    EXPECT_LE(pool.heldBytes(), size_t{prim::ScratchPool::kMaxBlocks} * 4096);
}

TEST(ScratchPool, RefusesZeroAndImpossibleSizes) {
    prim::ScratchPool pool(1 << 20);
    EXPECT_EQ(pool.acquire(0), nullptr);
    EXPECT_EQ(pool.acquire(SIZE_MAX), nullptr);
    // Any rounding or header added to this size wraps round: SIZE_MAX - 100 plus 128 becomes 27.
    // Without an overflow check, a tiny block would be returned for a huge request.
    EXPECT_EQ(pool.acquire(SIZE_MAX - 100), nullptr);
    pool.release(nullptr);
    // Makes this pool the current one, so the Scratch and ScratchImage objects below draw on it
    // and the final check of held bytes covers them too.
    prim::ScratchScope scope(pool);
    EXPECT_FALSE(prim::Scratch<uint32_t>(0));
    EXPECT_FALSE(prim::Scratch<uint32_t>(uint64_t{SIZE_MAX} / 2));
    EXPECT_FALSE(prim::Scratch<uint64_t>(UINT64_MAX));
    EXPECT_FALSE(prim::ScratchImage(0, 5));
    EXPECT_FALSE(prim::ScratchImage(5, -1));
    // Four bytes a pixel make 0x80000000 bytes a row, one more than the largest 32-bit int.
    EXPECT_FALSE(prim::ScratchImage(0x20000000, 1));  // a row step beyond an int
    EXPECT_EQ(pool.heldBytes(), 0u);
}

TEST(ScratchImage, RowsAreAlignedAndLongEnough) {
    // Around the 64-byte boundary: width 15 needs 60 bytes and 16 needs exactly 64, both a step of
    // 64, while 17 needs 68 and so a step of 128.
    for (int32_t w : {1, 15, 16, 17, 1000}) {
        prim::ScratchImage image(w, 3);
        ASSERT_TRUE(image);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(image.data()) % 64, 0u);
        EXPECT_EQ(image.step() % 64, 0);
        EXPECT_GE(image.step(), 4 * w);
        // Together with the two checks above this leaves one possible step, the row length rounded
        // up to the next multiple of 64. For width 1000 that is 4032.
        EXPECT_LT(image.step(), 4 * w + 64);
        std::memset(image.data(), 7, size_t(3) * image.step());
    }
}

TEST(ScratchScope, NestsAndFallsBackToTheThreadPoolThenTheHeap) {
    // The test starts from a thread with no pool attached; a test that left one attached would
    // break the heap case that follows.
    EXPECT_EQ(prim::currentScratchPool(), nullptr);
    {
        // With neither a scope nor a thread pool, a request costs exactly one system allocation.
        // The braces free the block before a pool is attached.
        const uint64_t before = allocations();
        prim::Scratch<uint8_t> heap(100);
        ASSERT_TRUE(heap);
        EXPECT_EQ(allocations(), before + 1);
    }
    // Attaching is counted. This call and the one two lines down each need a detach, so the pool
    // must survive the first detach below and vanish with the second.
    prim::ScratchPool* shared = prim::attachThreadScratchPool();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(prim::attachThreadScratchPool(), shared);  // a second control shares it
    EXPECT_EQ(prim::currentScratchPool(), shared);
    shared->setKeepLimit(1 << 20);
    prim::ScratchPool outer, inner;
    {
        // An open scope takes precedence over the thread's pool. Closing it restores whatever was
        // current before, first the outer pool and then the shared one.
        prim::ScratchScope a(outer);
        EXPECT_EQ(prim::currentScratchPool(), &outer);
        {
            prim::ScratchScope b(inner);
            EXPECT_EQ(prim::currentScratchPool(), &inner);
        }
        EXPECT_EQ(prim::currentScratchPool(), &outer);
    }
    EXPECT_EQ(prim::currentScratchPool(), shared);
    { prim::Scratch<uint8_t> fromShared(100); }
    // The block was given back when its braces closed, and bytes still held show that it went to
    // the shared pool and not to the heap.
    EXPECT_GT(shared->heldBytes(), 0u);
    prim::detachThreadScratchPool();
    EXPECT_EQ(prim::threadScratchPool(), shared);
    prim::detachThreadScratchPool();
    EXPECT_EQ(prim::threadScratchPool(), nullptr);
    EXPECT_EQ(prim::currentScratchPool(), nullptr);
    prim::detachThreadScratchPool();  // one too many changes nothing
    EXPECT_EQ(prim::threadScratchPool(), nullptr);
}

TEST(ScratchScope, ABlockMayOutliveItsPool) {
    // Declared outside the braces, so it is still holding its block when the scope and then the
    // pool are destroyed.
    prim::Scratch<uint8_t> kept;
    {
        prim::ScratchPool pool(1 << 20);
        prim::ScratchScope scope(pool);
        ASSERT_TRUE(kept.allocate(5000));
    }
    // The memory must stay valid after its pool is gone, so the pool may not free blocks in use
    // when it is destroyed.
    std::memset(kept.get(), 3, 5000);
    kept.reset();  // freed as a heap block (AddressSanitizer checks)
}

// --- Steady state of the operations.

// One operation on a frame in memory order, with fixed arguments.
struct Operation {
    const char* name;
    // Works in place on h rows of w four-byte pixels without padding, so repeated calls each start
    // from the result of the call before.
    std::function<void(uint8_t* pixels, int32_t w, int32_t h)> run;
};

// Every operation family; add a row for each new one.
const Operation kOperations[] = {
    {"Brightness", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyBrightness(p, w, h, 0.5, 20, -10, 5); }},
    {"Grayscale", [](uint8_t* p, int32_t w, int32_t h) { lvx::Grayscale(p, w, h, 0.7, false); }},
    {"Desaturate", [](uint8_t* p, int32_t w, int32_t h) { lvx::Grayscale(p, w, h, 0.7, true); }},
    {"Equalize", [](uint8_t* p, int32_t w, int32_t h) { lvx::Equalize(p, w, h, 0.6); }},
    {"Saturate", [](uint8_t* p, int32_t w, int32_t h) { lvx::Saturate(p, w, h, 1.0, 40.0); }},
    {"Hue", [](uint8_t* p, int32_t w, int32_t h) { lvx::TurnHue(p, w * h, 1.0, 40.0, false); }},
    {"Blur", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyBlur(p, w, h, 1.0, 100.0); }},
    {"Sharpen", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplySharpen(p, w, h, 1.0, 100.0); }},
    {"GaussianBlur", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyGaussianBlur(p, w, h, 10); }},
    {"Mosaic", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyMosaic(p, w, h, 8, false); }},
    {"NoiseMono", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyNoise(p, w, h, 50, true, 7); }},
    {"NoiseColour", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyNoise(p, w, h, 50, false, 7); }},
    {"Diffuse", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyDiffuse(p, w, h, 0.5, 5, 7); }},
    {"Deinterlace", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyDeinterlace(p, w, h, 0.5, true, true); }},
    {"Minimal", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyMinimal(p, w, h, 0.5, 3); }},
    {"Maximal", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyMaximal(p, w, h, 1.0, 2); }},
    {"MedianCross", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyMedian(p, w, h, 0.5, -1); }},
    {"MedianSquare", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyMedian(p, w, h, 0.5, 3); }},
    {"Sobel", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplySobel(p, w, h, 1.0, 0); }},
    {"Scharr", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyScharr(p, w, h, 0.5, 1); }},
    {"Prewitt", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyPrewitt(p, w, h, 0.5, 0); }},
    {"SobelExt", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplySobelExt(p, w, h, 0.5, 1); }},
    {"Roberts", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyRoberts(p, w, h, 0.5, 0); }},
    {"Laplace", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyLaplace(p, w, h, 0.5, 1); }},
    {"Hipass", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyHipass(p, w, h, 0.5, 0); }},
    {"Lowpass", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyLowpass(p, w, h, 0.5, 1); }},
    {"BoxBlur", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyBoxBlur(p, w, h, 0.5, 5); }},
    {"Canny", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyCanny(p, w, h, 1.0, 20, 60); }},
    {"SwapChannels", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplySwapChannels(p, w, h, 2, 0, 1); }},
};

TEST(ScratchSteadyState, EachOperationAllocatesDuringItsFirstCallOnly) {
    const int32_t w = 321, h = 203;
    const size_t frameBytes = size_t(4) * w * h;
    std::vector<uint8_t> frame(frameBytes);
    std::mt19937 g(5);
    for (auto& b : frame) b = static_cast<uint8_t>(g());
    // Done before any counter is read, so whatever the choice costs falls outside the measured
    // calls.
    prim::selectCodePath();
    // As a control keeps it: one pool for every operation, at most four
    // frames of free blocks.
    prim::ScratchPool pool(4 * frameBytes);
    prim::ScratchScope scope(pool);
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        // A fresh copy for each operation, so none depends on the one before it. The copy itself
        // allocates, which is why it is made before the heap counter is read.
        std::vector<uint8_t> pixels = frame;
        op.run(pixels.data(), w, h);
        const uint64_t afterFirst = allocations();
#ifdef COUNTS_HEAP_CALLS
        const uint64_t heapBefore = heapCalls.load();
#endif
        // Nineteen more calls of the same size on changing pixels: what an operation needs may
        // depend on the frame size, but not on the contents.
        for (int i = 1; i < 20; ++i) op.run(pixels.data(), w, h);
#ifdef COUNTS_HEAP_CALLS
        EXPECT_EQ(heapCalls.load(), heapBefore);
#endif
        EXPECT_EQ(allocations(), afterFirst);
        EXPECT_LE(pool.heldBytes(), 4 * frameBytes);
    }
}

}  // namespace
