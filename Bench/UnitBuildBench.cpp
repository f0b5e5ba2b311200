#include "AuditContext.h"
#include "Build/KAVJobModelBuilder.h"
#include "DataFolder.h"
#include "Ratios.h"
#include "Sample.h"
#include "TestSupport.h"
#include "VELORBUtils.h"

#include <benchmark/benchmark.h>

namespace {

/// The file of a priced sample unit, and the way from it to its audit.
class UnitFiles
{
public:
    explicit UnitFiles(const benchmark::State& state)
    {
        const SampleOptions options{.bills = static_cast<int>(state.range(0))};
        VELORBUtils::saveModelToFile(makeSampleUnit(Template::BillUnit, options), m_pricedFile);
    }

    ORBModel load() const { return VELShareORBUtils::loadORBModel(m_pricedFile); }
    ORBModel build(ORBModel priced)
    {
        return KAVJobModelBuilder(nullptr, &m_context, KAVProductType::Budget, KAVTransData::Standard, {}, nullptr, {})
            .buildModel(priced, true, true, {});
    }
    void save(const ORBModel& audit) const { VELORBUtils::saveModelToFile(audit, m_folder.path("audit.ORB")); }

private:
    AuditContext m_context{VELInstallPathUtils::getDataPath()};
    TempFolder m_folder;
    QString m_pricedFile = m_folder.path("priced.ORB");
};

void loadPricedUnit(benchmark::State& state)
{
    const UnitFiles files(state);
    for ([[maybe_unused]] auto round : state)
        files.load();
}
BENCHMARK(loadPricedUnit)->Arg(500)->Unit(benchmark::kMillisecond);

void saveAuditUnit(benchmark::State& state)
{
    UnitFiles files(state);
    const ORBModel audit = files.build(files.load());
    for ([[maybe_unused]] auto round : state)
        files.save(audit);
}
BENCHMARK(saveAuditUnit)->Arg(500)->Unit(benchmark::kMillisecond);

void generateUnit(benchmark::State& state)
{
    UnitFiles files(state);
    for ([[maybe_unused]] auto round : state)
        files.save(files.build(files.load()));
}
BENCHMARK(generateUnit)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

const bench::Ratio overFiles("priced file to audit file, over the load and the save", "generateUnit/500",
                             {"loadPricedUnit/500", "saveAuditUnit/500"}, bench::atMost(2));
const bench::Ratio growth("priced file to audit file, 10x the bills", "generateUnit/5000", {"generateUnit/500"},
                          bench::atMost(13));

} // namespace
