#include "HostSession.h"
#include "MIRZipFile.h"
#include "Ratios.h"
#include "Sample.h"
#include "TestSupport.h"
#include "UnpackedFile.h"
#include "VELORBUtils.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void generate(const QString& priced, const QString& audit)
{
    const HostSession session({{initEngine, getSHYSServiceFacade}, COSTAUDIT_DATA_DIR}, priced);
    session.write(session.read(), audit);
}

/// A project of 32 units of 500 bills, and its audit.
struct LargeProject
{
    LargeProject()
    {
        writeSample(priced, {.units = 32, .bills = 500});
        generate(priced, audit);
    }

    static const LargeProject& get()
    {
        static const LargeProject project;
        return project;
    }

    TempFolder folder;
    QString priced = folder.path("priced.vel5");
    QString audit = folder.path("audit.kav5");
};

void generateProject(benchmark::State& state)
{
    const LargeProject& project = LargeProject::get();
    for ([[maybe_unused]] auto round : state)
        generate(project.priced, project.folder.path("again.kav5"));
}
BENCHMARK(generateProject)->UseRealTime()->Unit(benchmark::kMillisecond);

/// One after the other, as the merge does. The loading of the units is not timed.
void saveProjectUnits(benchmark::State& state)
{
    const auto files = unpackFile(LargeProject::get().audit, {});
    for ([[maybe_unused]] auto round : state) {
        std::chrono::duration<double> saving{};
        for (const IVELJobFileInfo* entry : dynamic_cast<IVELBidDataProvider&>(*files).getNodeFileInfos()) {
            const ORBModel unit = VELShareORBUtils::loadORBModel(entry->getFilePath());
            const auto start = std::chrono::steady_clock::now();
            VELORBUtils::saveModelToFile(unit, entry->getFilePath());
            saving += std::chrono::steady_clock::now() - start;
        }
        state.SetIterationTime(saving.count());
    }
}
BENCHMARK(saveProjectUnits)->UseManualTime()->Unit(benchmark::kMillisecond);

/// Unpacks the priced archive and packs the audit's.
void readAndWriteArchives(benchmark::State& state)
{
    const LargeProject& project = LargeProject::get();
    const auto auditFiles = unpackFile(project.audit, {});
    for ([[maybe_unused]] auto round : state) {
        const TempFolder folder;
        MIRZipFile(project.priced).extractTo(folder.path("priced"));
        MIRZipFile audit;
        audit.addFolder(auditFiles->getWorkPath());
        audit.saveToFile(folder.path("audit.kav5"));
    }
}
BENCHMARK(readAndWriteArchives)->UseRealTime()->Unit(benchmark::kMillisecond);

const bench::Ratio overhead("a project of 32 units over its saves and archives", "generateProject",
                            {"saveProjectUnits", "readAndWriteArchives"}, bench::atMost(1.5));

} // namespace
