// Runs every registered benchmark on the active code path and ends the
// report with one ratio line per comparison and frame size.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/compare.h"
#include "primitives/dispatch.h"

namespace bench {

namespace {

struct Comparison {
    std::string op;
    double target;
};

std::vector<Comparison>& comparisons() {
    static std::vector<Comparison> list;
    return list;
}

const int kSizes[][2] = {{800, 600}, {1920, 1080}};

std::string sizeName(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

void add(const std::string& name, const Body& body, int w, int h) {
    benchmark::RegisterBenchmark(name.c_str(), [body, w, h](benchmark::State& s) {
        body(s, w, h);
        s.SetItemsProcessed(s.iterations() * int64_t{w} * h);
    })->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// Keeps the mean real time per iteration of every run, by name.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                ns[r.run_name.function_name] = r.real_accumulated_time * 1e9 / double(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

void compare(const std::string& op, double target, Body ours, Body reference) {
    comparisons().push_back({op, target});
    for (auto& s : kSizes) {
        add("ours/" + op + "/" + sizeName(s[0], s[1]), ours, s[0], s[1]);
        add("ref/" + op + "/" + sizeName(s[0], s[1]), reference, s[0], s[1]);
    }
}

void compare(const std::string& op, double target, Prepare ours, Prepare reference) {
    auto body = [](Prepare prepare) {
        return [prepare](benchmark::State& state, int w, int h) {
            Call call = prepare(w, h);
            for (auto _ : state) call();
        };
    };
    compare(op, target, Body(body(ours)), Body(body(reference)));
}

void single(const std::string& op, Body ours) {
    for (auto& s : kSizes) add("ours/" + op + "/" + sizeName(s[0], s[1]), ours, s[0], s[1]);
}

}  // namespace bench

int main(int argc, char** argv) {
    prim::selectCodePath();
    cv::setNumThreads(1);  // the control starts no threads: compare single-threaded
    benchmark::Initialize(&argc, argv);
    bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::printf("code path: %s\n",
                prim::kernels().path == prim::CodePath::Avx2 ? "avx2" : "portable");
    for (const auto& c : bench::comparisons())
        for (auto& s : bench::kSizes) {
            const std::string size = bench::sizeName(s[0], s[1]);
            auto o = collector.ns.find("ours/" + c.op + "/" + size);
            auto r = collector.ns.find("ref/" + c.op + "/" + size);
            if (o == collector.ns.end() || r == collector.ns.end()) continue;
            std::printf("ratio %s %s %.0f %.0f %.3f %.2f\n", c.op.c_str(), size.c_str(), o->second,
                        r->second, o->second / r->second, c.target);
        }
    benchmark::Shutdown();
    return 0;
}
