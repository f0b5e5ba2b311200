#include "DataFolder.h"
#include "Ratios.h"
#include "UnitComposer.h"
#include "VELShareBQItemUtils.h"

#include <benchmark/benchmark.h>

namespace {

/// As a restore of every bill does. Half the bills are locked, so no title's state is a foregone conclusion.
void syncTitleLocks(benchmark::State& state)
{
    const UnitComposer unit(loadPricedTemplate(Template::BillUnit));
    ORBRecord title;
    for (int number = 0; number < state.range(0); ++number) {
        if (number % 50 == 0)
            title = unit.addTitle("分部");
        unit.addBill(title, "0101", "清单", "1").setAsBoolean(pfnBQRateLocked, number % 50 < 25);
    }
    const ORBTable bills = businessTable(unit.model(), ptnFBFXBQItem);
    for ([[maybe_unused]] auto round : state) {
        for (const ORBRecord& bill : bills)
            VELShareBQItemUtils::sysTitleItemBQRateLocked(bill);
    }
}
BENCHMARK(syncTitleLocks)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

const bench::Ratio growth("title locks from every bill, 10x the bills", "syncTitleLocks/5000", {"syncTitleLocks/500"},
                          bench::atMost(13));

} // namespace
