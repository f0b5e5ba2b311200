#include "Dump.h"

#include "Exceptions.h"
#include "MIRFiles.h"
#include "MIRStrings.h"
#include "MIRZipFile.h"
#include "ORBJson.h"
#include "Sample.h"
#include "TestSupport.h"

#include <QFile>
#include <QJsonDocument>

TEST(Dump, PackingItGivesTheSameJsonUnderThePassword)
{
    for (const bool singleUnit : {false, true}) {
        const TempFolder folder;
        writeSample(folder.path("a.vel5"), {.bills = 2, .singleUnit = singleUnit}, "secret");
        const QByteArray json = dumpFileText(folder.path("a.vel5"), "secret");
        EXPECT_FALSE(json.contains("secret"));
        packFile(folder.write("a.json", json), folder.path("b.vel5"), "secret");
        EXPECT_TRUE(dumpFileText(folder.path("b.vel5"), "secret") == json);
        EXPECT_THROW_WITH(dumpFile(folder.path("b.vel5")), MIRException, "password");
    }
}

TEST(Dump, RefusesAFileTooLargeForItsJsonFormBeforeReadingIt)
{
    const TempFolder folder;
    writeSample(folder.path("a.vel5"), {.units = 1, .bills = 1});
    MIRZipFile archive(folder.path("a.vel5"));
    archive.addData("ORBFiles/SHBasisFile/a.txt", QByteArray(int(largestDumpedFile), ' '));
    archive.saveToFile(folder.path("a.vel5"));
    EXPECT_THROW_WITH(dumpFile(folder.path("a.vel5")), MIRException,
                      "a.vel5\": its entries hold 32.1 MiB, and dump prints a file of at most 32 MiB");
}

/// A model file whose frame unpacks to `size` zero bytes, in runs that take four bytes each; its frame states the size
/// when `stated`.
QByteArray modelOfZeros(quint64 size, bool stated)
{
    QByteArray file = QByteArrayLiteral("\x89ORB\r\n\x1a\n\x01\0\0\0\x28\xB5\x2F\xFD");
    file += stated ? '\xC4' : '\x04'; // an eight-byte content size, or none; a checksum
    file += '\x68';                   // a window of 8 MiB
    for (int byte = 0; stated && byte < 8; ++byte)
        file += char(size >> (8 * byte));
    constexpr quint64 largestBlock = 128 << 10;
    for (quint64 left = size; left > 0;) {
        const quint64 block = std::min(left, largestBlock);
        left -= block;
        const quint64 header = (block << 3) | (1 << 1) | (left == 0 ? 1 : 0); // a run of one byte
        for (const int shift : {0, 8, 16})
            file += char(header >> shift);
        file += '\0';
    }
    return file + QByteArray(4, '\0');
}

TEST(Dump, RefusesAFileWhoseModelsUnpackBeyondItsBoundBeforeConvertingAny)
{
    const TempFolder folder;
    writeSample(folder.path("a.vel5"), {.units = 1, .bills = 1});
    const std::vector<std::tuple<bool, QString>> cases{
        {true, "b.vel5\": its entries hold 32.1 MiB once its models are unpacked, and dump prints a file of at most "
               "32 MiB"},
        {false, "b.vel5\": ORBFiles/FuncData.ORB: its model does not state its size"},
    };
    for (const auto& [stated, cause] : cases) {
        MIRZipFile archive(folder.path("a.vel5"));
        archive.addData("ORBFiles/FuncData.ORB", modelOfZeros(largestDumpedFile, stated));
        archive.saveToFile(folder.path("b.vel5"));
        EXPECT_LT(readFile(folder.path("b.vel5")).size(), 1 << 20);
        EXPECT_THROW_WITH(dumpFile(folder.path("b.vel5")), MIRException, cause);
    }
}

class Pack : public testing::Test
{
protected:
    Pack()
    {
        writeSample(file, {.units = 1, .bills = 1});
        entries = dumpFile(file);
    }

    TempFolder folder;
    QString file = folder.path("a.vel5");
    QJsonObject entries;
};

TEST_F(Pack, KeepsOtherFilesAndSettlementUnitsWhole)
{
    ASSERT_TRUE(entries.contains("ORBFiles/VEL5.ORB"));
    entries["ORBFiles/VEL5.ORB"] = modelToJson(makeSampleUnit(Template::SettlementUnitOutside, {.bills = 1}));
    entries["ORBFiles/photo.ORB"] = QJsonObject{{"base64", "AP/+"}};
    entries["ORBFiles/note.txt"] = "说明\u009b2J\x7f";
    entries["ORBFiles/Empty/"] = "";
    packJson(entries, file);

    const QByteArray json = dumpFileText(file);
    EXPECT_TRUE(QJsonDocument::fromJson(json).object() == entries);
    EXPECT_FALSE(json.contains("\u009b") || json.contains('\x7f'));
}

TEST_F(Pack, RefusesBadInputAndLeavesTheTarget)
{
    const QByteArray before = readFile(file);
    const std::vector<std::tuple<QString, QJsonValue, QString>> cases{
        {"../outside.txt", "x", "cannot be the name"},
        {"/outside.txt", "x", "cannot be the name"},
        {"ORBFiles/Config.ini", "[Files]\n5=../VEL5.ORB\n", "is not the file of node 5"},
        {"ORBFiles/ZAK4/Bid.ORB", QJsonValue::Undefined, "Bid.ORB"},
        {"Overview.ini", QJsonValue::Undefined, "Overview.ini"},
        {"Overview.ini", "[Project]\nKind=Project\nFileType=Audit\n", "calls it an audit"},
        {"ORBFiles/VEL5.ORB", "text", "VEL5.ORB: the JSON form"},
        {"ORBFiles/VEL5.ORB", QJsonObject{{"AuditingDB", QJsonObject()}}, "only priced"},
        {"ORBFiles/VEL5.ORB", QJsonObject{{"BusinessDB", QJsonObject{{"Nothing", 1}}}}, "table Nothing"},
        {"note.txt", 5, "note.txt: a text"},
    };
    for (const auto& [path, value, cause] : cases) {
        QJsonObject changed = entries;
        changed.insert(path, value);
        EXPECT_THROW_WITH(packJson(changed, file), MIRException, cause);
    }
    EXPECT_THROW_WITH(packFile(folder.write("a.json", "{"), file), MIRException, "a.json\": malformed JSON");
    // As large as that, the file would take gigabytes to read, or fail to be read at all, before it is refused.
    for (const qint64 size : {largestPackedJson + 1, qint64(2) << 30}) {
        QFile large(folder.write("a.json", {}));
        ASSERT_TRUE(large.resize(size));
        EXPECT_THROW_WITH(packFile(large.fileName(), file), MIRException,
                          "a.json\": it holds " + dataSizeText(size) +
                              ", and pack reads a JSON file of at most 512 MiB");
    }
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(folder.files(), QStringList({"a.json", "a.vel5"}));
}
