#include "HostSession.h"
#include "MatchForm.h"
#include "Ratios.h"
#include "Sample.h"
#include "TestSupport.h"

#include <benchmark/benchmark.h>

namespace {

/// A sample project and its revision: two paired units, one dropped and one added.
struct TwoProjects
{
    explicit TwoProjects(const benchmark::State& state)
    {
        const int bills = static_cast<int>(state.range(0));
        writeSample(submitted, {.bills = bills});
        writeSample(audited, {.bills = bills, .revised = true});
    }

    HostSetup setup{{initEngine, getSHYSServiceFacade}, COSTAUDIT_DATA_DIR};
    TempFolder folder;
    QString submitted = folder.path("submitted.vel5");
    QString audited = folder.path("audited.vel5");
    QString audit = folder.path("audit.kav5");
};

void contrastProjects(benchmark::State& state)
{
    const TwoProjects files(state);
    for ([[maybe_unused]] auto round : state) {
        const HostSession session(files.setup, files.audited);
        MatchForm form;
        session.write(session.contrastWith(files.submitted, form).value(), files.audit);
    }
}
BENCHMARK(contrastProjects)->Arg(500)->Arg(5000)->UseRealTime()->Unit(benchmark::kMillisecond);

void generateFromAudited(benchmark::State& state)
{
    const TwoProjects files(state);
    for ([[maybe_unused]] auto round : state) {
        const HostSession session(files.setup, files.audited);
        session.write(session.read(), files.audit);
    }
}
BENCHMARK(generateFromAudited)->Arg(500)->UseRealTime()->Unit(benchmark::kMillisecond);

const bench::Ratio growth("a contrast, 10x the bills", "contrastProjects/5000", {"contrastProjects/500"},
                          bench::atMost(13));
const bench::Ratio overGenerating("a contrast over generating from one of its projects", "contrastProjects/500",
                                  {"generateFromAudited/500"}, bench::atMost(1.5));

} // namespace
