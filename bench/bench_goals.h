// A benchmark program's main that runs its benchmarks, then prints each goal: the pair, their ratio, met or not.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// A goal compares the CPU time of a subject with that of a peer measured in the same run, or, where
// there is no peer, with a time budget.
struct BenchGoal {
    enum Kind {
        WITHIN,   // subject time / peer time at most limit: "within 1.3 x the peer"
        SPEED,    // peer time / subject time at least limit: "4 x as fast as the peer", "0.9 x its throughput"
        AT_MOST,  // subject time at most limit seconds; no peer
    };
    std::string what;
    std::string subject;  // benchmark names as reported
    std::string peer;
    Kind kind;
    double limit;
    double peerScale = 1.0;  // the peer's time is multiplied by it: 10 compares a tenfold load with one
};

namespace bench_goals_detail {

// Keeps the fastest CPU time of each benchmark (the best of its repetitions, else the median of those
// reported as aggregates only), in seconds, and hands every run on to the reporter of the chosen format.
class Collector : public benchmark::BenchmarkReporter {
public:
    explicit Collector(benchmark::BenchmarkReporter* shown) : shown(shown) {}

    std::map<std::string, double> seconds;

    bool ReportContext(const Context& context) override { return shown->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median) continue;
            double s = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            const std::string name = r.run_name.str();
            auto it = seconds.find(name);
            if (it == seconds.end() || (!median && s < it->second)) seconds[name] = s;
        }
        shown->ReportRuns(runs);
    }
    void Finalize() override { shown->Finalize(); }

private:
    benchmark::BenchmarkReporter* shown;
};

inline std::string Duration(double s)
{
    char text[32];
    if (s >= 1e-3)
        snprintf(text, sizeof text, "%.3f ms", s * 1e3);
    else if (s >= 1e-6)
        snprintf(text, sizeof text, "%.2f us", s * 1e6);
    else
        snprintf(text, sizeof text, "%.1f ns", s * 1e9);
    return text;
}

}  // namespace bench_goals_detail

// Runs the benchmarks chosen on the command line; a goal whose pair did not both run is left out.
inline int RunBenchmarksWithGoals(int argc, char** argv, const std::vector<BenchGoal>& goals)
{
    // The goals follow a table on standard output, and go to standard error after JSON.
    std::string format = "console";
    for (int i = 1; i < argc; i++)
        if (std::string(argv[i]).rfind("--benchmark_format=", 0) == 0) format = argv[i] + 19;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::ConsoleReporter console(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::JSONReporter json;
    benchmark::BenchmarkReporter* shown = format == "json" ? static_cast<benchmark::BenchmarkReporter*>(&json) : &console;
    FILE* out = shown == &console ? stdout : stderr;
    bench_goals_detail::Collector collector(shown);
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    for (const BenchGoal& g : goals) {
        auto s = collector.seconds.find(g.subject), p = collector.seconds.find(g.peer);
        if (g.kind == BenchGoal::AT_MOST) {
            if (s == collector.seconds.end()) continue;
            fprintf(out, "goal: %s: %s %s (goal <= %s) %s\n", g.what.c_str(), g.subject.c_str(),
                    bench_goals_detail::Duration(s->second).c_str(), bench_goals_detail::Duration(g.limit).c_str(),
                    s->second <= g.limit ? "met" : "NOT MET");
            continue;
        }
        if (s == collector.seconds.end() || p == collector.seconds.end() || s->second <= 0) continue;
        const bool speed = g.kind == BenchGoal::SPEED;
        const double peer = p->second * g.peerScale;
        const double ratio = speed ? peer / s->second : s->second / peer;
        const bool met = speed ? ratio >= g.limit : ratio <= g.limit;
        char scale[32] = "";
        if (g.peerScale != 1.0) snprintf(scale, sizeof scale, " (x %g)", g.peerScale);
        fprintf(out, "goal: %s: %s %s, %s %s%s: %.2f x %s (goal %s %.2f) %s\n", g.what.c_str(), g.subject.c_str(),
               bench_goals_detail::Duration(s->second).c_str(), g.peer.c_str(),
               bench_goals_detail::Duration(p->second).c_str(), scale, ratio,
               speed ? "the peer's speed" : "the peer's time", speed ? ">=" : "<=", g.limit,
               met ? "met" : "NOT MET");
    }
    fflush(out);
    return 0;
}
