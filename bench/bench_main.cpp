// Runs every registered benchmark on the active code path and ends the
// report with one ratio line per comparison and frame size.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/compare.h"
#include "primitives/dispatch.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

struct Comparison {
    std::string op;
    double target;
};

std::vector<Comparison>& comparisons() {
    static std::vector<Comparison> list;
    return list;
}

// Medians of one comparison at one size.
struct PairResult {
    double oursNs, refNs, ratio;
};

std::map<std::string, PairResult>& pairResults() {
    static std::map<std::string, PairResult> results;
    return results;
}

const int kSizes[][2] = {{800, 600}, {1920, 1080}};

std::string sizeName(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

void add(const std::string& name, const Body& body, int w, int h) {
    benchmark::RegisterBenchmark(name.c_str(), [body, w, h](benchmark::State& s) {
        body(s, w, h);
        s.SetItemsProcessed(s.iterations() * int64_t{w} * h);
    })->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// A slice of each side lasts about this long; the slices of one comparison
// at one size together about kPairSeconds (LUMIVEX_BENCH_PAIR_SECONDS
// overrides it), and at least kMinSlices of each side run.
constexpr double kSliceNs = 4e6;
constexpr double kPairSeconds = 0.6;
constexpr int kMinSlices = 9;

double pairSeconds() {
    const char* v = std::getenv("LUMIVEX_BENCH_PAIR_SECONDS");
    const double s = v ? std::atof(v) : 0.0;
    return s > 0 ? s : kPairSeconds;
}

// Nanoseconds per run of `call` over `runs` runs.
double timeRuns(const Call& call, int64_t runs) {
    const Clock::time_point start = Clock::now();
    for (int64_t i = 0; i < runs; ++i) call();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / double(runs);
}

// Runs of `call` that fill about one slice (at least one); warms it up on the way.
int64_t runsPerSlice(const Call& call) {
    call();
    int64_t runs = 1;
    for (;;) {
        const double total = timeRuns(call, runs) * double(runs);
        if (total >= kSliceNs / 4 || runs >= (int64_t{1} << 30))
            return std::max<int64_t>(1, int64_t(double(runs) * kSliceNs / std::max(total, 1.0)));
        runs *= total < kSliceNs / 64 ? 16 : 4;
    }
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Times the two calls in alternating slices (the order swapping every pair,
// so that neither always runs on the other's warm caches) and keeps the
// medians of their times and of the slice pairs' ratios.
PairResult timePair(const Call& ours, const Call& ref) {
    const int64_t oursRuns = runsPerSlice(ours), refRuns = runsPerSlice(ref);
    std::vector<double> o, r, ratios;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(pairSeconds()));
    while (o.size() < size_t{kMinSlices} || Clock::now() < end) {
        double a, b;
        if (o.size() % 2 == 0) {
            a = timeRuns(ours, oursRuns);
            b = timeRuns(ref, refRuns);
        } else {
            b = timeRuns(ref, refRuns);
            a = timeRuns(ours, oursRuns);
        }
        o.push_back(a);
        r.push_back(b);
        ratios.push_back(a / b);
    }
    return PairResult{median(o), median(r), median(ratios)};
}

}  // namespace

void compare(const std::string& op, double target, Prepare ours, Prepare reference) {
    comparisons().push_back({op, target});
    for (auto& s : kSizes) {
        const int w = s[0], h = s[1];
        const std::string key = op + "/" + sizeName(w, h);
        benchmark::RegisterBenchmark(("pair/" + key).c_str(), [=](benchmark::State& state) {
            const Call o = ours(w, h), r = reference(w, h);
            PairResult result{};
            for (auto _ : state) {
                result = timePair(o, r);
                state.SetIterationTime(result.oursNs * 1e-9);
            }
            state.counters["ref_us"] = result.refNs * 1e-3;
            state.counters["ratio"] = result.ratio;
            pairResults()[key] = result;
        })->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
    }
}

void single(const std::string& op, Body ours) {
    for (auto& s : kSizes) add("ours/" + op + "/" + sizeName(s[0], s[1]), ours, s[0], s[1]);
}

void single(const std::string& op, Prepare ours) {
    single(op, Body([ours](benchmark::State& state, int w, int h) {
               const Call call = ours(w, h);
               for (auto _ : state) call();
           }));
}

}  // namespace bench

int main(int argc, char** argv) {
    prim::selectCodePath();
    cv::setNumThreads(1);  // the control starts no threads: compare single-threaded
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("code path: %s\n",
                prim::kernels().path == prim::CodePath::Avx2 ? "avx2" : "portable");
    for (const auto& c : bench::comparisons())
        for (auto& s : bench::kSizes) {
            const std::string size = bench::sizeName(s[0], s[1]);
            auto p = bench::pairResults().find(c.op + "/" + size);
            if (p == bench::pairResults().end()) continue;
            std::printf("ratio %s %s %.0f %.0f %.3f %.2f\n", c.op.c_str(), size.c_str(),
                        p->second.oursNs, p->second.refNs, p->second.ratio, c.target);
        }
    benchmark::Shutdown();
    return 0;
}
