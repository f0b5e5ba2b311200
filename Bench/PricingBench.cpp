#include "PricedUnits.h"
#include "Ratios.h"

#include <benchmark/benchmark.h>

namespace {

/// Reads every calculated field of a unit that has nothing remembered and no index yet, as after a load.
void readAmounts(benchmark::State& state)
{
    const ORBModel original = makeRegularUnit(static_cast<int>(state.range(0)));
    ORBModel unit;
    for ([[maybe_unused]] auto round : state) {
        state.PauseTiming();
        unit = original.clone();
        state.ResumeTiming();
        for (const ORBTable& table : unit[0].tables()) {
            const ORBTableSchema& schema = table.tableSchema();
            for (const ORBRecord& row : table) {
                for (int field = 0; field < schema.fieldCount(); ++field) {
                    if (schema[field].kind == FieldKind::Calculated)
                        benchmark::DoNotOptimize(row.isNull(field));
                }
            }
        }
    }
}
BENCHMARK(readAmounts)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

const bench::Ratio growth("reading every calculated amount, 10x the bills", "readAmounts/5000", {"readAmounts/500"},
                          bench::atMost(13));

} // namespace
