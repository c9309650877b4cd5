// The main of every benchmark: runs the registered cases with repetitions
// and prints one line per case, "name: median unit", for scripts/bench.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class LineReporter : public benchmark::BenchmarkReporter {
public:
    // Returning true lets the library go on to run the cases; false would stop it before the first
    // one.
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // Single runs and the other aggregates, such as mean and stddev, arrive here too and
            // are skipped. Letting them through would give several lines with the same name.
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
                continue;
            double value = run.GetAdjustedRealTime();
            const char* unit = benchmark::GetTimeUnitString(run.time_unit);
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            std::printf("%s: %.3f %s\n", name.c_str(), value, unit);
            for (const auto& [counter, figure] : run.counters)
                std::printf("%s.%s: %.3f\n", name.c_str(), counter.c_str(), double(figure));
            std::fflush(stdout);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    // Both flags go right after the program name, ahead of the caller's arguments, so a repetition
    // count given on the command line is parsed later and wins. The vector holds bare pointers, so
    // the two strings must outlive it.
    args.insert(args.begin() + 1, repetitions.data());
    args.insert(args.begin() + 2, aggregates.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    LineReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
