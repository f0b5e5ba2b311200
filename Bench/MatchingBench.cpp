#include "DataFolder.h"
#include "KAVNewItemSyncronizer.h"
#include "PricedUnits.h"
#include "Ratios.h"
#include "UnitComposer.h"

#include <benchmark/benchmark.h>

namespace {

enum class Keys { Distinct, Shared };

/// Times `match` on fresh copies of a priced unit and of an audit unit that has the same rows in `tables`.
template <class Match>
void timeMatching(benchmark::State& state, const ORBModel& priced, const QStringList& tables, Match match)
{
    ORBModel audited;
    ORBModel submitted;
    for ([[maybe_unused]] auto round : state) {
        state.PauseTiming();
        submitted = priced.clone();
        audited = loadAuditTemplate(Template::BillUnit);
        for (const QString& table : tables)
            businessTable(audited, table).appendFrom(businessTable(priced, table));
        state.ResumeTiming();
        match(businessTable(audited, tables.last()), businessTable(submitted, tables.last()));
    }
}

/// Roots of a tree table, the costliest kind to choose among.
void matchTable(benchmark::State& state, Keys keys)
{
    const UnitComposer unit(loadPricedTemplate(Template::BillUnit));
    for (int number = 0; number < state.range(0); ++number) {
        unit.add(ptnProvisionalAmountDetail,
                 {{pfnDescription, keys == Keys::Shared ? 0 : number}, {pfnQuantity, 2}, {pfnRate, number}});
    }
    timeMatching(state, unit.model(), {ptnProvisionalAmountDetail}, [](const ORBTable& ours, const ORBTable& theirs) {
        KAVNewItemSyncronizer::doMatchData_Normal(ours, theirs, pfnDescription, {}, true);
    });
}
BENCHMARK_CAPTURE(matchTable, distinct, Keys::Distinct)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(matchTable, shared, Keys::Shared)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void matchBills(benchmark::State& state, Keys keys)
{
    const ORBModel unit = makeRegularUnit(static_cast<int>(state.range(0)));
    if (keys == Keys::Shared) {
        for (const QString& table : {ptnResource, ptnFBFXNormItem, ptnFBFXBQItem}) {
            for (const ORBRecord& row : businessTable(unit, table))
                row.setAsString(pfnCode, "1");
        }
    }
    timeMatching(state, unit, {ptnResource, ptnFBFXLMMDetail, ptnFBFXNormItem, ptnFBFXBQItemTitle, ptnFBFXBQItem},
                 [](const ORBTable& ours, const ORBTable& theirs) {
                     for (int bill = 0; bill < ours.recordCount(); ++bill)
                         KAVNewItemSyncronizer::matchBQItem_SH(ours[bill], theirs[bill]);
                 });
}
BENCHMARK_CAPTURE(matchBills, distinct, Keys::Distinct)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(matchBills, shared, Keys::Shared)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

const bench::Ratio tableGrowth("matching a table, 10x the rows", "matchTable/distinct/50000",
                               {"matchTable/distinct/5000"}, bench::atMost(13));
const bench::Ratio sharedTableGrowth("matching a table of one key, 10x the rows", "matchTable/shared/50000",
                                     {"matchTable/shared/5000"}, bench::atMost(13));
const bench::Ratio billGrowth("matching a unit, 10x the bills", "matchBills/distinct/5000", {"matchBills/distinct/500"},
                              bench::atMost(13));
const bench::Ratio sharedBillGrowth("matching a unit of one code, 10x the bills", "matchBills/shared/5000",
                                    {"matchBills/shared/500"}, bench::atMost(13));

} // namespace
