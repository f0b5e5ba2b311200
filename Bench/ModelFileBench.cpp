#include "Ratios.h"
#include "TestSupport.h"
#include "VELORBUtils.h"

#include <QFileInfo>
#include <QSet>

#include <benchmark/benchmark.h>

#include <random>
#include <variant>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr int rowCount = 50000;
constexpr int fieldCount = 36;

using Cell = std::variant<std::monostate, bool, int, double, QString>;
using PlainRows = std::vector<std::vector<Cell>>;
using Random = std::mt19937;

struct ColumnRule
{
    int count;
    DataType type;
    Cell (*make)(int row, Random& random);
};

/// The 35 fields beside the key, like those of detail lines.
// clang-format off
const ColumnRule columnRules[] = {
    {2, DataType::Integer, [](int row, Random&) -> Cell { return row / 10; }},
    {4, DataType::Integer, [](int, Random& random) -> Cell { return static_cast<int>(random() % 20); }},
    {4, DataType::Boolean, [](int, Random& random) -> Cell { return random() % 8 == 0; }},
    {8, DataType::Float, [](int, Random& random) -> Cell { return static_cast<double>(random() % 1000000) / 100; }},
    {2, DataType::Float, [](int, Random& random) -> Cell { return static_cast<double>(random()) / 7919; }},
    {3, DataType::Float, [](int, Random&) -> Cell { return {}; }},
    {1, DataType::Text, [](int row, Random&) -> Cell { return QStringLiteral("0101%1").arg(row, 8, 10, QChar(u'0')); }},
    {4, DataType::Text, [](int, Random& random) -> Cell { return QStringLiteral("现浇混凝土 C%1").arg(random() % 3000); }},
    {4, DataType::Text, [](int, Random& random) -> Cell { return QStringLiteral("m%1").arg(random() % 12); }},
    {3, DataType::Text, [](int, Random&) -> Cell { return {}; }},
};
// clang-format on

ORBTableSchema wideSchema(const QString& name)
{
    ORBTableSchema schema(name);
    schema.addField(ORBFieldSchema::key("ID"));
    for (const ColumnRule& rule : columnRules) {
        for (int count = 0; count < rule.count; ++count)
            schema.addField(ORBFieldSchema::data(QStringLiteral("Field%1").arg(schema.fieldCount()), rule.type));
    }
    return schema;
}

ORBModel emptyTables(int count)
{
    ORBModel model = ORBModel::create();
    const ModeScope schemaChange(model, ModelMode::SchemaChange);
    const ORBDatabase database = model.addDatabase("Main");
    for (int table = 0; table < count; ++table)
        database.addTable(wideSchema(QStringLiteral("Table%1").arg(table)));
    return model;
}

/// The same rows as plain vectors, as a model and as a file.
struct Sample
{
    Sample()
    {
        Random random(1);
        for (int row = 0; row < rowCount; ++row) {
            std::vector<Cell>& cells = rows.emplace_back(1, row + 1);
            for (const ColumnRule& rule : columnRules) {
                for (int count = 0; count < rule.count; ++count)
                    cells.push_back(rule.make(row, random));
            }
            addToModel(cells);
        }
        VELORBUtils::saveModelToFile(model, file);
    }

    void addToModel(const std::vector<Cell>& cells)
    {
        const ORBTable table = model[0][0];
        const ORBRecord row = table.newRecord();
        for (int field = 0; field < fieldCount; ++field) {
            row.setValue(field, QVariant::fromStdVariant(cells.at(field)));
            if (const auto* text = std::get_if<QString>(&cells[field]))
                distinctTexts.insert(*text);
        }
        table.append(row);
    }

    TempFolder folder;
    QString file = folder.path("Sample.ORB");
    PlainRows rows;
    ORBModel model = emptyTables(1);
    QSet<QString> distinctTexts;
};

const Sample& sample()
{
    static const Sample built;
    return built;
}

/// Times the making of a value without its destruction.
template <class Make>
void timeMaking(benchmark::State& state, Make make)
{
    for (auto _ : state) {
        std::optional made = make();
        benchmark::DoNotOptimize(made);
        state.PauseTiming();
        made.reset();
        state.ResumeTiming();
    }
}

void copyPlainRows(benchmark::State& state)
{
    timeMaking(state, [&rows = sample().rows] { return rows; });
}

void loadModelFile(benchmark::State& state)
{
    timeMaking(state, [&file = sample().file] { return VELShareORBUtils::loadORBModel(file); });
}

void saveModelFile(benchmark::State& state)
{
    const QString file = sample().folder.path("Saved.ORB");
    for (auto _ : state)
        VELORBUtils::saveModelToFile(sample().model, file);
    state.counters["fileBytes"] = static_cast<double>(QFileInfo(file).size());
}

/// A file that is all schema, as a template is: 100 tables of 36 fields.
void loadEmptyTables(benchmark::State& state)
{
    const TempFolder folder;
    const QString file = folder.path("Template.ORB");
    VELORBUtils::saveModelToFile(emptyTables(100), file);
    timeMaking(state, [&] { return VELShareORBUtils::loadORBModel(file); });
}

BENCHMARK(copyPlainRows)->Unit(benchmark::kMillisecond);
BENCHMARK(loadModelFile)->Unit(benchmark::kMillisecond);
BENCHMARK(saveModelFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(loadEmptyTables)->Unit(benchmark::kMillisecond);

const bench::Ratio load("loading a model over a deep copy", "loadModelFile", {"copyPlainRows"}, bench::atMost(10));
const bench::Ratio save("saving a model over a deep copy", "saveModelFile", {"copyPlainRows"}, bench::atMost(10));

#ifdef __GLIBC__

double heapBytes()
{
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

void loadedModelMemory(benchmark::State& state)
{
    size_t textBytes = 0;
    for (const QString& text : sample().distinctTexts)
        textBytes += sizeof(QArrayData) + (text.size() + 1) * sizeof(QChar);
    for (auto _ : state) {
        const double before = heapBytes();
        const ORBModel model = VELShareORBUtils::loadORBModel(sample().file);
        const double cellBytes = heapBytes() - before - static_cast<double>(textBytes);
        state.counters["bytesPerCell"] = cellBytes / (rowCount * fieldCount);
    }
}

BENCHMARK(loadedModelMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

const bench::Figure memory("bytes a stored cell of a loaded model", "loadedModelMemory", "bytesPerCell",
                           bench::atMost(24));

#endif

} // namespace
