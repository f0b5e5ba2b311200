#include "DataFolder.h"
#include "MIRFiles.h"
#include "Outdated.h"
#include "Ratios.h"
#include "TestSupport.h"
#include "UnpackedFile.h"
#include "Upgrade/KAVNewBidUpdateService.h"
#include "VELORBUtils.h"
#include "VELSysUtils.h"

#include <benchmark/benchmark.h>

#include <chrono>

using VELShareORBUtils::loadORBModel;

namespace {

constexpr int firstUnitID = 5;

/// An outdated project of units of 500 bills, written once for each number of units.
QString outdatedProject(int units)
{
    static const TempFolder folder;
    QString file = folder.path(QStringLiteral("%1.kav5").arg(units));
    if (!fileExists(file))
        writeOutdatedSample({{initEngine, getSHYSServiceFacade}, COSTAUDIT_DATA_DIR}, file,
                            {.units = units, .bills = 500});
    return file;
}

/// Times the batch of units alone, within a whole upgrade.
class TimedUpgrade : public KAVNewBidUpdateService
{
public:
    using KAVNewBidUpdateService::KAVNewBidUpdateService;

    bool updateAllJobData() override
    {
        const auto start = std::chrono::steady_clock::now();
        const bool changed = KAVNewBidUpdateService::updateAllJobData();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return changed;
    }

    double seconds = 0;
};

/// Its arguments are the units and the processors; without processors, memory admits one worker at a time.
void upgradeUnits(benchmark::State& state)
{
    const int processors = static_cast<int>(state.range(1));
    const VELSysUtils::CPUCountScope cpus(std::max(processors, 1));
    const VELSysUtils::PhysicalMemoryScope memory(1LL << 40, processors > 0 ? 1LL << 40 : 0);
    AuditContext context(VELInstallPathUtils::getDataPath());
    for ([[maybe_unused]] auto round : state) {
        const auto files = unpackFile(outdatedProject(static_cast<int>(state.range(0))), {});
        auto* project = dynamic_cast<IVELBidDataProvider*>(files.get());
        TimedUpgrade upgrade(&context, project, nullptr, KAVProductType::Budget, project,
                             project->getReadOnlyBidModel(), KAVTransData::Standard);
        upgrade.updateBid();
        state.SetIterationTime(upgrade.seconds);
    }
}
BENCHMARK(upgradeUnits)->Args({1, 0})->Args({32, 0})->Args({32, 8})->UseManualTime()->Unit(benchmark::kMillisecond);

/// What the upgrade of a node's unit reads and writes: the file as it was and as it is, the template and the
/// submitted-side copy; the rebuilt unit, and the same once it is synchronised.
void loadAndSaveUnitFiles(benchmark::State& state)
{
    const auto files = unpackFile(outdatedProject(1), {});
    const QString name = CVELFileName.arg(firstUnitID);
    const QString file = files->getORBFilesPath() + name;
    const QString copy = getEditorFolder(files->getORBFilesPath()) + CVELFilesFolderName + u'/' + name;
    for ([[maybe_unused]] auto round : state) {
        const std::array models{loadORBModel(file), loadORBModel(file), loadAuditTemplate(Template::BillUnit),
                                loadORBModel(copy)};
        VELORBUtils::saveModelToFile(models[0], file);
        VELORBUtils::saveModelToFile(models[0], file);
    }
}
BENCHMARK(loadAndSaveUnitFiles)->UseRealTime()->Unit(benchmark::kMillisecond);

const bench::Ratio overFiles("upgrade of a unit, over its loads and saves", "upgradeUnits/1/0",
                             {"loadAndSaveUnitFiles"}, bench::atMost(2));
const bench::Ratio speedUp("upgrade of 32 units, one by one over 8 processors", "upgradeUnits/32/0",
                           {"upgradeUnits/32/8"}, bench::atLeast(4));

} // namespace
