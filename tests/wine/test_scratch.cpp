// The control's scratch pool: shared by the controls of a thread, bounded by
// the frame, and asking the system for no memory once the first frame of a
// stream has been through an operation.
#include <functional>

#include "effects_support.h"
#include "primitives/scratch.h"

using effects_wine::RandomFrame;
using testing_frames::ControlTest;
using testing_frames::Frame;

namespace {

// One method call with fixed arguments.
struct Method {
    // Goes to SCOPED_TRACE, so a failure inside the shared loop says which row it came from. Rows
    // that call one method with different flags need names of their own, as AdjustGrayscale has
    // under AdjustGrayscale and AdjustDesaturate.
    const char* name;
    // The arguments are fixed inside the lambda so that each repeat asks for the same work. They
    // must make the method answer S_OK: the loop asserts that, and S_FALSE would end the test at
    // that row.
    std::function<HRESULT(CLumivex*)> call;
};

// Every method family; add a row for each new one.
const Method kMethods[] = {
    {"AdjustBrightnessEx", [](CLumivex* c) { return c->AdjustBrightnessEx(0.5, 20, -10, 5); }},
    {"AdjustContrast", [](CLumivex* c) { return c->AdjustContrast(0.5, 30); }},
    {"AdjustGamma", [](CLumivex* c) { return c->AdjustGamma(0.5, 1.5); }},
    {"AdjustEqualize", [](CLumivex* c) { return c->AdjustEqualize(0.6); }},
    {"AdjustGrayscale", [](CLumivex* c) { return c->AdjustGrayscale(0.7, VARIANT_FALSE); }},
    {"AdjustDesaturate", [](CLumivex* c) { return c->AdjustGrayscale(0.7, VARIANT_TRUE); }},
    {"AdjustInvert", [](CLumivex* c) { return c->AdjustInvert(1.0); }},
    {"AdjustAutocontrast", [](CLumivex* c) { return c->AdjustAutocontrast(1.0); }},
    {"AdjustAutolevels", [](CLumivex* c) { return c->AdjustAutolevels(1.0); }},
    {"AdjustHue", [](CLumivex* c) { return c->AdjustHue(1.0, 40); }},
    {"AdjustSaturation", [](CLumivex* c) { return c->AdjustSaturation(1.0, 40); }},
    {"AdjustPosterize", [](CLumivex* c) { return c->AdjustPosterize(1.0, 4); }},
    {"AdjustTemperature", [](CLumivex* c) { return c->AdjustTemperature(1.0, 30); }},
    {"AdjustColorize", [](CLumivex* c) { return c->AdjustColorize(0.5, 200, 100, 50); }},
    {"AdjustThreshold", [](CLumivex* c) { return c->AdjustThreshold(1.0, 100, VARIANT_TRUE); }},
    {"EffectBlur", [](CLumivex* c) { return c->EffectBlur(1.0, 100); }},
    {"EffectSharpen", [](CLumivex* c) { return c->EffectSharpen(1.0, 100); }},
    {"EffectMosaic", [](CLumivex* c) { return c->EffectMosaic(1.0, 8, VARIANT_FALSE); }},
    {"EffectGaussianBlur", [](CLumivex* c) { return c->EffectGaussianBlur(1.0, 10); }},
    {"EffectNoiseMono", [](CLumivex* c) { return c->EffectNoise(1.0, 50, VARIANT_TRUE); }},
    {"EffectNoise", [](CLumivex* c) { return c->EffectNoise(1.0, 50, VARIANT_FALSE); }},
    {"EffectDiffuse", [](CLumivex* c) { return c->EffectDiffuse(0.5, 5); }},
    {"EffectMotionBlur", [](CLumivex* c) { return c->EffectMotionBlur(1.0, 30, 9); }},
    {"EffectEmboss", [](CLumivex* c) { return c->EffectEmboss(1.0, 30, 3, 50); }},
    {"EffectMinimal", [](CLumivex* c) { return c->EffectMinimal(0.5, 3); }},
    {"EffectMaximal", [](CLumivex* c) { return c->EffectMaximal(1.0, 3); }},
    {"EffectDeinterlace", [](CLumivex* c) { return c->EffectDeinterlace(0.5, VARIANT_TRUE, VARIANT_TRUE); }},
    {"EffectMedianCross", [](CLumivex* c) { return c->EffectMedian(0.5, -1); }},
    {"EffectMedianSquare", [](CLumivex* c) { return c->EffectMedian(1.0, 1); }},
    {"FilterPrewitt", [](CLumivex* c) { return c->FilterPrewitt(0.5, 0); }},
    {"FilterScharr", [](CLumivex* c) { return c->FilterScharr(0.5, 1); }},
    {"FilterSobel", [](CLumivex* c) { return c->FilterSobel(1.0, 0); }},
    {"FilterSobelExt", [](CLumivex* c) { return c->FilterSobelExt(0.5, 1); }},
    {"FilterRoberts", [](CLumivex* c) { return c->FilterRoberts(0.5, 0); }},
    {"FilterLaplace", [](CLumivex* c) { return c->FilterLaplace(0.5, 1); }},
    {"FilterHipass", [](CLumivex* c) { return c->FilterHipass(0.5, 0); }},
    {"FilterLowpass", [](CLumivex* c) { return c->FilterLowpass(0.5, 1); }},
    {"FilterBlur", [](CLumivex* c) { return c->FilterBlur(0.5, 5); }},
    {"FilterCanny", [](CLumivex* c) { return c->FilterCanny(1.0, 20, 60); }},
    {"UtilitySwapChannels", [](CLumivex* c) { return c->UtilitySwapChannels(2, 0, 1); }},
    {"TransformFlip", [](CLumivex* c) { return c->TransformFlip(0.5, VARIANT_TRUE); }},
    {"TransformPerspective", [](CLumivex* c) { return c->TransformPerspective(1.0, VARIANT_FALSE, 40); }},
    {"TransformSkew", [](CLumivex* c) { return c->TransformSkew(1.0, VARIANT_TRUE, 30); }},
    {"TransformShift", [](CLumivex* c) { return c->TransformShift(0.5, 40, -20); }},
    {"TransformRotate", [](CLumivex* c) { return c->TransformRotate(1.0, 30); }},
    {"TransformResample", [](CLumivex* c) { return c->TransformResample(1.0, 3); }},
    {"TransformZoom", [](CLumivex* c) { return c->TransformZoom(1.0, -40); }},
    {"TransformMirror", [](CLumivex* c) { return c->TransformMirror(1.0, 50, 8100); }},
    {"TransformTwirl", [](CLumivex* c) { return c->TransformTwirl(1.0, 90, 2); }},
    {"TransformSphere", [](CLumivex* c) { return c->TransformSphere(1.0, 160, 100, 80, 60, 1.5); }},
    {"TransformCylinder", [](CLumivex* c) { return c->TransformCylinder(1.0, 100, 50, 1.5, 0); }},
    {"DrawRectangle", [](CLumivex* c) { return c->DrawRectangle(0.5, 10, 10, 200, 150, 0xFF, 200, VARIANT_TRUE); }},
    {"DrawBorder", [](CLumivex* c) { return c->DrawBorder(1.0, 0xFF00, 20, 10300); }},
    {"DrawMovObject", [](CLumivex* c) { return c->DrawMovObject(0.5, 3100, 4, 0xFF, 255); }},
    {"DrawLine", [](CLumivex* c) { return c->DrawLine(1.0, 0, 0, 300, 200, 0xFFFFFF, 255, 3); }},
};

class ScratchOfTheControl : public ControlTest {};

// Runs each row twenty times on one control and compares the allocation counter after the first
// call with the counter after the last. The pool is not emptied between rows, so a row may start
// with blocks that earlier rows left behind.
TEST_F(ScratchOfTheControl, EachMethodAllocatesDuringItsFirstCallOnly) {
    const Frame frame = RandomFrame(321, 203, 3);
    // 4 x 321 x 203 = 260652 bytes, the unit of the bound on held memory below.
    const size_t frameBytes = frame.bytes.size();
    // The fixture's control already exists here, so the thread has its pool. The pointer is
    // fetched once and stays good for the whole loop because that control stays alive.
    prim::ScratchPool* pool = prim::threadScratchPool();
    ASSERT_NE(pool, nullptr);
    for (const Method& m : kMethods) {
        SCOPED_TRACE(m.name);
        // The methods change the frame in place, so it is loaded afresh before each call;
        // otherwise later calls would work on the result of earlier ones.
        Load(frame);
        ASSERT_EQ(m.call(control), S_OK);
        // Read after the first call, which may allocate as much as it needs. The counter is never
        // reset, so only its change within a row means anything.
        const uint64_t afterFirst = prim::scratchSystemAllocations();
        // Starts at 1 because the call above was the first: nineteen repeats follow.
        for (int i = 1; i < 20; ++i) {
            Load(frame);
            ASSERT_EQ(m.call(control), S_OK);
        }
        // Equality, not a bound: a single system allocation in any of the nineteen repeats fails
        // the row.
        EXPECT_EQ(prim::scratchSystemAllocations(), afterFirst);
        // Between calls the control holds at most four frames of free blocks.
        EXPECT_LE(pool->heldBytes(), 4 * frameBytes);
    }
}

TEST_F(ScratchOfTheControl, TheKeepLimitFollowsTheBoundFrame) {
    prim::ScratchPool* pool = prim::threadScratchPool();
    ASSERT_NE(pool, nullptr);
    Load(RandomFrame(400, 300, 1));
    ASSERT_EQ(control->EffectDiffuse(0.5, 5), S_OK);  // three frames of scratch
    // Four frames of four bytes a pixel: 4 x 4 x 400 x 300 = 1920000 bytes. The size_t operand
    // keeps the product from being computed as int.
    EXPECT_EQ(pool->keepLimit(), 4 * size_t{4} * 400 * 300);
    // At least 1440000 bytes must be held here, or the drop checked after the smaller frame would
    // prove nothing.
    EXPECT_GE(pool->heldBytes(), 3 * size_t{4} * 400 * 300);
    // A smaller frame lowers the limit, and the pool gives back what is above it.
    Load(RandomFrame(40, 30, 1));
    // The limit is now 4 x 4 x 40 x 30 = 19200 bytes. No effect runs after this Load, so binding
    // the frame is enough to lower the limit and trim the pool.
    EXPECT_EQ(pool->keepLimit(), 4 * size_t{4} * 40 * 30);
    EXPECT_LE(pool->heldBytes(), 4 * size_t{4} * 40 * 30);
}

// A plain TEST, since the fixture would keep a control of its own alive and the pool could then be
// neither absent at the start nor freed at the end.
TEST(ScratchOfControls, TheControlsOfAThreadShareOnePoolThatTheLastOneFrees) {
    CoInitialize(nullptr);
    // Holds only if every control made earlier on this thread has been released.
    EXPECT_EQ(prim::threadScratchPool(), nullptr);
    CLumivex* a = new CLumivex();
    a->AddRef();
    prim::ScratchPool* pool = prim::threadScratchPool();
    ASSERT_NE(pool, nullptr);
    CLumivex* b = new CLumivex();
    b->AddRef();
    EXPECT_EQ(prim::threadScratchPool(), pool);

    const Frame f = RandomFrame(64, 48, 2);
    // The owner keeps the array until the end of the test, longer than b uses it; p is just a
    // second pointer whose address the call can take.
    lvx::SafeArrayOwner array(testing_frames::MakeArray(VT_UI1, 4, f.width, f.height));
    ASSERT_NE(array.get(), nullptr);
    std::memcpy(array.get()->pvData, f.bytes.data(), f.bytes.size());
    SAFEARRAY* p = array.get();
    ASSERT_EQ(b->SetSafeArray(&p), S_OK);
    ASSERT_EQ(b->EffectGaussianBlur(1.0, 3), S_OK);
    // Shows there are free blocks to trim, so that the zero after a's release means something.
    EXPECT_GT(pool->heldBytes(), 0u);

    a->Release();  // going away trims the shared pool
    EXPECT_EQ(prim::threadScratchPool(), pool);
    // The blocks came from b's blur, yet a's release empties them: trimming covers the whole pool,
    // whichever control filled it.
    EXPECT_EQ(pool->heldBytes(), 0u);
    // The emptied pool must still serve the control that remains.
    ASSERT_EQ(b->EffectGaussianBlur(1.0, 3), S_OK);
    b->Release();
    // The pool is gone now and the local pointer dangles, so only the thread's own pointer is
    // checked.
    EXPECT_EQ(prim::threadScratchPool(), nullptr);
    CoUninitialize();
}

}  // namespace
