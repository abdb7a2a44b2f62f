// Controls on two threads at once, as a host with one control per thread runs
// them: each thread's frames must come out as the same calls give on one
// thread, while both create controls (which select the code path) and run
// the random effects from a shared clock.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "effects/noise_tick_source.h"
#include "effects_support.h"

using effects_wine::RandomFrame;
using testing_frames::Frame;

namespace {

uint32_t FixedTicks() { return 12345; }

// A mix of operations that use the kernels, scratch blocks and the snapshot.
const std::function<HRESULT(CLumivex*)> kCalls[] = {
    [](CLumivex* c) { return c->AdjustSaturation(1.0, 40); },
    [](CLumivex* c) { return c->EffectGaussianBlur(1.0, 4); },
    [](CLumivex* c) { return c->FilterSobel(0.7, 0); },
    [](CLumivex* c) { return c->EffectNoise(1.0, 30, VARIANT_FALSE); },
    [](CLumivex* c) { return c->EffectMedian(0.8, 2); },
    [](CLumivex* c) { return c->EffectMotionBlur(1.0, 30, 7); },
    [](CLumivex* c) { return c->EffectDiffuse(0.5, 4); },
    [](CLumivex* c) { return c->AdjustAutolevels(1.0); },
    [](CLumivex* c) { return c->FilterCanny(1.0, 20, 60); },
    [](CLumivex* c) { return c->UtilitySwapChannels(2, 0, 1); },
};

// Loads `frame`, runs every call from `first` on (wrapping round) and reads
// the frame back; an empty frame when any step fails.
Frame RunCalls(CLumivex* control, const Frame& frame, size_t first) {
    lvx::SafeArrayOwner array(testing_frames::MakeArray(VT_UI1, 4, frame.width, frame.height));
    if (!array.get()) return Frame();
    std::memcpy(array.get()->pvData, frame.bytes.data(), frame.bytes.size());
    SAFEARRAY* p = array.get();
    if (control->SetSafeArray(&p) != S_OK) return Frame();
    const size_t n = std::size(kCalls);
    for (size_t i = 0; i < n; ++i)
        if (kCalls[(first + i) % n](control) != S_OK) return Frame();
    SAFEARRAY* raw = nullptr;
    if (control->GetSafeArray(&raw) != S_OK) return Frame();
    lvx::SafeArrayOwner out(raw);
    Frame f(frame.width, frame.height);
    std::memcpy(f.bytes.data(), out.get()->pvData, f.bytes.size());
    return f;
}

CLumivex* NewControl() {
    CLumivex* c = new CLumivex();
    c->AddRef();
    return c;
}

TEST(Threads, TwoControlsOnTwoThreadsGiveTheFramesOfOneThread) {
    lvx::SetEffectTickSource(FixedTicks);
    const Frame inputs[2] = {RandomFrame(173, 121, 1), RandomFrame(240, 97, 2)};
    Frame expected[2];
    CoInitialize(nullptr);
    {
        CLumivex* c = NewControl();
        for (int t = 0; t < 2; ++t) expected[t] = RunCalls(c, inputs[t], 3 * t);
        c->Release();
    }
    CoUninitialize();
    ASSERT_FALSE(expected[0].bytes.empty());
    ASSERT_FALSE(expected[1].bytes.empty());

    std::atomic<int> rounds[2] = {{0}, {0}}, mismatches[2] = {{0}, {0}};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    auto worker = [&](int t) {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        CLumivex* kept = NewControl();  // keeps the thread's pool across rounds
        while (std::chrono::steady_clock::now() < until) {
            // A control made each round selects the code path again while the
            // other thread runs; every other round it does the work.
            CLumivex* fresh = NewControl();
            CLumivex* c = rounds[t] % 2 ? fresh : kept;
            if (RunCalls(c, inputs[t], 3 * t).bytes != expected[t].bytes) ++mismatches[t];
            fresh->Release();
            ++rounds[t];
        }
        kept->Release();
        CoUninitialize();
    };
    std::thread a(worker, 0), b(worker, 1);
    a.join();
    b.join();
    lvx::SetEffectTickSource(nullptr);
    for (int t = 0; t < 2; ++t) {
        EXPECT_GE(rounds[t].load(), 2) << "thread " << t;
        EXPECT_EQ(mismatches[t].load(), 0) << "thread " << t << " of " << rounds[t].load() << " rounds";
    }
}

}  // namespace
