/*
 * Holds dumping and packing to being inverses: a project dumped to JSON and packed again has to
 * dump to the same JSON. The tests write sample projects into a temporary folder, dump them as an
 * object or as text, and hand entries or a JSON file to the packing side. Where input is refused,
 * they expect a message that names the entry at fault and a target file left as it was. The Pack
 * fixture supplies a project on disk together with its entries in memory, which a test alters and
 * packs over that file.
 */
#include "Dump.h"

#include "Exceptions.h"
#include "MIRFiles.h"
#include "MIRStrings.h"
#include "MIRZipFile.h"
#include "ORBJson.h"
#include "Sample.h"
#include "TerminalText.h"
#include "TestSupport.h"

#include <QFile>
#include <QJsonDocument>

TEST(Dump, PackingItGivesTheSameJsonUnderThePassword)
{
    for (const bool singleUnit : {false, true}) {
        const TempFolder folder;
        writeSample(folder.path("a.vel5"), {.bills = 2, .singleUnit = singleUnit}, "secret");
        const QByteArray json = dumpFileText(folder.path("a.vel5"), "secret");
        // The dump goes to a plain file, so the password must not be carried along in it.
        EXPECT_FALSE(json.contains("secret"));
        packFile(folder.write("a.json", json), folder.path("b.vel5"), "secret");
        EXPECT_TRUE(dumpFileText(folder.path("b.vel5"), "secret") == json);
        // Without this check, a pack that ignored its password could still pass the comparison
        // above.
        EXPECT_THROW_WITH(dumpFile(folder.path("b.vel5")), MIRException, "password");
    }
}

TEST(Dump, PrintsTheTextOfTheWholeObjectAndNamesTheEntryThatFails)
{
    const TempFolder folder;
    for (const bool singleUnit : {false, true}) {
        const QString file = folder.path(singleUnit ? "unit.vel5" : "project.vel5");
        writeSample(file, {.units = 2, .bills = 2, .singleUnit = singleUnit});
        // The text has to match what the object form prints, byte for byte, for a whole project
        // and for a single unit.
        EXPECT_TRUE(dumpFileText(file) == printableJson(QJsonDocument(dumpFile(file)).toJson()));
    }

    // Relies on the loop's first pass, which wrote project.vel5; only the copy saved under another
    // name holds the damaged entry.
    MIRZipFile archive(folder.path("project.vel5"));
    archive.addData("ORBFiles/FuncData.ORB", "damaged");
    archive.saveToFile(folder.path("damaged.vel5"));
    // The message goes from the outside in: the archive, the entry within it, then the reason.
    // Both forms of the dump must give the same one.
    const QString cause =
        "Cannot read \"" + folder.path("damaged.vel5") + "\": ORBFiles/FuncData.ORB: not a model file";
    EXPECT_THROW_WITH(dumpFile(folder.path("damaged.vel5")), MIRException, cause);
    EXPECT_THROW_WITH(dumpFileText(folder.path("damaged.vel5")), MIRException, cause);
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
    // Initialised from `folder`, so it has to stay declared after it; the constructor body then
    // uses both.
    QString file = folder.path("a.vel5");
    QJsonObject entries;
};

TEST_F(Pack, KeepsOtherFilesAndSettlementUnitsWhole)
{
    // Makes sure that the next line replaces an entry that the project really has, rather than
    // adding a stray one.
    ASSERT_TRUE(entries.contains("ORBFiles/VEL5.ORB"));
    entries["ORBFiles/VEL5.ORB"] = modelToJson(makeSampleUnit(Template::SettlementUnitOutside, {.bills = 1}));
    entries["ORBFiles/photo.ORB"] = QJsonObject{{"base64", "AP/+"}};
    // Ends in control characters, U+009B and DEL, which have to survive the round trip although
    // the printed JSON may not show them raw.
    entries["ORBFiles/note.txt"] = "说明\u009b2J\x7f";
    entries["ORBFiles/Empty/"] = "";
    packJson(entries, file);

    const QByteArray json = dumpFileText(file);
    // Parsing undoes the escapes, so equality here with the absence of raw control characters
    // below shows that they were escaped and not dropped.
    EXPECT_TRUE(QJsonDocument::fromJson(json).object() == entries);
    EXPECT_FALSE(json.contains("\u009b") || json.contains('\x7f'));
}

TEST_F(Pack, RefusesBadInputAndLeavesTheTarget)
{
    const QByteArray before = readFile(file);
    // Path, value to put there, and a part of the expected message. QJsonObject::insert removes
    // the key when the value is Undefined, so those rows test a missing entry.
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
        // A name of the user's is quoted as far as a line goes, however long it is.
        {"ORBFiles/VEL5.ORB", QJsonObject{{"BusinessDB", QJsonObject{{QString(100000, 'T'), 1}}}},
         "TTT…: there is no such table"},
        {"note.txt", 5, "note.txt: a text"},
    };
    for (const auto& [path, value, cause] : cases) {
        // Starts from the intact entries again, so that one fault at a time is tested.
        QJsonObject changed = entries;
        changed.insert(path, value);
        EXPECT_THROW_WITH(packJson(changed, file), MIRException, cause);
    }
    EXPECT_THROW_WITH(packFile(folder.write("a.json", "{"), file), MIRException, "a.json\": malformed JSON");
    // A parser would keep the second alone.
    EXPECT_THROW_WITH(packFile(folder.write("a.json", R"({"Overview.ini": "", "Overview.ini": ""})"), file),
                      MIRException, "a.json\": the key \"Overview.ini\" is given twice in $");
    // As large as that, the file would take gigabytes to read, or fail to be read at all, before it is refused.
    for (const qint64 size : {largestPackedJson + 1, qint64(2) << 30}) {
        QFile large(folder.write("a.json", {}));
        // If the file stayed empty, packing would fail for another reason than its size. The
        // second size is 2147483648 bytes, one more than a signed 32-bit integer holds; widening
        // the 2 before the shift keeps it from overflowing.
        ASSERT_TRUE(large.resize(size));
        EXPECT_THROW_WITH(packFile(large.fileName(), file), MIRException,
                          "a.json\": it holds " + dataSizeText(size) +
                              ", and pack reads a JSON file of at most 512 MiB");
    }
    EXPECT_EQ(readFile(file), before);
    // No half-written file may remain beside the target after the refusals.
    EXPECT_EQ(folder.files(), QStringList({"a.json", "a.vel5"}));
}
