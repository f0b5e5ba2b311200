#include "ORB.h"
#include "Ratios.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

constexpr int fewRows = 2'000;
constexpr int manyRows = 200'000;
constexpr int keyCount = 1'000;
const QString codeField = QStringLiteral("Code");

QString codeOf(int id)
{
    return QStringLiteral("0105%1").arg(id, 8, 10, QChar(u'0'));
}

/// With `idStep` 1 the ids run in order. Otherwise they have gaps, which only the index can bridge, and the rows that
/// are asked for lie all over the table, so a scan would show.
ORBTable makeTable(int rowCount, int idStep)
{
    ORBTableSchema schema("Item");
    schema.addField(ORBFieldSchema::key("ItemID"));
    schema.addField(ORBFieldSchema::data(codeField, DataType::Text));
    schema.addField(ORBFieldSchema::data("Kind", DataType::Integer, "1"));
    const ORBModel model = ORBModel::create();
    const ModeScope schemaChange(model, ModelMode::SchemaChange);
    const ORBTable table = model.addDatabase("Business").addTable(schema);

    const int stride = rowCount / keyCount;
    for (int position = 0; position < rowCount; ++position) {
        const int id = idStep == 1 ? position : (position % stride * keyCount + position / stride) * idStep;
        const ORBRecord row = table.newRecord();
        row.setID(id);
        row.setAsString(codeField, codeOf(id));
        table.append(row);
    }
    return table;
}

/// Times `find` over the same keys whatever the size of the table, with the index already built.
template <class MakeKey, class Find>
void lookUp(benchmark::State& state, int idStep, MakeKey makeKey, Find find)
{
    static std::map<std::pair<int, int>, ORBTable> tables;
    const int rowCount = static_cast<int>(state.range(0));
    ORBTable& table = tables[{rowCount, idStep}];
    if (!table)
        table = makeTable(rowCount, idStep);

    std::vector<decltype(makeKey(0))> keys;
    for (int id = 0; id < keyCount * idStep; id += idStep) {
        keys.push_back(makeKey(id));
        if (find(table, keys.back()).id() != id)
            return state.SkipWithError("the wrong row was found");
    }
    for ([[maybe_unused]] auto iteration : state) {
        for (const auto& key : keys)
            benchmark::DoNotOptimize(find(table, key));
    }
}

constexpr int gappedIds = 7;

void lookUpIds(benchmark::State& state, int idStep)
{
    lookUp(
        state, idStep, [](int id) { return id; }, [](const ORBTable& table, int id) { return table.findByID(id); });
}

void findByID(benchmark::State& state)
{
    lookUpIds(state, 1);
}

void findByIDWithGaps(benchmark::State& state)
{
    lookUpIds(state, gappedIds);
}

void locate(benchmark::State& state)
{
    lookUp(state, gappedIds, codeOf,
           [](const ORBTable& table, const QString& code) { return table.locate(codeField, code); });
}

void equalityFilter(benchmark::State& state)
{
    lookUp(
        state, gappedIds, [](int id) { return QStringLiteral("(Kind = 1) and (Code = '%1')").arg(codeOf(id)); },
        [](const ORBTable& table, const QString& filter) { return table.createRecordList(filter)[0]; });
}

BENCHMARK(findByID)->Arg(fewRows)->Arg(manyRows);
BENCHMARK(findByIDWithGaps)->Arg(fewRows)->Arg(manyRows);
BENCHMARK(locate)->Arg(fewRows)->Arg(manyRows);
BENCHMARK(equalityFilter)->Arg(fewRows)->Arg(manyRows);

bench::Ratio hundredfold(const std::string& name)
{
    return {name + ", 100x the rows",
            name + '/' + std::to_string(manyRows),
            {name + '/' + std::to_string(fewRows)},
            bench::atMost(3)};
}

const bench::Ratio ratios[] = {hundredfold("findByID"), hundredfold("findByIDWithGaps"), hundredfold("locate"),
                               hundredfold("equalityFilter")};

} // namespace
