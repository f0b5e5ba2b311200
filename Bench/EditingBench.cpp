#include "DataFolder.h"
#include "EditSession.h"
#include "Ratios.h"
#include "Sample.h"
#include "TestSupport.h"
#include "VELEditCommands.h"
#include "VELORBUtils.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int billCount = 5000;

/// The audit of one large unit, generated once.
class LargeAudit
{
public:
    static const LargeAudit& get()
    {
        static const LargeAudit audit;
        return audit;
    }

    ORBModel load() const { return VELShareORBUtils::loadORBModel(m_unitFile); }
    std::unique_ptr<IVELJobService> open() const
    {
        std::unique_ptr<IVELJobService> service(m_session.facade().createJobService({}, nullptr));
        service->openModel(load(), m_file.unit());
        return service;
    }

private:
    LargeAudit() { VELORBUtils::saveModelToFile(std::exchange(m_file.model, {}), m_unitFile); }

    QString writePriced() const
    {
        writeSample(m_folder.path("priced.vel5"), {.bills = billCount, .singleUnit = true});
        return m_folder.path("priced.vel5");
    }

    TempFolder m_folder;
    QString m_unitFile = m_folder.path("audit.ORB");
    HostSession m_session{{{initEngine, getSHYSServiceFacade}, VELInstallPathUtils::getDataPath()}, writePriced()};
    OpenFile m_file = m_session.read();
};

void deleteBills(IVELJobService& service, int first, int count)
{
    const ORBTable bills = businessTable(service.getProjModel(), ptnFBFXBQItem);
    const ORBRecordList rows;
    for (int position = first; position < first + count; ++position)
        rows.add(bills[position]);
    VELEditCommands::deleteRows(service, rows);
}

void loadAuditUnit(benchmark::State& state)
{
    const LargeAudit& audit = LargeAudit::get();
    std::vector<ORBModel> loaded; // freeing them is no part of loading
    for ([[maybe_unused]] auto round : state)
        loaded.push_back(audit.load());
}
BENCHMARK(loadAuditUnit)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The first deletion after loading also pays for whatever the model sets up on first use.
void deleteFirstBill(benchmark::State& state)
{
    const std::unique_ptr<IVELJobService> service = LargeAudit::get().open();
    for ([[maybe_unused]] auto round : state)
        deleteBills(*service, billCount / 2, 1);
}
BENCHMARK(deleteFirstBill)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Each round deletes, in one command, bills that were never deleted before.
void deleteAndRestoreBills(benchmark::State& state)
{
    const std::unique_ptr<IVELJobService> service = LargeAudit::get().open();
    deleteBills(*service, 0, 1);
    int first = 1;
    for ([[maybe_unused]] auto round : state) {
        deleteBills(*service, first, static_cast<int>(state.range(0)));
        first += billCount / 5;
    }
}
BENCHMARK(deleteAndRestoreBills)->Arg(1)->Arg(50)->Arg(500)->Iterations(5)->Unit(benchmark::kMillisecond);

const bench::Ratio one("delete and restore a bill, over loading its unit", "deleteAndRestoreBills/1", {"loadAuditUnit"},
                       bench::atMost(0.05));
const bench::Ratio firstUse("the first deletion after a load, over that load", "deleteFirstBill", {"loadAuditUnit"},
                            bench::atMost(0.05));
const bench::Ratio growth("delete and restore, 10x the bills", "deleteAndRestoreBills/500",
                          {"deleteAndRestoreBills/50"}, bench::atMost(13));

} // namespace
