/*
 * Checks that a model survives saving and loading, and that damaged, inconsistent or oversized
 * data is refused with an ORBException that tells the cause. Two layers are tested: encodeModel
 * and decodeModel work on the whole file with its checksum, orb::encodeContent and
 * orb::decodeContent on the CBOR content behind it. Going straight to the content lets a test
 * reach the checks that a checksum failure would otherwise hide. Bad input is derived from good
 * bytes by cutting them, flipping a bit or replacing one CBOR item.
 */
#include "FileOperationHook.h"
#include "MIRFiles.h"
#include "ORBFile.h"
#include "StoredModels.h"
#include "TestSupport.h"
#include "VELORBUtils.h"

#include <QCborArray>
#include <QCborValue>

#include <bit>
#include <random>

namespace {

using namespace stored;

auto attributesOf(const Field& f)
{
    // The tuple holds references, so it must be compared while the field still lives. An attribute
    // that is not listed here goes unchecked by the table comparison.
    return std::tie(f.name, f.kind, f.dataType, f.displayName, f.defaultExpression, f.formula, f.required, f.readOnly,
                    f.trimSpace, f.isIndexField, f.masterTableName, f.masterDatabaseName, f.owning);
}

void expectSameTable(const ORBTable& actual, const ORBTable& expected)
{
    SCOPED_TRACE(expected.fullName());
    EXPECT_EQ(actual.fullName(), expected.fullName());
    EXPECT_EQ(actual.displayName(), expected.displayName());
    EXPECT_EQ(actual.tableKind(), expected.tableKind());
    // A failed ASSERT leaves this function alone, not the calling test. Both counts must agree
    // before the loops below index the actual table by the positions of the expected one.
    ASSERT_EQ(actual.tableSchema().fieldCount(), expected.tableSchema().fieldCount());
    ASSERT_EQ(actual.recordCount(), expected.recordCount());
    for (const Field& field : expected.tableSchema()) {
        SCOPED_TRACE(field.name);
        // The position comes from the expected schema and is used on both tables, so a changed
        // order of fields also counts as a difference.
        const int position = expected.tableSchema().indexOf(field.name);
        EXPECT_EQ(attributesOf(actual.tableSchema()[position]), attributesOf(field));
        for (int row = 0; row < expected.recordCount(); ++row) {
            // Nested tables are compared by recursion and other cells by their expression, so a
            // cell with 2+3 that came back as a plain 5 would be noticed.
            if (field.kind == FieldKind::NestedTable)
                expectSameTable(actual[row].asTable(position), expected[row].asTable(position));
            else
                EXPECT_EQ(actual[row].expression(position), expected[row].expression(position));
        }
    }
}

/// `value` with the item at `path`, a position for each level of arrays, replaced.
QCborValue replaced(const QCborValue& value, const QList<int>& path, const QCborValue& item)
{
    // The end of the path is reached, and the item takes the place of whatever stood there.
    if (path.isEmpty())
        return item;
    // Each level changes its own copy of the array and hands it up, so the value passed in stays
    // intact and can serve the next case.
    QCborArray items = value.toArray();
    items[path.first()] = replaced(items.at(path.first()), path.mid(1), item);
    return items;
}

bool isRefused(ORBModel (*decode)(const QByteArray&), const QByteArray& bytes)
{
    // Just an ORBException counts as a refusal. An exception of another type passes through and
    // fails the test.
    try {
        decode(bytes);
        return false;
    } catch (const ORBException&) {
        return true;
    }
}

QByteArray withBitFlipped(QByteArray bytes, int bit)
{
    // Bit 10, for example, lies in byte 10 / 8 = 1 under the mask 1 << 2. The array is passed by
    // value, so the caller's bytes keep their state.
    bytes[bit / 8] = static_cast<char>(bytes.at(bit / 8) ^ (1 << bit % 8));
    return bytes;
}

} // namespace

TEST(ModelFile, KeepsSchemasRowsAndIdCounters)
{
    const TempFolder folder;
    const ORBModel model = richModel();
    VELORBUtils::saveModelToFile(model, folder.path("a.ORB"));
    const ORBModel loaded = VELShareORBUtils::loadORBModel(folder.path("a.ORB"));

    EXPECT_EQ(loaded.mode(), ModelMode::Normal);
    EXPECT_EQ(loaded.fetchCommand(), 0);
    ASSERT_EQ(loaded.databaseCount(), 2);
    EXPECT_EQ(loaded[0].aliasName(), "Alias");
    const ORBTable bills = loaded.table("Main", "FBFX:Bill");
    expectSameTable(bills, model[0][0]);
    expectSameTable(loaded.table("Other", "Info"), model[1][0]);
    EXPECT_EQ(bills[0].asFloat("Amount"), 7.5);
    // This compares buffer addresses, not characters: after loading, a bill's Code and an equal
    // Name in another database must share one string.
    EXPECT_EQ(bills[0].asString("Code").constData(), bills[1].masterRecord("InfoID").asString("Name").constData());

    EXPECT_EQ(encodeModel(loaded), encodeModel(model));
    // The bytes depend on the content alone, so a clone encodes to exactly what the file holds.
    EXPECT_EQ(encodeModel(model.clone()), readFile(folder.path("a.ORB")));
    // The stored bills have the ids 7 and 0, so 41 can come only from a saved id counter, not from
    // the highest id in use. The nested Steps table keeps a counter of its own in the same way.
    EXPECT_EQ(bills.newRecord().id(), 41);
    EXPECT_EQ(bills[0].asTable("Steps").newRecord().id(), 31);
    EXPECT_EQ(decodeModel(encodeModel(ORBModel::create())).databaseCount(), 0);
}

TEST(ModelFile, KeepsEveryBitOfEveryValue)
{
    std::vector<double> floats{0.0, -0.0, 0.1 + 0.2, 1.0 / 3, -1.005, 1e-7, 5e-324, 8999999999.999999, 9e15, -1.7e308};
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937_64 random(1);
    for (int count = 0; count < 5000; ++count) {
        // The arithmetic shift by 0 to 63 bits keeps the sign and spreads the magnitudes, and the
        // division by a power of ten up to 10^8 adds decimals.
        const auto digits = static_cast<qint64>(random()) >> random() % 64;
        floats.push_back(static_cast<double>(digits) / std::pow(10, random() % 9));
    }
    // These lists are shorter than the floats. Past their end value() gives 0 and an empty string,
    // both when the rows are written and when they are compared.
    const QList<int> integers{INT_MIN, INT_MAX, 0, -1, INT_MAX, INT_MIN};
    // A lone surrogate has no valid UTF-8 form, and a NUL or a leading byte order mark is easily
    // lost in a conversion, so the texts must not pass through a lossy one.
    const QStringList texts{QString(QChar(0xD800)), QString(QChar(0)), "\uFEFF a ", "𠮷", QString(70000, u'土')};

    const ORBModel model =
        modelOf(schemaOf("T", {Field::data("F", DataType::Float), Field::data("I", DataType::Integer),
                               Field::data("S", DataType::Text)}));
    for (int row = 0; row < std::ssize(floats); ++row)
        addRow(model[0][0], {{"F", floats[row]}, {"I", integers.value(row)}, {"S", texts.value(row)}});

    const ORBTable loaded = decodeModel(encodeModel(model))[0][0];
    for (int row = 0; row < std::ssize(floats); ++row) {
        // The bits are compared because 0.0 == -0.0 holds and would hide a lost sign.
        ASSERT_EQ(std::bit_cast<quint64>(loaded[row].asFloat("F")), std::bit_cast<quint64>(floats[row])) << floats[row];
        ASSERT_EQ(loaded[row].asInteger("I"), integers.value(row));
        ASSERT_EQ(loaded[row].asString("S"), texts.value(row));
    }
}

TEST(ModelFile, RegularColumnsTakeAlmostNoRoom)
{
    const ORBModel model = modelOf(
        schemaOf("T", {Field::owningLink("MasterID", "Master"), Field::data("Null", DataType::Float),
                       Field::data("Rate", DataType::Float, "12.34"), Field::data("Unit", DataType::Text, "m3")}));
    // The link repeats each value ten times and then rises by one, while the other three columns
    // stay the same from row to row.
    for (int row = 0; row < 20000; ++row)
        addRow(model[0][0], {{"MasterID", row / 10}});
    const QByteArray file = encodeModel(model);
    // 80,000 cells in fewer than 400 bytes leave about 0.04 bit for a cell, so not even one byte
    // per row is affordable.
    EXPECT_LT(file.size(), 400);
    EXPECT_EQ(decodeModel(file)[0][0][19999].asInteger("MasterID"), 1999);
}

TEST(ModelFile, BadFilesAreNamedWithTheirCause)
{
    const TempFolder folder;
    const QByteArray good = encodeModel(richModel());
    // The version is the byte at offset 8. In the case without a checksum, flipping bit 2 of byte
    // 16 goes together with cutting the last 4 bytes, so the file is refused for lacking a
    // checksum and not for a wrong one.
    const std::pair<QByteArray, QString> cases[] = {
        {"", "the file is empty"},
        {"[Overview]\nName=x\n", "not a model file"},
        {good.left(10), "the file is cut short"},
        {good.chopped(1), "the file is cut short"},
        {QByteArray(good).replace(8, 1, "\x02"), "format version 2 is newer"},
        {withBitFlipped(good, good.size() * 8 - 1), "the file is damaged"},
        {withBitFlipped(good, 16 * 8 + 2).chopped(4), "the file is damaged: no frame with a checksum"},
        {good + good, "the file is damaged: bytes follow"},
    };
    for (const auto& [bytes, cause] : cases) {
        const QString path = folder.write("bad.ORB", bytes);
        EXPECT_THROW_WITH(VELShareORBUtils::loadORBModel(path), ORBException, '"' + path + "\": " + cause);
    }
    EXPECT_THROW_WITH(VELShareORBUtils::loadORBModel(folder.path("absent.ORB")), ORBException, "absent.ORB");
}

TEST(ModelFile, NoCutOrFlippedBitGivesAnotherModel)
{
    const QByteArray good = encodeModel(richModel());
    for (int size = 0; size < good.size(); ++size)
        EXPECT_TRUE(isRefused(decodeModel, good.left(size))) << size;
    for (int bit = 0; bit < good.size() * 8; ++bit) {
        const QByteArray flipped = withBitFlipped(good, bit);
        // A flipped bit may be accepted if it carries no meaning, which is shown by the decoded
        // model encoding to the original bytes.
        EXPECT_TRUE(isRefused(decodeModel, flipped) || encodeModel(decodeModel(flipped)) == good) << bit;
    }
}

TEST(ModelFile, DamageBehindTheChecksumIsRefusedOrGivesASoundModel)
{
    const QByteArray good = orb::encodeContent(richModel());
    EXPECT_TRUE(isRefused(orb::decodeContent, good + '\0'));
    for (int size = 0; size < good.size(); ++size)
        EXPECT_TRUE(isRefused(orb::decodeContent, good.left(size))) << size;
    for (int bit = 0; bit < good.size() * 8; ++bit) {
        const QByteArray flipped = withBitFlipped(good, bit);
        // No checksum guards this layer, so a flipped bit may well give a different model. What is
        // accepted must then be sound enough to be saved, loaded and saved again with the same
        // bytes.
        if (!isRefused(orb::decodeContent, flipped)) {
            const QByteArray saved = encodeModel(orb::decodeContent(flipped));
            EXPECT_EQ(encodeModel(decodeModel(saved)), saved) << bit;
        }
    }
    // An array and a byte string that each claim 2 GB.
    EXPECT_TRUE(isRefused(orb::decodeContent, QByteArray::fromHex("9a7fffff00")));
    EXPECT_TRUE(isRefused(orb::decodeContent, QByteArray::fromHex("835a7fffff000000")));
}

TEST(ModelFile, ContentThatBreaksTheModelsRulesIsRefused)
{
    // PID links T to itself, which makes a cycle of parents possible with just two rows.
    const ORBModel model = modelOf(schemaOf(
        "T", {Field::owningLink("PID", "T"), Field::data("B", DataType::Boolean), Field::data("F", DataType::Float)}));
    addRow(model[0][0]);
    addRow(model[0][0]);
    const QCborValue good = QCborValue::fromCbor(orb::encodeContent(model));

    // The path from the root of the content to the one table. In that item, element 0 leads to the
    // schema, 1 is the row count and 2 holds the columns.
    const QList<int> table{2, 0, 2, 0};
    // The columns start at element 1, hence the shift by one. Field 0 is the key, so PID, B and F
    // are fields 1 to 3.
    const auto column = [&](int field) { return table + QList{2, 1 + field}; };
    const auto attribute = [&](int field, int item) { return table + QList{0, 3, field, item}; };
    const auto hex = QByteArray::fromHex;
    QCborValue deepSchema;
    // Each round makes the schema so far the last item of a lone field in a new schema, which
    // gives 100 levels. The inner array is wrapped in a QCborValue so that the braces nest it and
    // do not copy it.
    for (int level = 0; level < 100; ++level)
        deepSchema = QCborArray{2, 0, 0, QCborArray{QCborValue(QCborArray{7, 0, 0, 2, 0, 0, 0, 0, 0, deepSchema})}};

    const std::tuple<QList<int>, QCborValue, QString> cases[] = {
        {column(0), hex("0301"), "duplicate id 1"},
        {column(0), hex("0300"), "a row has no id"},
        {column(1), hex("0502"), "cycle of parents"},
        {column(1), hex("00818080808001"), "out of the range"},
        {column(2), hex("0303"), "out of the range"},
        {column(3), hex("000880808080808080f87f"), "no finite number"},
        {column(3), hex("000000"), "too many cells"},
        {table + QList{1}, 1000000, "too few cells"},
        {table + QList{1}, 20000000, "MiB of data once loaded"},
        {table + QList{2, 0}, qint64(1) << 40, "out of range"},
        {table + QList{0}, deepSchema, "levels of nested tables"},
        {attribute(0, 0), 2, "no key field"},
        {attribute(2, 0), 8, "unknown field kind"},
        {attribute(2, 1), 3, "unknown data type"},
        {attribute(2, 3), 1000, "missing from the pool"},
        {{0}, hex("ffffffff07"), "false length"},
    };
    for (const auto& [path, item, cause] : cases) {
        // One item differs from good content in each case, so the expected cause has to come from
        // that item.
        const QByteArray content = replaced(good, path, item).toCbor();
        EXPECT_THROW_WITH(orb::decodeContent(content), ORBException, cause);
    }
}

TEST(ModelFile, AModelThatWouldBeRefusedForItsMemoryIsNotSaved)
{
    ORBTableSchema schema = schemaOf("T", {});
    for (int field = 0; field < 4000; ++field)
        schema.addField(Field::calculated(QStringLiteral("F%1").arg(field), DataType::Float, "1"));
    const ORBModel model = modelOf(schema);
    // 4,000 fields by 34,000 rows make 136 million cells. At 16 bytes each they would already pass
    // 2048 MiB, although the repeated formula 1 would take little room in a file.
    for (int row = 0; row < 34000; ++row)
        addRow(model[0][0]);
    EXPECT_THROW_WITH(encodeModel(model), ORBException, "at most 2048 MiB");
}

TEST(ModelFile, AFailedSaveThrowsAndLeavesTheOldFileWhole)
{
    const TempFolder folder;
    const QString path = folder.write("a.ORB", "old");
    EXPECT_THROW_WITH(VELORBUtils::saveModelToFile(richModel(), folder.path("absent/a.ORB")), ORBException,
                      "absent/a.ORB");

    {
        // The hook returns false for writing alone, which makes that step fail. Its scope ends
        // before the old file is read back.
        const FileOperationHook::Scope hook([](FileOperation what, auto&) { return what != FileOperation::Write; });
        EXPECT_THROW_WITH(VELORBUtils::saveModelToFile(richModel(), path), ORBException, path);
    }

    EXPECT_EQ(readFile(path), "old");
    // No half-written file may stay behind next to the old one.
    EXPECT_EQ(folder.files(), QStringList{"a.ORB"});
}
