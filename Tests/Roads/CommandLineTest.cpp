/*
 * Runs the costaudit program in a process of its own and checks its exit code, both output streams
 * and what it leaves on disk. Most tests make a sample, alter its archive or JSON form and pass
 * the arguments to expectRefusal, which wants one line of error and an unchanged folder; runs that
 * should succeed go through outputOf. Where a result is to be compared, the test makes its own in
 * this process with readAndWrite, dumpFile or showFile. writeAltered starts from priced.vel5, so a
 * sample of that name has to come first.
 */
#include "Dump.h"
#include "Interruption.h"
#include "MIRFiles.h"
#include "MIRZipFile.h"
#include "ORBFile.h"
#include "Outdated.h"
#include "PrivateFolders.h"
#include "Road.h"
#include "Show.h"
#include "TerminalProgress.h"
#include "TerminalText.h"
#include "UnpackedFile.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>

#include <csignal>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// Written as out.kav5 before a run that must fail, it lets the comparison of folder contents show
// whether the old output was touched.
const QByteArray earlierOutput = "an earlier audit";

class CommandLine : public Road
{
protected:
    /// A copy of priced.vel5 with a change to its archive.
    void writeAltered(const QString& name, const std::function<void(MIRZipFile&)>& alter) const
    {
        MIRZipFile archive(path("priced.vel5"));
        alter(archive);
        archive.saveToFile(path(name));
    }

    QMap<QString, QByteArray> folderContent() const
    {
        QMap<QString, QByteArray> content;
        // Keyed by name and holding the bytes, two such maps are equal just when no file was
        // added, removed or changed between them.
        for (const QString& file : m_folder.files())
            content[file] = readFile(path(file));
        return content;
    }

    /// One line that names the culprit and the cause, exit code 1, and nothing on disk changed or left behind. What
    /// is printed before the output is written starts with `printed`; without it, nothing is.
    void expectRefusal(const QStringList& arguments, const QString& culprit, const QString& cause,
                       const QStringList& environment = {}, const QString& printed = {}) const
    {
        SCOPED_TRACE(arguments.join(' '));
        // Taken before the run and compared afterwards, so inputs, an earlier output and stray
        // files are covered by one check.
        const auto before = folderContent();
        const Outcome run = costaudit(arguments, environment);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(printed.isEmpty() ? run.out.isEmpty() : run.out.startsWith(printed)) << run.out;
        EXPECT_EQ(run.err.count('\n'), 1) << run.err;
        // Culprit and cause may stand anywhere in the line. An empty string is contained in every
        // text, so a case that passes one leaves that part unchecked.
        EXPECT_TRUE(run.err.startsWith("costaudit: ") && run.err.contains(culprit) && run.err.contains(cause))
            << run.err;
        EXPECT_TRUE(folderContent() == before);
        EXPECT_EQ(leftovers(), QStringList());
    }

    /// As expectRefusal, for input that could keep the program waiting or working: the refusal comes at once.
    void expectPromptRefusal(const QStringList& arguments, const QString& culprit, const QString& cause,
                             const QStringList& environment = {}) const
    {
        QElapsedTimer clock;
        clock.start();
        expectRefusal(arguments, culprit, cause, environment);
        // The ten seconds cover both readings of the folder as well as the run.
        EXPECT_LT(clock.elapsed(), 10000) << arguments.join(' ');
    }

    /// A run whose files may not grow beyond `bytes`, as if the disk were full; the program itself ignores the signal
    /// of a file beyond the bound. A run that has not ended within two minutes counts as a crash.
    Outcome costauditWithin(rlim_t bytes, const QStringList& arguments) const
    {
        QProcess program;
        {
            // A child process inherits the limit when it is started, and the block ends before the
            // wait, so the bound lies on this process just for the start. With the signal at its
            // default action the first write beyond the limit would kill the program, unless it
            // ignores the signal itself.
            const FileSizeBound bound(bytes, FileSizeBound::Signal::Default);
            start(program, arguments);
        }
        // A crash and a timeout both become -1, a code that no test expects.
        const bool hasExited = program.waitForFinished(120'000) && program.exitStatus() == QProcess::NormalExit;
        return {hasExited ? program.exitCode() : -1, QString::fromUtf8(program.readAllStandardOutput()),
                QString::fromUtf8(program.readAllStandardError())};
    }

    /// The standard output of a run that succeeds in silence.
    QString outputOf(const QStringList& arguments, const QStringList& environment = {}) const
    {
        // These expectations do not end the test, since the ASSERT forms need a function that
        // returns nothing; the caller gets whatever was printed.
        const Outcome run = costaudit(arguments, environment);
        EXPECT_EQ(run.exitCode, 0) << arguments.join(' ');
        EXPECT_EQ(run.err, "") << arguments.join(' ');
        return run.out;
    }
};

TEST_F(CommandLine, DumpsAFileWhateverTheSizeOfItsJsonForm)
{
    sample({.units = 1, .bills = 1});
    // 40 << 20 is 41,943,040 blanks, which pack into a small archive but weigh in full in its JSON
    // form.
    writeAltered("large.vel5",
                 [](MIRZipFile& archive) { archive.addData("ORBFiles/SHBasisFile/a.txt", QByteArray(40 << 20, ' ')); });
    const QString printed = outputOf({"dump", "large.vel5"});
    // EXPECT_TRUE keeps a mismatch from printing both texts of that size.
    EXPECT_TRUE(printed.toUtf8() == printableJson(QJsonDocument(dumpFile(path("large.vel5"))).toJson()));
}

TEST_F(CommandLine, GoesFromASampleToItsFiguresWithoutADisplay)
{
    outputOf({"sample", "送审.vel5", "--units", "1", "--bills", "2", "--seed", "7"});
    // The same units, bills and seed as on the command line, so both samples must have the same
    // dump.
    const QString expected = sample({.units = 1, .bills = 2, .seed = 7});
    m_folder.write("priced.json", outputOf({"dump", "送审.vel5"}).toUtf8());
    EXPECT_TRUE(readFile(path("priced.json")) == dumpFileText(expected));
    // Qt takes a name that starts with a colon for one of its built-in resources; the program has
    // to treat it as a plain file, here as output and below as input.
    outputOf({"pack", "priced.json", "-o", ":packed.vel5"});

    outputOf({"generate", ":packed.vel5", "-o", "out.kav5", "--rate-lock"});

    // The same audit made in this process, with the process type that the rate lock option should
    // choose. Its figures, for the whole file and for one unit, are what show has to print for the
    // program's own output.
    const QString audit = readAndWrite(expected, "audit.kav5", KAVTransData::RateLock);
    const OpenFile written = HostSession(m_setup, path("out.kav5")).read();
    EXPECT_EQ(optionOf(written.model).asInteger(pfnAuditingProcessType), int(KAVTransData::RateLock));
    const int nodeID = written.project()->getJobFileInfos(0)->getNodeID();
    EXPECT_EQ(outputOf({"show", "out.kav5"}), showFile(audit));
    EXPECT_EQ(outputOf({"show", "out.kav5", "--unit", QString::number(nodeID)}), showFile(audit, nodeID));
}

TEST_F(CommandLine, ShowsThatAnAuditIsOutdatedUntilItIsUpgraded)
{
    outputOf({"sample", "old.kav5", "--outdated", "--units=1", "--bills=1"});
    outputOf({"sample", "old.kav4", "--outdated", "--single-unit", "--bills=1"});
    const QString note = "This audit was saved by version 0.9, before this program's " +
                         getProgramVersion().toString() +
                         ": its figures are shown as saved, and \"costaudit upgrade\" brings it current.\n";
    // Unpacked here just to learn the node id that --unit needs.
    const auto old = unpackFile(path("old.kav5"), {});
    const int nodeID = dynamic_cast<const IVELBidDataProvider&>(*old).getJobFileInfos(0)->getNodeID();
    for (const QStringList& arguments : {QStringList{"show", "old.kav5"},
                                         {"show", "old.kav5", "--unit", QString::number(nodeID)},
                                         {"show", "old.kav4"}}) {
        const QString shown = outputOf(arguments);
        // The note comes first and the tables follow at once. After the upgrade the output starts
        // with the tables, so the note is gone.
        EXPECT_TRUE(shown.startsWith(note + "Table ")) << shown;
    }
    EXPECT_EQ(costaudit({"upgrade", "old.kav5", "-o", "new.kav5"}).exitCode, 0);
    EXPECT_TRUE(outputOf({"show", "new.kav5"}).startsWith("Table "));
}

TEST_F(CommandLine, RefusesBadInputInOneLineAndLosesNothing)
{
    const QByteArray priced = readFile(sample({.units = 1, .bills = 1}));
    m_folder.write("out.kav5", earlierOutput);
    m_folder.write("text.vel5", "not an archive at all, however long it goes on");
    // Half of a real archive, so its beginning is sound and its end is lacking.
    m_folder.write("short.vel5", priced.left(priced.size() / 2));
    writeAltered("nobid.vel5", [](MIRZipFile& zip) { zip.deleteEntry(zip.indexOf("ORBFiles/ZAK4/Bid.ORB")); });
    // The list of files points node 4 to a path outside the project's folder.
    writeAltered("entry.vel5", [](MIRZipFile& zip) { zip.addData("ORBFiles/Config.ini", "[Files]\n4=../../x.ORB\n"); });
    writeAltered("escape.vel5", [](MIRZipFile& zip) { zip.addData("xx/escaped", "x"); });
    // Both names have ten characters, so replacing one by the other in the raw bytes leaves the
    // sizes and offsets of the archive valid. It is refused for the name and not as damaged.
    m_folder.write("escape.vel5", readFile(path("escape.vel5")).replace("xx/escaped", "../escaped"));
    // Audits under a priced file's extension: the extension passes, and the overview has to give
    // them away. The same call leaves audit.kav5, which the cases use for the opposite mistake.
    copyFile(readAndWrite(path("priced.vel5")), path("renamed.vel5"));
    copyFile(readAndWrite(sample({.bills = 1, .singleUnit = true}, "unit.vel5"), "unit.kav5"), path("unit.vel5"));

    const std::pair<const char*, const char*> cases[] = {
        {"absent.vel5", "such file"},    {"text.vel5", "not a zip"},         {"short.vel5", "cut short"},
        {"nobid.vel5", "Bid.ORB"},       {"entry.vel5", "../../x.ORB"},      {"escape.vel5", "../escaped"},
        {"audit.kav5", "ends in .vel5"}, {"renamed.vel5", "it is an audit"}, {"unit.vel5", "it is an audit"},
    };
    for (const auto& [input, cause] : cases)
        expectRefusal({"generate", input, "-o", "out.kav5"}, input, cause);
}

TEST_F(CommandLine, RefusesAPricedProjectThatHoldsAModelOfAnotherKind)
{
    const MIRZipFile audit(readAndWrite(sample({.units = 1, .bills = 1})));
    const MIRZipFile priced(path("priced.vel5"));
    const QString bid = "ORBFiles/ZAK4/Bid.ORB";
    const QString unit = priced.entryNames().filter("ORBFiles/VEL").first();
    const std::tuple<QString, QByteArray, const char*, const char*> cases[] = {
        {unit, audit.readEntry(unit), "BidNodeID=", "An audit was found"},
        {unit, priced.readEntry(bid), "BidNodeID=", "A project was found"},
        {bid, audit.readEntry(bid), "", "An audit was found"},
    };
    for (const auto& [entry, content, culprit, cause] : cases) {
        // Each round starts again from priced.vel5, so exactly one entry is foreign at a time: an
        // audited unit, the project model in a unit's place, or an audited project model.
        writeAltered("mixed.vel5", std::bind(&MIRZipFile::addData, std::placeholders::_1, entry, content));
        expectRefusal({"generate", "mixed.vel5", "-o", "out.kav5"}, culprit, cause);
    }
}

TEST_F(CommandLine, RefusesAProjectThatLacksANodesFileAndAPricedFileNamedAsAnAudit)
{
    m_folder.write("out.kav5", earlierOutput);
    // An empty list of edits, so a refusal of edit comes from the audit and not from a change it
    // was asked to make.
    m_folder.write("edits.json", "[]");
    readAndWrite(sample({.units = 1, .bills = 1}));
    // Saves a copy of a file that lacks one entry. In these samples node 2 has the project's
    // editor file, node 4 the building's and node 5 the unit's, and the messages below go by those
    // numbers.
    const auto without = [&](const QString& from, const QString& name, const QString& entry) {
        MIRZipFile archive(path(from));
        archive.deleteEntry(archive.indexOf("ORBFiles/" + entry));
        archive.saveToFile(path(name));
    };
    without("priced.vel5", "no-editor.vel5", "BidEditorVEL.ORB");
    without("priced.vel5", "no-building.vel5", "BuildingEditorVEL4.ORB");
    without("priced.vel5", "no-unit.vel5", "VEL5.ORB");
    without("audit.kav5", "no-unit.kav5", "VEL5.ORB");
    without("audit.kav5", "no-config.kav5", "Config.ini");
    outputOf({"sample", "old.kav5", "--outdated", "--units=1", "--bills=1"});
    without("old.kav5", "no-copy.kav5", "EditorSHFile/ORBFiles/VEL5.ORB");
    without("priced.vel5", "no-config.vel5", "Config.ini");
    const auto emptied = [&](const QString& from, const QString& name, const QString& entry) {
        MIRZipFile archive(path(from));
        // The entry stays but has no content. That is another case than a lacking entry and has
        // causes of its own: an empty file, or a list that names the file of no node.
        archive.addData("ORBFiles/" + entry, {});
        archive.saveToFile(path(name));
    };
    emptied("audit.kav5", "empty-config.kav5", "Config.ini");
    emptied("priced.vel5", "empty-unit.vel5", "VEL5.ORB");
    {
        // The unit's file is there, but the list of files has lost its line.
        MIRZipFile archive(path("audit.kav5"));
        QByteArray config = archive.readEntry("ORBFiles/Config.ini");
        config.replace("5=VEL5.ORB", "");
        // A replacement that found nothing would leave the list whole, and the case would test an
        // ordinary audit.
        ASSERT_NE(config, archive.readEntry("ORBFiles/Config.ini"));
        archive.addData("ORBFiles/Config.ini", config);
        archive.saveToFile(path("unlisted.kav5"));
    }
    copyFile(path("priced.vel5"), path("priced.kav5"));
    copyFile(sample({.bills = 1, .singleUnit = true}, "unit.vel5"), path("unit.kav5"));
    // A priced file that says of itself that it is an audit.
    const auto forged = [&](const QString& priced, const QString& audit, const QString& name) {
        // The overview comes from the audit and the models stay priced. The kind stated in the
        // overview therefore passes, and the refusal has to come from a model that holds no
        // submitted values.
        MIRZipFile archive(path(priced));
        archive.addData("Overview.ini", MIRZipFile(path(audit)).readEntry("Overview.ini"));
        archive.saveToFile(path(name));
    };
    forged("priced.vel5", "audit.kav5", "forged.kav5");
    readAndWrite(path("unit.vel5"), "unit-audit.kav5");
    forged("unit.vel5", "unit-audit.kav5", "forged-unit.kav5");

    const QString noAudit = "it is no audit";
    const QString noConfig = "the archive has no entry ORBFiles/Config.ini";
    const std::tuple<QStringList, const char*, QString> cases[] = {
        {{"generate", "no-editor.vel5"}, "no-editor.vel5", "node 2 lacks its file ORBFiles/BidEditorVEL.ORB"},
        {{"generate", "no-building.vel5"}, "no-building.vel5", "node 4 lacks its file ORBFiles/BuildingEditorVEL4.ORB"},
        {{"generate", "no-unit.vel5"}, "no-unit.vel5", "不能新建审核计价! node 5 lacks its file ORBFiles/VEL5.ORB"},
        {{"contrast", "no-unit.vel5", "priced.vel5"}, "no-unit.vel5", "node 5 lacks its file ORBFiles/VEL5.ORB"},
        {{"contrast", "priced.vel5", "no-building.vel5"}, "no-building.vel5", "node 4 lacks its file"},
        {{"contrast", "priced.vel5", "no-config.vel5"}, "no-config.vel5", noConfig},
        {{"upgrade", "no-unit.kav5"}, "no-unit.kav5", "node 5 lacks its file ORBFiles/VEL5.ORB"},
        {{"upgrade", "no-config.kav5"}, "no-config.kav5", noConfig},
        {{"upgrade", "no-copy.kav5"},
         "Cannot read \"no-copy.kav5\": ORBFiles/EditorSHFile/ORBFiles/VEL5.ORB",
         "the submitted side lists it, but it is missing"},
        {{"upgrade", "empty-config.kav5"}, "empty-config.kav5", "ORBFiles/Config.ini lists the file of no node"},
        // The submitted side is unpacked into the audited one's folder, and named as the user's own file.
        {{"contrast", "empty-unit.vel5", "priced.vel5"},
         "(reading \"empty-unit.vel5\": ORBFiles/VEL5.ORB)",
         "the file is empty"},
        {{"edit", "no-unit.kav5", "edits.json"}, "no-unit.kav5", "node 5 lacks its file ORBFiles/VEL5.ORB"},
        {{"upgrade", "unlisted.kav5"}, "unlisted.kav5", "node 5 has no file entry in ORBFiles/Config.ini"},
        {{"edit", "unlisted.kav5", "edits.json"}, "unlisted.kav5", "node 5 has no file entry in ORBFiles/Config.ini"},
        {{"upgrade", "priced.kav5"}, "priced.kav5", noAudit},
        {{"edit", "priced.kav5", "edits.json"}, "priced.kav5", noAudit},
        {{"upgrade", "unit.kav5"}, "unit.kav5", noAudit},
        {{"edit", "unit.kav5", "edits.json"}, "unit.kav5", noAudit},
        {{"upgrade", "forged.kav5"}, "forged.kav5", "it is no audit: ORBFiles/ZAK4/Bid.ORB holds no submitted values"},
        {{"edit", "forged.kav5", "edits.json"}, "forged.kav5", "ORBFiles/ZAK4/Bid.ORB holds no submitted values"},
        {{"upgrade", "forged-unit.kav5"}, "forged-unit.kav5", "ORBFiles/VEL.ORB holds no submitted values"},
        {{"edit", "forged-unit.kav5", "edits.json"}, "forged-unit.kav5", "ORBFiles/VEL.ORB holds no submitted values"},
    };
    // The output is added here for each case; show takes none, so its two cases follow separately.
    for (const auto& [arguments, culprit, cause] : cases)
        expectRefusal(arguments + QStringList{"-o", "out.kav5"}, culprit, cause);
    // show blames the list of files as the other commands do, not the unit that it lost.
    expectRefusal({"show", "no-config.vel5", "--unit", "5"}, "no-config.vel5", noConfig);
    expectRefusal({"show", "unlisted.kav5", "--unit", "5"}, "unlisted.kav5",
                  "node 5 has no file entry in ORBFiles/Config.ini");
}

TEST_F(CommandLine, RefusesAnAuditThatCarriesADamagedOrForeignModelItDoesNotLoad)
{
    m_folder.write("out.kav5", earlierOutput);
    // The edit is for unit 6, while the cases below damage unit 5, its submitted copy, the
    // project's editor file or the building's. None of these is needed to make the edit, and the
    // audit must be refused all the same.
    m_folder.write("unit6.json", R"([{"unit": 6, "command": "delete", "table": "FBFX:BQItem", "ids": [1]}])");
    const MIRZipFile audit(readAndWrite(sample({.units = 2, .bills = 1})));
    const MIRZipFile priced(path("priced.vel5"));
    outputOf({"sample", "old.kav5", "--outdated", "--units=2", "--bills=1"});
    const QByteArray unit = audit.readEntry("ORBFiles/VEL5.ORB");
    QByteArray flipped = unit;
    // Flips one bit near the end. The length stays right, so the damage can be told by the content
    // alone, unlike in the case cut to half.
    flipped[flipped.size() - 2] = char(flipped[flipped.size() - 2] ^ 0x40);

    const QString copy = "ORBFiles/EditorSHFile/ORBFiles/VEL5.ORB";
    const QString foreign = "it holds no submitted values";
    const std::tuple<QString, QByteArray, QString> parts[] = {
        {"ORBFiles/VEL5.ORB", unit.left(unit.size() / 2), "the file is cut short"},
        {"ORBFiles/VEL5.ORB", flipped, "the file is damaged"},
        {"ORBFiles/BidEditorVEL.ORB", {}, "the file is empty"},
        {copy, unit.left(8), "the file is cut short"},
        {"ORBFiles/VEL5.ORB", priced.readEntry("ORBFiles/VEL5.ORB"), foreign},
        {"ORBFiles/BidEditorVEL.ORB", priced.readEntry("ORBFiles/BidEditorVEL.ORB"), foreign},
        {"ORBFiles/BuildingEditorVEL4.ORB", priced.readEntry("ORBFiles/BuildingEditorVEL4.ORB"), foreign},
    };
    for (const auto& [entry, content, cause] : parts) {
        // Run against a current audit and an outdated one, because upgrade has more to do for the
        // latter and must find the same fault.
        for (const char* from : {"audit.kav5", "old.kav5"}) {
            MIRZipFile altered(path(from));
            altered.addData(entry, content);
            altered.saveToFile(path("altered.kav5"));
            expectRefusal({"upgrade", "altered.kav5", "-o", "out.kav5"}, "altered.kav5", cause);
            // edit has to name the entry; for upgrade the file and the cause are enough.
            expectRefusal({"edit", "altered.kav5", "unit6.json", "-o", "out.kav5"}, "\"altered.kav5\": " + entry,
                          cause);
        }
    }
}

TEST_F(CommandLine, GeneratingAndContrastingRefuseTheSamePricedFiles)
{
    m_folder.write("out.kav5", earlierOutput);
    const MIRZipFile audit(readAndWrite(sample({.units = 1, .bills = 1})));
    sample({.bills = 1, .singleUnit = true}, "unit.vel5");
    writeAltered("empty.vel5", [](MIRZipFile& zip) { zip.addData("Overview.ini", {}); });
    // A well-formed overview whose kind stands in the wrong section is treated like an empty one.
    writeAltered("other.vel5", [](MIRZipFile& zip) { zip.addData("Overview.ini", "[Other]\nKind=Project\n"); });
    writeAltered("audited.vel5",
                 [&](MIRZipFile& zip) { zip.addData("ORBFiles/VEL5.ORB", audit.readEntry("ORBFiles/VEL5.ORB")); });
    const QString bid = "ORBFiles/ZAK4/Bid.ORB";
    writeAltered("audited-bid.vel5", [&](MIRZipFile& zip) { zip.addData(bid, audit.readEntry(bid)); });
    // A model of the right format in the wrong place: the project's own model as the file of node
    // 5.
    writeAltered("project-unit.vel5", [&](MIRZipFile& zip) {
        zip.addData("ORBFiles/VEL5.ORB", MIRZipFile(path("priced.vel5")).readEntry(bid));
    });
    // A model that no reader loads, carried into the audit and checked as it is written.
    writeAltered("extra.vel5",
                 [&](MIRZipFile& zip) { zip.addData("ORBFiles/Extra.ORB", audit.readEntry(bid).left(20)); });
    // Generating writes the whole submitted-side copy itself, so what a priced file brings of one is planted.
    const QString planted = "ORBFiles/EditorSHFile/Overview.ini";
    writeAltered("planted.vel5", [&](MIRZipFile& zip) { zip.addData(planted, "[Project]\nName=FORGED\n"); });
    // The same for a single unit, whose model is VEL.ORB and whose planted copy is a model in
    // place of an overview.
    MIRZipFile unit(path("unit.vel5"));
    unit.addData("ORBFiles/EditorSHFile/ORBFiles/VEL.ORB", unit.readEntry("ORBFiles/VEL.ORB"));
    unit.saveToFile(path("planted-unit.vel5"));

    const QString noKind = "its overview names neither a project nor a unit";
    const QString copyCause = "a priced file holds no submitted-side copy";
    const std::tuple<QString, QString, QString> cases[] = {
        {"empty.vel5", "empty.vel5", noKind},
        {"other.vel5", "other.vel5", noKind},
        {"audited.vel5", "BidNodeID=5",
         "An audit was found in the place of a priced model (reading \"audited.vel5\": ORBFiles/VEL5.ORB)"},
        {"audited-bid.vel5", "audited-bid.vel5", "An audit was found in the place of a priced model"},
        {"project-unit.vel5", "(reading \"project-unit.vel5\": ORBFiles/VEL5.ORB)",
         "A project was found in the place of a unit"},
        {"planted.vel5", "\"planted.vel5\": " + planted, copyCause},
    };
    // Each file is tried as the input of generate and on either side of a contrast, always with
    // the same culprit and cause, so the three ways cannot drift apart.
    for (const auto& [input, culprit, cause] : cases) {
        expectRefusal({"generate", input, "-o", "out.kav5"}, culprit, cause);
        expectRefusal({"contrast", input, "priced.vel5", "-o", "out.kav5"}, culprit, cause);
        expectRefusal({"contrast", "priced.vel5", input, "-o", "out.kav5"}, culprit, cause);
    }
    // A contrast prints its pairs before the audit is written, and its models checked.
    const QString extraCulprit = "Cannot read \"extra.vel5\"";
    const QString extraCause = "Extra.ORB: the file is cut short";
    expectRefusal({"generate", "extra.vel5", "-o", "out.kav5"}, extraCulprit, extraCause);
    expectRefusal({"contrast", "extra.vel5", "priced.vel5", "-o", "out.kav5"}, extraCulprit, extraCause, {}, "paired");
    expectRefusal({"contrast", "priced.vel5", "extra.vel5", "-o", "out.kav5"}, extraCulprit, extraCause, {}, "paired");
    expectRefusal({"generate", "planted-unit.vel5", "-o", "out.kav5"},
                  "\"planted-unit.vel5\": ORBFiles/EditorSHFile/ORBFiles/VEL.ORB", copyCause);
    // What pack writes, generate takes.
    m_folder.write("planted.json", outputOf({"dump", "planted.vel5"}).toUtf8());
    expectRefusal({"pack", "planted.json", "-o", "packed.vel5"}, "\"planted.json\": " + planted, copyCause);
}

TEST_F(CommandLine, RefusesAnAuditWhoseSubmittedCopyIsThereButNotWhole)
{
    m_folder.write("out.kav5", earlierOutput);
    m_folder.write("edits.json", "[]");
    readAndWrite(sample({.units = 1, .bills = 1}));
    readAndWrite(sample({.bills = 1, .singleUnit = true}, "unit.vel5"), "unit.kav5");
    outputOf({"sample", "old.kav5", "--outdated", "--units=1", "--bills=1"});
    const QString copy = "ORBFiles/EditorSHFile/";
    const QString overview = copy + "Overview.ini";
    const QString config = copy + "ORBFiles/Config.ini";
    const QString lacks = "the submitted-side copy lacks it";
    const QString noKind = "the submitted side's overview lacks [Project] Kind=";
    // One way to spoil the submitted-side copy of an audit: entries to take out, at most one entry
    // to put in, and the entry and cause that the refusal has to name.
    struct Case
    {
        const char* audit;
        QStringList removed;
        std::optional<std::pair<QString, QByteArray>> replaced;
        QString culprit;
        QString cause;
    };
    const Case cases[] = {
        {"audit.kav5", {config}, {}, config, lacks},
        // A copy that lists a unit and lacks it is not made whole by losing its list too.
        {"audit.kav5", {config, copy + "ORBFiles/VEL5.ORB"}, {}, config, lacks},
        // Nor by a list that names no file.
        {"audit.kav5", {copy + "ORBFiles/VEL5.ORB"}, {{config, "[Files]\n"}}, config, "it lists the file of no node"},
        {"old.kav5",
         {copy + "ORBFiles/VEL5.ORB"},
         {},
         copy + "ORBFiles/VEL5.ORB",
         "the submitted side lists it, but it is missing"},
        {"audit.kav5", {overview}, {}, overview, lacks},
        {"audit.kav5", {copy + "ORBFiles/ZAK4/Bid.ORB"}, {}, copy + "ORBFiles/ZAK4/Bid.ORB", lacks},
        {"audit.kav5", {}, {{overview, {}}}, overview, noKind + "Project"},
        {"audit.kav5",
         {},
         {{overview, QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11)}},
         overview,
         "not a well-formed ini file"},
        {"unit.kav5", {copy + "ORBFiles/VEL.ORB"}, {}, copy + "ORBFiles/VEL.ORB", lacks},
        {"unit.kav5", {}, {{overview, "[Project]\nKind=Project\n"}}, overview, noKind + "Unit"},
    };
    // Starts from the intact audit each time, removes entries first and then writes the
    // replacement. Both commands must refuse the result, since each needs the submitted side
    // whole.
    for (const Case& test : cases) {
        MIRZipFile archive(path(test.audit));
        for (const QString& entry : test.removed)
            archive.deleteEntry(archive.indexOf(entry));
        if (test.replaced)
            archive.addData(test.replaced->first, test.replaced->second);
        archive.saveToFile(path("partial.kav5"));
        for (const char* command : {"upgrade", "edit"}) {
            QStringList arguments{command, "partial.kav5", "-o", "out.kav5"};
            // edit takes its list of changes as a second input, right after the audit.
            if (arguments[0] == "edit")
                arguments.insert(2, "edits.json");
            expectRefusal(arguments, "\"partial.kav5\": " + test.culprit, test.cause);
        }
    }

    MIRZipFile archive(path("audit.kav5"));
    // Goes from the last entry to the first, because deleting one moves those behind it to a lower
    // index. An audit with no submitted-side copy at all is accepted, in contrast to the partial
    // ones above.
    for (int index = archive.count() - 1; index >= 0; --index) {
        if (archive.entryName(index).startsWith(copy))
            archive.deleteEntry(index);
    }
    archive.saveToFile(path("older.kav5"));
    outputOf({"upgrade", "older.kav5", "-o", "out.kav5"});
}

TEST_F(CommandLine, RefusesAPricedFileWhoseAuditWouldHoldTooManyEntriesBeforeUnpackingIt)
{
    m_folder.write("out.kav5", earlierOutput);
    const QString priced = sample({.units = 1, .bills = 1});
    std::vector<std::pair<QString, QByteArray>> extras;
    // Fills the archive to exactly the number of entries allowed, so the priced file itself may be
    // opened. Its audit holds entries of its own besides, which takes it beyond the bound.
    for (int entry = MIRZipFile(priced).count(); entry < int(MIRZipBounds::entries); ++entry)
        extras.emplace_back(QString("extra/%1").arg(entry), "x");
    addPlainEntries(priced, extras);
    expectRefusal({"generate", "priced.vel5", "-o", "out.kav5"}, "Cannot read \"priced.vel5\"",
                  "its audit would hold at least");
    // A contrast's audit holds both sides, so either brings them beyond the bound.
    sample({.units = 1, .bills = 1}, "small.vel5");
    // The crowded file is named on whichever side it stands, and never the small one.
    expectRefusal({"contrast", "priced.vel5", "small.vel5", "-o", "out.kav5"}, "Cannot read \"priced.vel5\"",
                  "the audit of its contrast would hold at least");
    expectRefusal({"contrast", "small.vel5", "priced.vel5", "-o", "out.kav5"}, "Cannot read \"priced.vel5\"",
                  "the audit of its contrast would hold at least");
}

/// One value of a row that makes a project unsound: `pack` refuses it, and so does `generate` when another program
/// has written it. An expression field is given its text.
struct Unsound
{
    QString entry;
    QString table;
    QString key;
    int id;
    QString field;
    QJsonValue value;
    QString generateCulprit;
    QString cause;

    QJsonObject changedJson(QJsonObject entries) const
    {
        // Each level taken out of a QJsonObject is a copy. The changed cell therefore counts only
        // once the row, the rows, the tables and the model have been put back in turn. The
        // argument is a copy too, so the caller's entries stay as they were.
        QJsonObject model = entries[entry].toObject();
        QJsonObject tables = model[dbnBusinessDB].toObject();
        QJsonArray rows = tables[table].toArray();
        for (auto row = rows.begin(); row != rows.end(); ++row) {
            if (QJsonObject cells = row->toObject(); cells[key] == id) {
                cells[field] = value;
                *row = cells;
            }
        }
        tables[table] = rows;
        model[dbnBusinessDB] = tables;
        entries[entry] = model;
        return entries;
    }

    void changeArchive(MIRZipFile& archive) const
    {
        const ORBModel model = decodeModel(archive.readEntry(entry));
        const ORBRecord row = model.table(dbnBusinessDB, table).findByID(id);
        // An expression field gets the text as its formula, which is then evaluated; another field
        // gets the value itself. This makes in the archive the change that changedJson makes in
        // the JSON.
        if (row.tableSchema()[row.tableSchema().indexOf(field)].isExpression())
            row.setExpression(field, value.toString());
        else
            row.setValue(field, value.toVariant());
        archive.addData(entry, encodeModel(model));
    }
};

TEST_F(CommandLine, RefusesToPackOrGenerateAProjectThatWouldBeMispricedNamingTheRow)
{
    sample({.units = 2, .bills = 1});
    const QJsonObject entries = dumpFile(path("priced.vel5"));
    const QString unit = "ORBFiles/VEL5.ORB";
    const QString bid = "ORBFiles/ZAK4/Bid.ORB";
    const QString bill = "table FBFX:BQItem, row 1, field ";
    const QString unitCulprit = "工程BidNodeID=5,转换失败:";
    // The formulas fail in different ways: one refers to itself, one is too large to be written in
    // words, one exceeds a double. The quantity 1e13 is itself below the bound of 1e+15, so there
    // a figure derived from it is refused. The cases for the project's model break the tree, a
    // node's type or its costs.
    const Unsound cases[] = {
        {unit, ptnFBFXBQItem, pfnBQItemID, 1, pfnQuantityExpr, "Quantity * 2", unitCulprit,
         bill + "Quantity: circular formula"},
        {unit, ptnFBFXBQItem, pfnBQItemID, 1, pfnQuantityExpr, "RMBNum(1e300)", unitCulprit,
         bill + "QuantityExpr: 1e+300 is too large to be written in capitals"},
        {unit, ptnFBFXBQItem, pfnBQItemID, 1, pfnQuantityExpr, "1e300 * 1e300", unitCulprit,
         bill + "QuantityExpr: a figure overflows"},
        {unit, ptnFBFXBQItem, pfnBQItemID, 1, pfnQuantityExpr, "1e13", unitCulprit,
         "is beyond the largest figure, 1e+15"},
        {bid, ptnBidNode, pfnBidNodeID, 5, pfnPID, 99, "\"bad.vel5\": " + bid,
         "table BidNode, row 5, field PID: node 5 \"1号楼土建工程\" lies under node 99, which the project does not "
         "have"},
        {bid, ptnBidNode, pfnBidNodeID, 6, pfnPID, 5, "\"bad.vel5\": " + bid,
         "table BidNode, row 6, field PID: node 6 \"1号楼地下室工程\" lies under the unit node 5"},
        {bid, ptnBidNode, pfnBidNodeID, 5, pfnCostList, "1=1e300", "\"bad.vel5\": " + bid,
         "table BidNode, row 5, field Amount: 1e+300 is beyond the largest figure, 1e+15"},
        // Generate would leave its unit a priced model inside the audit.
        {bid, ptnBidNode, pfnBidNodeID, 6, pfnNodeType, 7, "\"bad.vel5\": " + bid,
         "table BidNode, row 6, field NodeType: node 6 \"1号楼地下室工程\" is of no known type, 7"},
        {bid, ptnBidNode, pfnBidNodeID, 6, pfnNodeType, QJsonValue(), "\"bad.vel5\": " + bid,
         "table BidNode, row 6, field NodeType: node 6 \"1号楼地下室工程\" has no type"},
    };
    for (const Unsound& unsound : cases) {
        SCOPED_TRACE(unsound.cause);
        m_folder.write("bad.json", QJsonDocument(unsound.changedJson(entries)).toJson());
        // pack has to name the JSON file and the entry. generate names the unit that failed to
        // convert or, for the project's model, the archive and the entry.
        expectRefusal({"pack", "bad.json", "-o", "bad.vel5"}, "\"bad.json\": " + unsound.entry, unsound.cause);

        writeAltered("bad.vel5", [&](MIRZipFile& archive) { unsound.changeArchive(archive); });
        expectRefusal({"generate", "bad.vel5", "-o", "out.kav5"}, unsound.generateCulprit, unsound.cause);
    }

    // A building given a unit's file: its model would be read as a unit's. Pack finds it as the packed file opens.
    const Unsound retyped{
        bid,
        ptnBidNode,
        pfnBidNodeID,
        5,
        pfnNodeType,
        1,
        "\"bad.vel5\": " + bid,
        "table BidNode, row 5, field NodeType: node 5 \"1号楼土建工程\" is of type 1, but the list of "
        "files gives it \"VEL5.ORB\", the file of a node of type 2"};
    m_folder.write("bad.json", QJsonDocument(retyped.changedJson(entries)).toJson());
    // Here pack blames the archive it was making and not the JSON file, as the comment before
    // says.
    expectRefusal({"pack", "bad.json", "-o", "bad.vel5"}, "\"bad.vel5\": " + bid, retyped.cause);
    writeAltered("bad.vel5", [&](MIRZipFile& archive) { retyped.changeArchive(archive); });
    expectRefusal({"generate", "bad.vel5", "-o", "out.kav5"}, retyped.generateCulprit, retyped.cause);
}

TEST_F(CommandLine, RefusesToPackWhatGenerateRefusesForALackingFileNamingTheJson)
{
    sample({.units = 2, .bills = 1});
    const QJsonObject entries = dumpFile(path("priced.vel5"));
    const QString config = "ORBFiles/Config.ini";
    // Lists a file for node 9, which the archive does not hold.
    const QString listingNode9 = entries[config].toString().replace("[Files]\n", "[Files]\n9=VEL9.ORB\n");
    const std::tuple<QString, QString, QString> cases[] = {
        {"ORBFiles/VEL5.ORB", {}, "项目下有未新建单位工程，不能新建审核计价! node 5 lacks its file ORBFiles/VEL5.ORB"},
        {"ORBFiles/BuildingEditorVEL4.ORB", {}, "node 4 lacks its file ORBFiles/BuildingEditorVEL4.ORB"},
        {"ORBFiles/BidEditorVEL.ORB", {}, "node 2 lacks its file ORBFiles/BidEditorVEL.ORB"},
        {config, {}, "has no entry ORBFiles/Config.ini"},
        {config, listingNode9, "node 9 lacks its file ORBFiles/VEL9.ORB"},
    };
    for (const auto& [entry, content, cause] : cases) {
        SCOPED_TRACE(cause);
        QJsonObject changed = entries;
        // A null content stands for removing the entry, and other content replaces it. The casts
        // to void give both branches one type, as remove and insert return different ones.
        content.isNull() ? void(changed.remove(entry)) : void(changed.insert(entry, content));
        m_folder.write("bad.json", QJsonDocument(changed).toJson());
        // The product's fixed text leads its message, and the file follows it.
        expectRefusal({"pack", "bad.json", "-o", "bad.vel5"}, "\"bad.json\"", cause);

        writeAltered("bad.vel5", [&](MIRZipFile& archive) {
            content.isNull() ? archive.deleteEntry(archive.indexOf(entry)) : archive.addData(entry, content.toUtf8());
        });
        expectRefusal({"generate", "bad.vel5", "-o", "out.kav5"}, "\"bad.vel5\"", cause);
    }

    // The archive would keep the name up to the null character.
    QJsonObject named = entries;
    // Put together from three parts, because a plain literal would end at the null character.
    named.insert(QString("a") + QChar(0) + "b", "x");
    m_folder.write("bad.json", QJsonDocument(named).toJson());
    expectRefusal({"pack", "bad.json", "-o", "bad.vel5"},
                  "Cannot read \"bad.json\": ", "the entry name $[\"a\\u0000b\"] holds a null character");
}

TEST_F(CommandLine, NamesTheEntryOfTheUsersFileThatFails)
{
    m_folder.write("out.kav5", earlierOutput);
    m_folder.write("edits.json", R"([{"unit": 5, "command": "delete", "table": "FBFX:BQItem", "ids": [1]}])");
    readAndWrite(sample({.units = 1, .bills = 1}));
    writeOutdatedSample(m_setup, path("old.kav5"), {.units = 1, .bills = 1});
    const QString unit = "ORBFiles/VEL5.ORB";
    for (const char* file : {"priced.vel5", "audit.kav5", "old.kav5"}) {
        MIRZipFile archive(path(file));
        // Keeps the first 1000 bytes of the unit's model, so the archive is sound and the entry in
        // it is not.
        archive.addData(unit, archive.readEntry(unit).left(1000));
        archive.saveToFile(path(QString("cut-") + file));
    }

    const std::tuple<QStringList, QString> cases[] = {
        {{"generate", "cut-priced.vel5"},
         "工程BidNodeID=5,转换失败:the file is cut short (reading \"cut-priced.vel5\": " + unit + ")"},
        {{"edit", "cut-audit.kav5", "edits.json"},
         "Cannot read \"cut-audit.kav5\": " + unit + ": the file is cut short"},
        {{"upgrade", "cut-old.kav5"},
         "升级失败请重试: node 5: the file is cut short (reading \"cut-old.kav5\": " + unit + ")"},
    };
    // The culprit here is nearly the whole message. It shows that each command names the user's
    // file and the entry, though generate and upgrade add them in brackets after the cause.
    for (const auto& [arguments, culprit] : cases)
        expectRefusal(arguments + QStringList{"-o", "out.kav5"}, culprit, "the file is cut short");
}

TEST_F(CommandLine, GivesTheSystemsCauseOfAFailedWrite)
{
    sample({.units = 1, .bills = 1});
    // Unpacking the project, saving a unit of the audit, and writing the audit fail in turn, each in the temporary
    // folder; the first two in the copy of the input, which is untouched.
    const QString inTemporary =
        R"(^costaudit: Cannot write "out.kav5"(: ORBFiles/\S+)? in the temporary folder "[^"]+")"
        R"((?: \(TMPDIR\))?: (Write error: )?File too large)";
    // Bounds of 10, 24 and 40 KiB for a single file, each letting the run come further than the
    // one before. In the last case the audit itself fails, and the message does not speak of the
    // input.
    const std::pair<rlim_t, QString> cases[] = {{10 << 10, inTemporary + R"(; "priced.vel5" is untouched\n$)"},
                                                {24 << 10, inTemporary + R"(; "priced.vel5" is untouched\n$)"},
                                                {40 << 10, inTemporary + "\n$"}};
    for (const auto& [bytes, message] : cases) {
        SCOPED_TRACE(bytes);
        const auto [exitCode, out, error] = costauditWithin(bytes, {"generate", "priced.vel5", "-o", "out.kav5"});
        EXPECT_EQ(exitCode, 1);
        // The name of the program's own temporary folder starts with costaudit- and would tell a
        // user nothing, so it must not appear.
        EXPECT_TRUE(error.contains(QRegExp(message)) && !error.contains("costaudit-")) << error;
        EXPECT_EQ(m_folder.files(), QStringList{"priced.vel5"});
        EXPECT_EQ(leftovers(), QStringList());
    }
}

TEST_F(CommandLine, RefusesATemporaryFolderThatIsMissing)
{
    sample({.units = 1, .bills = 1});
    // A path built from an empty folder name would start at the root of the file system, so the
    // root is listed before and after the runs.
    const QStringList atRoot = QDir::root().entryList({"costaudit-*"}, QDir::AllEntries | QDir::Hidden);
    const QString absent = path("absent");
    expectRefusal({"generate", "priced.vel5", "-o", "out.kav5"}, "priced.vel5",
                  "no folder can be made in the temporary folder \"" + absent +
                      "\" (TMPDIR): No such file or directory",
                  {"TMPDIR=" + absent});
    // A sample is made in the temporary folder before anything is read: the output it was for is named.
    expectRefusal({"sample", "new.vel5"},
                  "Cannot write \"new.vel5\" in the temporary folder \"" + absent + "\" (TMPDIR)",
                  "No such file or directory", {"TMPDIR=" + absent});
    EXPECT_EQ(QDir::root().entryList({"costaudit-*"}, QDir::AllEntries | QDir::Hidden), atRoot);
}

TEST_F(CommandLine, NamesTheUsersFileOrTheTemporaryFolderWhenScratchFilesCannotBeWritten)
{
    sample({.units = 1, .bills = 1});
    m_folder.write("priced.json", outputOf({"dump", "priced.vel5"}).toUtf8());
    const QStringList before = m_folder.files();
    const QStringList sample = {"sample", "out.vel5", "--units", "1", "--bills", "1"};
    // A bound that a model of the sample's own work passes, and one that a file of its ini reaches as it unwinds; and
    // the archive that pack tries before it replaces its target.
    const struct
    {
        QStringList arguments;
        rlim_t bytes;
        QString named;
    } cases[] = {
        {sample, 200, "\"out.vel5\": ORBFiles/"},
        {sample, 16 << 10, "\"out.vel5\": ORBFiles/"},
        {sample + QStringList{"--single-unit"}, 16 << 10, "\"out.vel5\": ORBFiles/VEL.ORB in the temporary folder"},
        // Made of a priced sample and its audit, each in a folder of the output's own.
        {{"sample", "out.kav5", "--outdated", "--units", "1", "--bills", "1"}, 20 << 10, "\"out.kav5\": sample."},
        {{"pack", "priced.json", "-o", "out.vel5"}, 8 << 10, "\"out.vel5\""},
    };
    for (const auto& [arguments, bytes, named] : cases) {
        SCOPED_TRACE(arguments.join(' ') + " within " + QString::number(bytes));
        const auto [exitCode, out, error] = costauditWithin(bytes, arguments);
        EXPECT_EQ(exitCode, 1);
        // The line starts with the program's name and ends with the system's cause. Between them
        // it names the user's file and not the scratch folder.
        EXPECT_TRUE(error.startsWith("costaudit: ") && error.count('\n') == 1 && error.contains(named) &&
                    error.endsWith(": File too large\n") && !error.contains("costaudit-"))
            << error;
        // Compares names only: no output may have appeared beside the two files made before.
        EXPECT_EQ(m_folder.files(), before);
        EXPECT_EQ(leftovers(), QStringList());
    }
}

TEST_F(CommandLine, RemovesTheFoldersOfKilledRunsAndNoOthers)
{
    // A larger sample than in other tests, so the run lasts long enough to be caught in its work.
    sample({.units = 3, .bills = 20});
    const QString live = makePrivateFolder(); // of this process, which lives on
    // Named like a folder of the program's own, but no run of it holds a lock for it.
    ASSERT_TRUE(QDir::temp().mkdir("costaudit-abcdef-ghijkl"));
    // The two folders that a later run must spare, together with whatever was there before: one
    // belongs to a process that still lives, the other to no lock.
    const QStringList kept = leftovers();

    QStringList abandoned;
    // The run may end by itself before it is killed and then leaves nothing, so the attempt is
    // repeated, at most 20 times.
    for (int attempt = 0; attempt < 20 && abandoned.isEmpty(); ++attempt) {
        QProcess killed;
        start(killed, {"generate", "priced.vel5", "-o", "out.kav5"});
        // Its lock is complete once it has a folder.
        const auto hasFolder = [&] {
            QStringList folders = leftovers().filter(QRegExp("^costaudit-\\w+-\\w+$"));
            for (const QString& name : kept)
                folders.removeOne(name);
            return !folders.isEmpty();
        };
        // Looks about once a millisecond until a new folder appears or the program has ended.
        while (!hasFolder() && !killed.waitForFinished(1))
            ;
        // This kill cannot be caught, so the program has no chance to clear up after itself. The
        // wait after it has no time limit, so that the leftovers are read when the process is
        // gone.
        killed.kill();
        killed.waitForFinished(-1);
        abandoned = leftovers();
        for (const QString& name : kept)
            abandoned.removeOne(name);
    }
    ASSERT_FALSE(abandoned.isEmpty());
    // A link named like a folder of the killed run: what it points to is no folder of the program's.
    const QString lockName = abandoned.filter(QRegExp("\\.lock$")).value(0);
    ASSERT_FALSE(lockName.isEmpty()) << abandoned.join(' ');
    // Taking the five characters of .lock off the lock's name leaves the prefix that the folders
    // of that run share. The link thus looks like one more of them.
    const QString link = lockName.chopped(5) + "-zzzzzz";
    const QString precious = m_folder.write("precious/kept.txt", "kept");
    ASSERT_TRUE(QFile::link(m_folder.path("precious"), QDir::temp().filePath(link)));

    // Another run of the program does the clearing, even one that just shows a file.
    outputOf({"show", "priced.vel5"});
    const auto sorted = [](QStringList names) {
        names.sort();
        return names;
    };
    // The killed run's folders and lock are gone. The link remains, along with what was kept, and
    // the file it leads to still exists. The names are sorted because their order is of no matter.
    EXPECT_EQ(sorted(leftovers()), sorted(kept + QStringList{link}));
    EXPECT_TRUE(fileExists(precious));
    EXPECT_TRUE(QFile::remove(QDir::temp().filePath(link)));
    EXPECT_TRUE(PrivateFolders::release(live));
    EXPECT_TRUE(QDir::temp().rmdir("costaudit-abcdef-ghijkl"));
}

TEST_F(CommandLine, RefusesAnAuditWhoseSumsReachTheLargestFigure)
{
    sample({.units = 2, .bills = 2});
    sample({.bills = 2, .singleUnit = true}, "unit.vel5");
    // Bill 1 of a unit, or bill 2 as well, at 5.5e14 each: every row can be written, but not their sum.
    const auto largeBill = [&](const QString& file, const QString& entry, int bill) {
        const QJsonObject model = dumpFile(path(file))[entry].toObject();
        const double rate = model[dbnBusinessDB][ptnFBFXBQItem][bill - 1][pfnRate].toDouble();
        // Divides by the bill's own rate, so that quantity times rate comes to about 5.5e14.
        // Seventeen digits are enough to read the same double back from the text.
        return QStringLiteral("5.5e14 / %1").arg(rate, 0, 'g', 17);
    };
    const auto unitEntry = [](int unit) { return QStringLiteral("ORBFiles/VEL%1.ORB").arg(unit); };
    const auto setting = [&](int unit, int bill) {
        return QStringLiteral(R"({"unit": %1, "command": "set", "table": "FBFX:BQItem", "id": %2, )"
                              R"("field": "QuantityExpr", "value": "%3"})")
            .arg(unit)
            .arg(bill)
            .arg(largeBill("priced.vel5", unitEntry(unit), bill));
    };
    const auto writeLarge = [&](const QString& file, const QString& name, const QStringList& unitEntries,
                                const QList<int>& bills) {
        MIRZipFile archive(path(file));
        for (const QString& entry : unitEntries) {
            const ORBModel model = decodeModel(archive.readEntry(entry));
            for (const int bill : bills) {
                // The bills of a sample are numbered from 1 and the rows from 0.
                businessTable(model, ptnFBFXBQItem)[bill - 1].setExpression(pfnQuantityExpr,
                                                                            largeBill(file, entry, bill));
            }
            archive.addData(entry, encodeModel(model));
        }
        archive.saveToFile(path(name));
    };
    readAndWrite(path("priced.vel5"));
    // Two bills of 5.5e14 make 1.1e15, beyond the bound of 1e+15. With one in each unit the units
    // hold and the project's sum fails; with both in unit 5 the unit's own sum fails. The entry
    // named in the message differs accordingly: Bid.ORB or VEL5.ORB.
    m_folder.write("units.json", ('[' + setting(5, 1) + ',' + setting(6, 1) + ']').toUtf8());
    m_folder.write("bills.json", ('[' + setting(5, 1) + ',' + setting(5, 2) + ']').toUtf8());
    writeLarge("priced.vel5", "large.vel5", {unitEntry(5), unitEntry(6)}, {1});
    writeLarge("unit.vel5", "large-unit.vel5", {"ORBFiles/VEL.ORB"}, {1, 2});

    const QString beyond = " is beyond the largest figure, 1e+15";
    const QString written = "Cannot write \"out.kav5\": ";
    // A contrast prints its pairing before it writes, as its last step.
    const std::tuple<QStringList, QString, QString> cases[] = {
        {{"edit", "audit.kav5", "units.json"}, written + "ORBFiles/ZAK4/Bid.ORB: table BidNode, row ", ""},
        {{"edit", "audit.kav5", "bills.json"}, written + "ORBFiles/VEL5.ORB: table ", ""},
        {{"contrast", "priced.vel5", "large.vel5", "--yes"},
         written + "ORBFiles/ZAK4/Bid.ORB: table BidNode, row ",
         "paired"},
        {{"generate", "large-unit.vel5"}, "Cannot read \"large-unit.vel5\": table ", ""},
    };
    for (const auto& [arguments, culprit, printed] : cases)
        expectRefusal(arguments + QStringList{"-o", "out.kav5"}, culprit, beyond, {}, printed);
}

TEST_F(CommandLine, AnInterruptedRunLeavesNothingBehind)
{
    const QString priced = sample({.units = 1, .bills = 1});
    const auto generateInterrupted = [&] {
        // EXPECT_EXIT runs this in a child process. The default action is set first, so that the
        // process can still die of the signal whatever it inherited.
        std::signal(SIGINT, SIG_DFL);
        const InterruptionScope interruption;
        const HostSession session(m_setup, priced);
        const OpenFile audit = session.read();
        // The signal comes between reading and writing, when the session has folders open. The
        // write may give up with an exception, and leaving the block then clears them away. The
        // process must end by SIGINT itself: returning normally would fail the expectation.
        std::raise(SIGINT);
        try {
            session.write(audit, path("out.kav5"));
        } catch (const MIRException&) {
        }
    };
    EXPECT_EXIT(generateInterrupted(), testing::KilledBySignal(SIGINT), "");
    // The child worked in the same folder, so an output it had begun would show here.
    EXPECT_EQ(m_folder.files(), QStringList{"priced.vel5"});
}

TEST_F(CommandLine, RefusesAnOutputThatItCannotOrMustNotWrite)
{
    sample({.units = 1, .bills = 1});
    m_folder.write("folder.kav5/kept", earlierOutput);
    // A symbolic link and a hard link to the input. Their names differ from the input's, so the
    // program has to compare the files themselves before it replaces one.
    ASSERT_TRUE(QFile::link(path("priced.vel5"), path("link.kav5")));
    ASSERT_EQ(::link(qUtf8Printable(path("priced.vel5")), qUtf8Printable(path("second-name.kav5"))), 0);

    const std::pair<const char*, const char*> cases[] = {
        {"absent/out.kav5", "Cannot write"},     {"folder.kav5", "Cannot write"},    {"out.vel5", "ends in .kav5"},
        {"out.kav4", "ends in .kav5"},           {"priced.vel5", "it is the input"}, {"link.kav5", "it is the input"},
        {"second-name.kav5", "it is the input"},
    };
    for (const auto& [output, cause] : cases)
        expectRefusal({"generate", "priced.vel5", "-o", output}, output, cause);
    ASSERT_EQ(mkfifo(qUtf8Printable(path("pipe.kav5")), 0600), 0);
    expectRefusal({"generate", "priced.vel5", "-o", "pipe.kav5"}, "pipe.kav5", "not a plain file");
    // A sample is a priced file unless --outdated is given, so it may not be named as an audit.
    expectRefusal({"sample", "out.kav5"}, "out.kav5", "ends in .vel5");
}

TEST_F(CommandLine, RefusesAnOutputThatIsTheInputInAFolderMountedElsewhere)
{
    sample({.units = 1, .bills = 1});
    readAndWrite(path("priced.vel5"));
    m_folder.write("edits.json", "[]");
    const QString mounted = m_folder.path("mounted");
    ASSERT_TRUE(QDir().mkdir(mounted));
    // A bind mount shows the folder at a second path without a link in it, so resolving links does
    // not reveal that the output is the input. Mounting takes rights that an ordinary user lacks,
    // hence the skip.
    if (::mount(qUtf8Printable(m_folder.path()), qUtf8Printable(mounted), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "this user cannot mount a folder";
    // Unmounts before the fixture is destroyed, also when an expectation has failed; MNT_DETACH
    // works even while the mount is in use.
    const auto unmount = qScopeGuard([&] { ::umount2(qUtf8Printable(mounted), MNT_DETACH); });

    expectRefusal({"edit", "audit.kav5", "edits.json", "-o", "mounted/audit.kav5"}, "\"mounted/audit.kav5\"",
                  "it is the input");
}

TEST_F(CommandLine, ReplacesTheOutputAsItsLastStep)
{
    sample({.units = 2, .bills = 2});
    sample({.units = 2, .bills = 2, .revised = true}, "revised.vel5");
    m_folder.write("out.kav5", earlierOutput);

    readAndWrite(path("priced.vel5"));
    // What a command prints cannot be written: it fails saying just that, blaming neither its input nor an entry of
    // it, and the output of a contrast, which prints its pairing before replacing it, stays as it was.
    for (const QStringList& arguments :
         {QStringList{"contrast", "priced.vel5", "revised.vel5", "-o", "out.kav5", "--yes"},
          {"show", "audit.kav5"},
          {"dump", "audit.kav5"},
          {"--help"}}) {
        SCOPED_TRACE(arguments.join(' '));
        QProcess program;
        // Linux fails each write to this device as if the disk were full, while opening it
        // succeeds.
        program.setStandardOutputFile("/dev/full");
        start(program, arguments);
        ASSERT_TRUE(program.waitForFinished(120'000));
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_EQ(program.readAllStandardError(), "costaudit: Cannot write to the standard output\n");
    }
    EXPECT_EQ(readFile(path("out.kav5")), earlierOutput);
}

TEST_F(CommandLine, SaysThatTooFewFilesMayBeOpenBeforeItStartsAndLeavesNothing)
{
    sample({.units = 2, .bills = 1});
    sample({.units = 2, .bills = 1, .revised = true}, "revised.vel5");
    readAndWrite(path("priced.vel5"));
    m_folder.write("edits.json", "[]");
    m_folder.write("out.kav5", earlierOutput);
    // `setup` runs in the shell before the program replaces it.
    const auto runWithin = [&](const QString& setup, const QStringList& arguments) {
        QProcess program;
        // The shell takes the first word after its script as $0, here the program, and the rest as
        // $@. exec then replaces the shell, so the program starts under the limits and with the
        // descriptors that the setup left.
        start(program, arguments, {}, {"/bin/bash", "-c", setup + " && exec \"$0\" \"$@\""});
        const bool hasExited = program.waitForFinished(120'000) && program.exitStatus() == QProcess::NormalExit;
        return Outcome{hasExited ? program.exitCode() : -1, QString::fromUtf8(program.readAllStandardOutput()),
                       QString::fromUtf8(program.readAllStandardError())};
    };
    const QStringList commands[] = {
        {"generate", "priced.vel5", "-o", "out.kav5"},
        {"contrast", "priced.vel5", "revised.vel5", "-o", "out.kav5", "--yes"},
        {"upgrade", "audit.kav5", "-o", "out.kav5"},
        {"edit", "audit.kav5", "edits.json", "-o", "out.kav5"},
        {"show", "audit.kav5"},
        {"dump", "audit.kav5"},
        {"sample", "out.vel5"},
    };
    const auto before = folderContent();
    // The descriptors that a parent leaves open count against the bound as the program's own.
    const char* const setups[] = {"ulimit -n 7", "ulimit -n 10", "ulimit -n 12",
                                  "ulimit -n 256 && for d in {3..250}; do eval \"exec $d</dev/null\"; done"};
    for (const char* setup : setups) {
        for (const QStringList& arguments : commands) {
            SCOPED_TRACE(QString(setup) + ' ' + arguments.join(' '));
            const Outcome run = runWithin(setup, arguments);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.startsWith("costaudit: Too many open files: ") && run.err.count('\n') == 1) << run.err;
            EXPECT_TRUE(folderContent() == before);
            EXPECT_EQ(leftovers(), QStringList());
        }
    }
    // A bound of its own that the system lets it raise holds no run back.
    EXPECT_EQ(runWithin("ulimit -S -n 12", {"generate", "priced.vel5", "-o", "out.kav5"}).exitCode, 0);
}

TEST_F(CommandLine, RefusesAPipeOrADeviceAsInputAtOnce)
{
    sample({.units = 1, .bills = 1});
    readAndWrite(path("priced.vel5"));
    m_folder.write("edits.json", "[]");
    // Opening a pipe for reading waits until somebody writes to it, and here nobody does. The
    // program thus has to look at the kind of file before it opens it.
    for (const char* name : {"pipe.vel5", "pipe.kav5", "pipe.json"})
        ASSERT_EQ(mkfifo(qUtf8Printable(path(name)), 0600), 0);
    const QStringList cases[] = {
        {"generate", "pipe.vel5", "-o", "out.kav5"},
        {"contrast", "pipe.vel5", "priced.vel5", "-o", "out.kav5"},
        {"contrast", "priced.vel5", "pipe.vel5", "-o", "out.kav5"},
        {"upgrade", "pipe.kav5", "-o", "out.kav5"},
        {"edit", "pipe.kav5", "edits.json", "-o", "out.kav5"},
        {"edit", "audit.kav5", "pipe.json", "-o", "out.kav5"},
        {"show", "pipe.kav5"},
        {"dump", "pipe.vel5"},
        {"pack", "pipe.json", "-o", "out.vel5"},
    };
    for (const QStringList& arguments : cases) {
        const QString pipe = arguments.filter("pipe.").first();
        // The culprit already holds the cause, so none is given separately.
        expectPromptRefusal(arguments, '"' + pipe + "\": it is not a plain file", "");
    }
    // This device never comes to an end, so reading it whole would not either.
    expectPromptRefusal({"dump", "/dev/zero"}, "/dev/zero", "not a plain file");
}

TEST_F(CommandLine, RefusesAnArchiveThatIsDamagedForgedOrBeyondItsBoundsAtOnce)
{
    const QString password = "COSTAUDIT_PASSWORD=secret";
    const QByteArray priced = readFile(sample({.units = 1, .bills = 1}));
    const QByteArray unit = MIRZipFile(path("priced.vel5")).entryNames().filter("ORBFiles/VEL").first().toUtf8();
    // One bit of the name in the directory, which stands after the entry's own header: VEL5.ORB becomes WEL5.ORB.
    QByteArray flipped = priced;
    // The directory of a zip file follows its entries, so the last occurrence of the name is the
    // one in the directory. V and W differ in one bit, and the entry's own header keeps the old
    // name.
    flipped.replace(flipped.lastIndexOf(unit) + unit.indexOf("VEL"), 1, "W");
    m_folder.write("flipped.vel5", flipped);
    // The program writes no such archive, so these are made as another program might.
    const auto writeAdded = [&](const QString& name, const std::vector<std::pair<QString, QByteArray>>& entries) {
        m_folder.write(name, priced);
        addPlainEntries(path(name), entries);
    };
    // 100 MiB of zeros shrink to a small fraction when packed, so the unpacked size is out of
    // proportion to the archive's.
    writeAdded("bomb.vel5", {{"ORBFiles/SHBasisFile/a.txt", QByteArray(100 << 20, 0)}});
    QByteArray lines = MIRZipFile(path("priced.vel5")).readEntry("Overview.ini");
    // Each line takes four bytes besides its digits. The million lines come to 9,888,890 bytes,
    // the 9.4 MiB of the expected message.
    for (int line = 0; line < 1000000; ++line)
        lines += 'k' + QByteArray::number(line) + "=1\n";
    writeAdded("long.vel5", {{"Overview.ini", lines}});
    // Each entry is unpacked into a file of its own, about a millisecond apiece, so a crowd of empty ones takes long.
    std::vector<std::pair<QString, QByteArray>> crowd;
    // Counts up to and including the bound, so the archive ends up with one entry more than
    // allowed, 10001.
    for (auto entry = quint64(MIRZipFile(path("priced.vel5")).count()); entry <= MIRZipBounds::entries; ++entry)
        crowd.emplace_back(QString("ORBFiles/SHBasisFile/%1.txt").arg(entry), QByteArray());
    writeAdded("crowded.vel5", crowd);
    outputOf({"sample", "locked.vel5", "--units=1", "--bills=1"}, {password});
    // The archive is locked with the password, and this overview is added without one. The
    // password being right must not make the program accept an entry that it does not protect.
    addPlainEntry(path("locked.vel5"), "Overview.ini", MIRZipFile(path("priced.vel5")).readEntry("Overview.ini"));
    // Folders nested far deeper than any of the program's, and a name longer than any.
    std::vector<std::pair<QString, QByteArray>> nested;
    // Each entry lies one folder deeper than the one before. With ORBFiles as the first folder,
    // the entry with 32 more is the first beyond the bound, at 33.
    for (QString folder = "ORBFiles/"; nested.size() < 800;)
        nested.emplace_back(folder += "d/", QByteArray());
    writeAdded("deep.vel5", nested);
    // Within the depth, but each entry in folders of its own at every level.
    std::vector<std::pair<QString, QByteArray>> spread;
    // Two folders and 30 below them make a depth of 32, just allowed. But 40 entries with 30
    // folders of their own make 1200 folders, more than the 1000 an archive may have.
    for (int entry = 0; spread.size() < 40; ++entry)
        spread.emplace_back("ORBFiles/SHBasisFile/" + QString("%1/").arg(entry).repeated(30), QByteArray());
    writeAdded("spread.vel5", spread);
    // The folders take 21 bytes, so the whole name has 1121.
    writeAdded("long-name.vel5", {{"ORBFiles/SHBasisFile/" + QString(1100, 'n'), "x"}});
    // Within the bound of a name, but with a part that no file system could name.
    writeAdded("long-part.vel5", {{"ORBFiles/" + QString(300, 'n'), "x"}});

    const std::pair<QStringList, QString> cases[] = {
        {{"generate", "flipped.vel5", "-o", "out.kav5"}, "its directory and the headers of its entries disagree"},
        {{"generate", "bomb.vel5", "-o", "out.kav5"}, "times the archive's own"},
        {{"dump", "bomb.vel5"}, "times the archive's own"},
        {{"generate", "crowded.vel5", "-o", "out.kav5"}, "it holds 10001 entries, and an archive may hold at most"},
        {{"generate", "long.vel5", "-o", "out.kav5"}, "\"Overview.ini\" would unpack to 9.4 MiB"},
        {{"generate", "locked.vel5", "-o", "out.kav5"}, "\"Overview.ini\" is not locked"},
        {{"generate", "deep.vel5", "-o", "out.kav5"}, "lies 33 folders deep, and an entry may lie at most 32 deep"},
        {{"show", "deep.vel5"}, "lies 33 folders deep"},
        {{"dump", "deep.vel5"}, "lies 33 folders deep"},
        {{"generate", "long-name.vel5", "-o", "out.kav5"},
         "has a name of 1121 bytes, and a name may have at most 1024"},
        {{"generate", "long-part.vel5", "-o", "out.kav5"},
         "the entry \"ORBFiles/" + QString(55, 'n') +
             "...\" has a part of 300 bytes in its name, and a part may have "
             "at most 255"},
        {{"show", "long-part.vel5"}, "has a part of 300 bytes in its name"},
        {{"show", "spread.vel5"}, "its entries lie in more than 1000 folders, and an archive may make at most 1000"},
    };
    // In each case the second argument is the archive, and the message has to quote it. The
    // password is given throughout, though only locked.vel5 needs it.
    for (const auto& [arguments, cause] : cases)
        expectPromptRefusal(arguments, '"' + arguments[1] + '"', cause, {password});

    // Just within the bounds, but its audit, which holds more, would not be: no command could open that audit.
    const quint64 room = MIRZipBounds::floor - MIRZipFile(path("priced.vel5")).unpackedSize();
    // The zeros bring the unpacked project to 1000 bytes below MIRZipBounds::floor, and the audit
    // adds more than that.
    writeAdded("full.vel5", {{"ORBFiles/SHBasisFile/a.txt", QByteArray(static_cast<int>(room) - 1000, 0)}});
    expectRefusal({"generate", "full.vel5", "-o", "out.kav5"}, "Cannot write \"out.kav5\": it would not open again",
                  "times the archive's own");
}

TEST_F(CommandLine, RefusesAPricedFileWhoseAuditsOverviewWouldBeBeyondItsBoundBeforeBuilding)
{
    sample({.units = 1, .bills = 1});
    // Within the bound as it is, but its audit copies the lines into a section of its own.
    QByteArray lines = MIRZipFile(path("priced.vel5")).readEntry("Overview.ini");
    // Fills the overview to 600 KiB with distinct keys. The audit holds the lines twice, about
    // 1200 KiB or 1.2 MiB, against a bound of 1 MiB.
    for (int line = 0; lines.size() < 600 << 10; ++line)
        lines += QByteArray::number(line, 16) + "=\n";
    writeAltered("long.vel5", [&](MIRZipFile& archive) { archive.addData("Overview.ini", lines); });

    const QString cause = "the audit's Overview.ini would hold 1.2 MiB, and an ini file may hold at most 1 MiB";
    expectPromptRefusal({"generate", "long.vel5", "-o", "out.kav5"}, "Cannot read \"long.vel5\"", cause);
    expectPromptRefusal({"contrast", "long.vel5", "priced.vel5", "-o", "out.kav5", "--yes"},
                        "Cannot read \"long.vel5\"", cause);
}

TEST_F(CommandLine, KeepsThePasswordOnTheAuditAndNowhereElse)
{
    // The searches below look for the plain ASCII part, which has the same bytes in UTF-8 as in
    // Latin-1, so the encoding of a log or a file cannot hide it.
    const QString secret = "open-芝麻-sesame";
    const QString password = "COSTAUDIT_PASSWORD=" + secret;
    for (const char* shape : {"--units=1", "--single-unit"}) {
        SCOPED_TRACE(shape);
        outputOf({"sample", "priced.vel5", "--bills=1", shape}, {password});
        m_folder.write("out.kav5", earlierOutput);
        const QStringList generate{"generate", "priced.vel5", "-o", "out.kav5"};
        // Refused without a password and with a wrong one, each time with the earlier output left
        // alone.
        expectRefusal(generate, "priced.vel5", "password");
        expectRefusal(generate, "priced.vel5", "password", {"COSTAUDIT_PASSWORD=wrong"});

        // Debug logging is turned on, as it is the most likely place for a password to slip out.
        const Outcome logged = costaudit(generate, {password, "QT_LOGGING_RULES=costaudit.debug=true"});

        EXPECT_EQ(logged.exitCode, 0);
        EXPECT_FALSE(logged.err.contains("sesame"));
        expectRefusal({"show", "out.kav5"}, "out.kav5", "password");
        EXPECT_FALSE(readFile(path("out.kav5")).contains("sesame"));
        // Opened with the password, the audit's contents must not carry it either.
        EXPECT_FALSE(dumpFileText(path("out.kav5"), secret).contains("sesame"));
    }
}

TEST_F(CommandLine, NamesTheFileOfAContrastThatThePasswordDoesNotOpen)
{
    outputOf({"sample", "one.vel5", "--units=1", "--bills=1"}, {"COSTAUDIT_PASSWORD=one"});
    outputOf({"sample", "two.vel5", "--units=1", "--bills=1", "--revised"}, {"COSTAUDIT_PASSWORD=two"});
    for (const char* password : {"one", "two"}) {
        // One password is given for both files, so the file locked with the other one has to be
        // named, whichever side it stands on.
        const QString locked = password == QLatin1String("one") ? "two.vel5" : "one.vel5";
        for (const QStringList& pair : {QStringList{"one.vel5", "two.vel5"}, QStringList{"two.vel5", "one.vel5"}}) {
            expectRefusal(QStringList{"contrast"} + pair + QStringList{"-o", "out.kav5", "--yes"},
                          "Cannot read \"" + locked + "\"", "the password is wrong",
                          {QStringLiteral("COSTAUDIT_PASSWORD=") + password});
        }
    }
}

TEST_F(CommandLine, RefusesAPasswordThatIsNotUTF8)
{
    sample({.units = 1, .bills = 1});
    // As a file was locked when each byte that was no UTF-8 became one replacement character.
    MIRZipFile(path("priced.vel5")).saveToFile(path("locked.vel5"), QString(4, QChar::ReplacementCharacter));
    m_folder.write("out.kav5", earlierOutput);
    const QString cause = "The password in COSTAUDIT_PASSWORD is not UTF-8 text";

    // The byte FF never occurs in UTF-8. A lenient conversion would turn the four bytes into four
    // replacement characters, exactly the password of locked.vel5, and so open the file. It is set
    // in this process because a QString could not carry these bytes.
    qputenv("COSTAUDIT_PASSWORD", "\xFF\xFF\xFF\xFF");
    // Keeps the variable from reaching the tests that follow.
    const auto unset = qScopeGuard([] { qunsetenv("COSTAUDIT_PASSWORD"); });
    expectRefusal({"generate", "locked.vel5", "-o", "out.kav5"}, "COSTAUDIT_PASSWORD", cause, {"COSTAUDIT_PASSWORD"});
    expectRefusal({"sample", "new.vel5"}, "COSTAUDIT_PASSWORD", cause, {"COSTAUDIT_PASSWORD"});
    // The password's own text, given as UTF-8, opens it as before.
    qputenv("COSTAUDIT_PASSWORD", QString(4, QChar::ReplacementCharacter).toUtf8());
    outputOf({"generate", "locked.vel5", "-o", "out.kav5"}, {"COSTAUDIT_PASSWORD"});
}

TEST_F(CommandLine, TellsWrongUsageFromFailure)
{
    // None of the named files exists, yet the exit code is 2 and not 1: the arguments are judged
    // before a file is looked for.
    const QStringList cases[] = {{},
                                 {"frobnicate"},
                                 {"generate", "priced.vel5"},
                                 {"sample", "out.vel5", "--units", "0"},
                                 {"show", "a.kav5", "--unit", "first"},
                                 {"dump", "a.kav5", "b.kav5"}};
    for (const QStringList& arguments : cases) {
        const Outcome run = costaudit(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ');
        EXPECT_TRUE(run.out.isEmpty() && !run.err.isEmpty()) << arguments.join(' ');
    }
    EXPECT_TRUE(outputOf({"--help"}).contains("generate"));
}

TEST_F(CommandLine, OpensWindowsQuietlyOrSaysThatItCannot)
{
    sample({.units = 2, .bills = 1});
    const QStringList generate{"generate", "priced.vel5", "-o", "out.kav5", "--window"};
    // The platform named here does not exist, so no window can open; that has to end as an
    // ordinary refusal in one line.
    expectRefusal(generate, "window", "display", {"QT_QPA_PLATFORM=absent"});

    // Qt warns of the missing XDG_RUNTIME_DIR, and makes a lasting one among the temporary files.
    const TempFolder runtime;
    // The offscreen platform needs no display. outputOf also demands that nothing is written to
    // the error stream.
    outputOf(generate, {"QT_QPA_PLATFORM=offscreen", "TMPDIR=" + runtime.path()});

    EXPECT_TRUE(readArchiveInfo(path("out.kav5")).isAudit);
}

TEST(TerminalProgress, RedrawsOneLineAndWipesIt)
{
    std::ostringstream terminal;
    TerminalProgress progress(terminal);
    progress.UpdateMainProgressForm("审核\n完成", 50);
    progress.EndMainProgressForm();
    // Each step returns to the start of the line and erases it, so nothing scrolls. At 50 % the
    // bar has 12 of its 24 cells filled, and the line break in the text became a blank, as it
    // would otherwise split the line. The end erases once more and leaves the line empty.
    EXPECT_EQ(terminal.str(), "\r\033[K[############............]  50% 审核 完成\r\033[K");
}

} // namespace
