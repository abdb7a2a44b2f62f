// Times the operations of timed_ops.h on 800 x 600 and 1920 x 1080 frames:
// in the Windows build through the control's methods, natively as the plain
// workers with a scratch pool like the control's. Prints one line
// "time <op> <w>x<h> <ns per call>" each, the median over slices of a few
// milliseconds.
//   op_timer [--filter=REGEX] [--seconds=S]   (S per operation and size, 0.4 by default)
//   op_timer --list                           (the operations' names, one a line)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "bench/dll/timed_ops.h"
#include "primitives/dispatch.h"
#include "primitives/scratch.h"

#ifdef _WIN32
#include "core/owners.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kSliceNs = 4e6;
constexpr int kMinSlices = 7;

std::vector<uint8_t> randomFrame(int w, int h) {
    std::vector<uint8_t> f(size_t(4) * w * h);
    std::mt19937 gen(17);
    for (auto& b : f) b = static_cast<uint8_t>(gen() >> 24);
    return f;
}

template <typename Call>
double timeRuns(Call& call, int64_t runs) {
    const Clock::time_point start = Clock::now();
    for (int64_t i = 0; i < runs; ++i) call();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / double(runs);
}

// Median ns per call over slices filling about `seconds`.
template <typename Call>
double medianNs(Call call, double seconds) {
    call();
    const double once = timeRuns(call, 1);
    const int64_t runs = std::max<int64_t>(1, int64_t(kSliceNs / std::max(once, 1.0)));
    std::vector<double> slices;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (slices.size() < size_t{kMinSlices} || Clock::now() < end) slices.push_back(timeRuns(call, runs));
    std::sort(slices.begin(), slices.end());
    return slices[slices.size() / 2];
}

#ifdef _WIN32
// The control holding a copy of `frame`, as a host hands it over.
bool bind(CLumivex* control, const std::vector<uint8_t>& frame, int w, int h) {
    SAFEARRAYBOUND b[3] = {{4, 0}, {static_cast<ULONG>(w), 0}, {static_cast<ULONG>(h), 0}};
    lvx::SafeArrayOwner array(SafeArrayCreate(VT_UI1, 3, b));
    if (!array.get()) return false;
    std::memcpy(array.get()->pvData, frame.data(), frame.size());
    SAFEARRAY* p = array.get();
    return control->SetSafeArray(&p) == S_OK;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::regex filter(".*");
    double seconds = 0.4;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--filter=", 0) == 0) filter = std::regex(a.substr(9));
        else if (a.rfind("--seconds=", 0) == 0) seconds = std::atof(a.c_str() + 10);
        else if (a == "--list") {
            for (const bench_dll::TimedOp& op : bench_dll::kTimedOps) std::printf("%s\n", op.name);
            return 0;
        }
    }
#ifdef _WIN32
    CoInitialize(nullptr);
#endif
    prim::selectCodePath();
    const int sizes[][2] = {{800, 600}, {1920, 1080}};
    for (const bench_dll::TimedOp& op : bench_dll::kTimedOps) {
        if (!std::regex_search(op.name, filter)) continue;
        for (auto& s : sizes) {
            const int w = s[0], h = s[1];
            std::vector<uint8_t> frame = randomFrame(w, h);
#ifdef _WIN32
            CLumivex* control = new CLumivex();
            control->AddRef();
            if (!bind(control, frame, w, h)) return 1;
            const double ns = medianNs([&] { op.method(control); }, seconds);
            control->Release();
#else
            // Scratch kept between calls as the control keeps it, so that
            // neither side's figure depends on what the C heap gives back.
            prim::ScratchPool pool(4 * frame.size());
            prim::ScratchScope scope(pool);
            const double ns = medianNs([&] { op.worker(frame.data(), w, h); }, seconds);
#endif
            std::printf("time %s %dx%d %.0f\n", op.name, w, h, ns);
            std::fflush(stdout);
        }
    }
#ifdef _WIN32
    CoUninitialize();
#endif
    return 0;
}
