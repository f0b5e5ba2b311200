#include "Ratios.h"
#include "VELServiceFacade.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <iostream>

namespace {

/// Keeps every repetition for the targets, and prints the fastest of each benchmark.
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    CollectingReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        const Run* shown = nullptr;
        for (const Run& run : runs) {
            if (run.error_occurred) {
                m_failed = true;
                return ConsoleReporter::ReportRuns({run});
            }
            if (run.run_type != Run::RT_Iteration)
                continue;
            collect(run);
            if (!shown || run.GetAdjustedRealTime() < shown->GetAdjustedRealTime())
                shown = &run;
        }
        if (shown)
            ConsoleReporter::ReportRuns({*shown});
    }

    const bench::Results& results() const { return m_results; }
    bool failed() const { return m_failed; }

private:
    void collect(const Run& run)
    {
        const benchmark::BenchmarkName& name = run.run_name;
        bench::Measurements& measured = m_results[name.function_name + (name.args.empty() ? "" : "/") + name.args];
        measured.seconds.push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
        for (const auto& [counter, value] : run.counters)
            measured.counters[counter].push_back(value);
    }

    bench::Results m_results;
    bool m_failed = false;
};

} // namespace

/// Exits with 1 when a benchmark fails or a target is missed.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    VELBaseServiceORBEngineLoader().initEngine(COSTAUDIT_DATA_DIR);

    // The defaults go first, so that the command line overrides them.
    char repetitions[] = "--benchmark_repetitions=5";
    char minimumTime[] = "--benchmark_min_time=0.1";
    char interleaving[] = "--benchmark_enable_random_interleaving=true"; // a busy spell then hits no single benchmark
    std::vector<char*> arguments{argv[0], repetitions, minimumTime, interleaving};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 2;

    const bool isFiltered = !benchmark::GetBenchmarkFilter().empty();
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return bench::reportTargets(reporter.results(), isFiltered, std::cout) && !reporter.failed() ? 0 : 1;
}
