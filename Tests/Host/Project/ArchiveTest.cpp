/*
 * Saves small projects as archives and checks what comes back, what is refused and what stays on
 * disk. The tests share a pattern: write the project to m_file, read it or a spoiled copy through
 * m_reader, then look at the result and at files left behind. Failures are brought about by
 * damaging single entries or by making single writes fail.
 */
#include "ProjectArchives.h"

#include "FileOperationHook.h"
#include "MIRFiles.h"
#include "MIRZipFile.h"
#include "ORBFile.h"
#include "PricedUnits.h"
#include "VELProjectWriter.h"

#include <QFileInfo>

namespace {

class ProjectArchive : public ArchiveTest
{
protected:
    const QString m_file = m_folder.path("school.vel5");
    VELBidProjectReader m_reader{nullptr, nullptr};
};

TEST_F(ProjectArchive, KeepsModelsEntriesAndIdentsAndLeavesNoFolder)
{
    {
        const NewProject project = makeSmallProject();
        project.provider().setIdentValue("Hash", "of the project");
        project.provider().setNodeIdentValue(2, "Hash", "of the unit");
        project.save(m_file);

        const ArchiveInfo info = readArchiveInfo(m_file);
        EXPECT_TRUE(info.isProject);
        EXPECT_EQ(info.name + info.region, "学校HeBei");

        const auto provider = readProject(m_reader, m_file);
        EXPECT_TRUE(encodeModel(m_reader.getBidModel()) == encodeModel(project.bidModel()));
        EXPECT_EQ(businessTable(m_reader.getNewFuncDataModel(), ptnBidNode).recordCount(), 5);
        // On a folder the execute bit is the right to enter it, so nobody but the owner may get
        // into the work folder.
        EXPECT_FALSE(QFileInfo(provider->getWorkPath()).permissions() & (QFile::ExeGroup | QFile::ExeOther));
        EXPECT_EQ(provider->getRegion(), "HeBei");
        ASSERT_EQ(provider->getJobCount(), 2);
        EXPECT_TRUE(readFile(provider->getJobFileInfos(0)->getFilePath()) == encodeModel(makeRegularUnit(2)));
        EXPECT_EQ(provider->getBidEditorFile()->getNodeID(), 5);
        EXPECT_EQ(provider->getIdentValue("Hash"), "of the project");
        EXPECT_EQ(VELJobDataProvider(provider->getWorkPath(), false, 2).getIdentValue("Hash"), "of the unit");

        const auto hashIdents = [&] {
            QStringList idents;
            for (int node = 2; node <= 5; ++node)
                idents << provider->getNodeTemplateHashIdent(node);
            return idents.join(' ');
        };
        const QString expected = "BQEstiHash NormEstiHash BuildingEditorHash BidEditorHash";
        EXPECT_EQ(hashIdents(), expected);
        // Clears the recorded idents, so that the second comparison can be met only by working
        // them out from the files.
        for (int node = 2; node <= 5; ++node)
            provider->setNodeTemplateHashIdent(node, {});
        EXPECT_EQ(hashIdents(), expected) << "told by the files when nothing is recorded";

        EXPECT_FALSE(fileExists(provider->createJobFile(9)->getFilePath()));
        EXPECT_THROW(provider->createJobFile(4), VELException);
        EXPECT_THROW(VELJobDataProvider(provider->getWorkPath(), false, 2).setJobORBName("VEL3.ORB", true),
                     VELException);
    }
    // Checked outside the block, once project and provider are destroyed; while they live, their
    // work folders are still in use.
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(ProjectArchive, RefusesBadArchivesNamingFileAndCause)
{
    makeSmallProject().save(m_file);
    const QString bad = m_folder.path("bad.vel5");
    using Spoil = std::function<void()>;
    // Gives back a function that is run later, in the loop over the cases. It captures by value,
    // because the entry and content passed in are gone by then. Empty content leaves the entry
    // out; otherwise the entry is replaced.
    const auto with = [&](const QString& entry, const QByteArray& content) -> Spoil {
        return [=, this] {
            MIRZipFile archive(m_file);
            archive.deleteEntry(archive.indexOf(entry));
            if (!content.isEmpty())
                archive.addData(entry, content);
            archive.saveToFile(bad);
        };
    };
    const auto withEntries = [&](const QByteArray& lines) { return with("ORBFiles/Config.ini", "[Files]\n" + lines); };
    // Pairs each damage with a text the error must contain. The first case does nothing and has to
    // stay first: the bad file doesn't exist until the second one writes it. The later ones
    // overwrite it.
    const std::vector<std::pair<Spoil, QString>> cases{
        {[] {}, "no such file"},
        {[&] { writeFileAtomically(bad, "plain text"); }, "zip"},
        {[&] { writeFileAtomically(bad, readFile(m_file).chopped(100)); }, "cut short"},
        {with("ORBFiles/ZAK4/Bid.ORB", {}), "lacks ORBFiles/ZAK4/Bid.ORB"},
        {with("ORBFiles/ZAK4/Bid.ORB", "rubbish"), "Bid.ORB"},
        {with("ORBFiles/ZAK4/Bid.ORB", encodeModel(ORBModel::create())), "neither a project nor a unit"},
        {with("ORBFiles/FuncData.ORB", "rubbish"), "FuncData.ORB"},
        {with("Overview.ini", {}), "lacks Overview.ini"},
        {with("Overview.ini", "[Project]\nKind=Unit\n"), "holds no project"},
        {with("Overview.ini", "[Project]\nKind=Project\nVersion=99.1\n"), "version 99.1, which is newer"},
        {withEntries("1=../../VEL1.ORB\n"), "not the file of node 1"},
        {withEntries("1=FuncData.ORB\n"), "not the file of node 1"},
        {withEntries("1=VEL1.ORB\n2=VEL1.ORB\n"), "not the file of node 2"},
        {withEntries("1=BidEditorVEL.ORB\n2=BidEditorVEL.ORB\n"), "two nodes claim"},
    };
    for (const auto& [spoil, cause] : cases) {
        SCOPED_TRACE(cause);
        spoil();
        // One reader serves all cases, so it must also be usable again after a failed read.
        EXPECT_THROW_WITH(readProject(m_reader, bad), MIRException, cause);
        EXPECT_THROW_WITH(readProject(m_reader, bad), MIRException, bad);
        EXPECT_EQ(leftovers(), QStringList());
    }
}

TEST_F(ProjectArchive, APasswordStaysOnWhatIsSavedAndIsStoredNowhere)
{
    const NewProject project = makeSmallProject();
    project.provider().setPassWord("open sesame");
    project.save(m_file);
    EXPECT_THROW(readProject(m_reader, m_file), MIRZipException);
    EXPECT_THROW(readArchiveInfo(m_file, "wrong"), MIRZipException);

    // The first answer is wrong, so the reader has to ask again. There is no third answer to take,
    // so it must stop at the right one.
    QStringList answers{"wrong", "open sesame"};
    m_reader.setOnQueryPassword([&](const QString&, QString& answer) {
        answer = answers.takeFirst();
        return true;
    });
    IVELBidDataProvider* opened = nullptr;
    QString password;
    // Starts as true, so that the check below proves that read has set it to false.
    bool updated = true;
    m_reader.read(m_file, &opened, password, updated, false, true, true, false, false);
    const std::unique_ptr<IVELBidDataProvider> provider(opened);
    EXPECT_FALSE(updated);

    const QString copy = m_folder.path("copy.vel5");
    VELBidProjectWriter(nullptr).write(copy, opened, {}, {});
    // The password isn't handed to write; the provider must have kept it from the reading.
    EXPECT_THROW(MIRZipFile{copy}, MIRZipException);
    const MIRZipFile archive(copy, "open sesame");
    for (const QString& entry : archive.entryNames())
        EXPECT_FALSE(archive.readEntry(entry).contains("sesame")) << entry;
}

TEST_F(ProjectArchive, EveryFailedWriteIsReportedAndLeavesTheEarlierOutput)
{
    const NewProject project = makeSmallProject();
    writeFileAtomically(m_file, "earlier");
    // Each round lets one write fail, first number 0, then 1 and so on, until a save gets through.
    // If a save makes 6 writes, rounds 0 to 5 must throw and round 6 succeeds with 6 counted. A
    // failure swallowed in round 2 would show as at least 3 writes, more than 2.
    for (int failing = 0;; ++failing) {
        int writes = 0;
        const FileOperationHook::Scope hook([&](FileOperation operation, const QString&) {
            return operation != FileOperation::Write || writes++ != failing;
        });
        try {
            project.save(m_file);
            EXPECT_LE(writes, failing) << "a failure passed for success";
            // Guards against a hook that sees no writes, with which the very first round would
            // pass.
            EXPECT_GT(failing, 3);
            break;
        } catch (const MIRException&) {
            ASSERT_EQ(readFile(m_file), "earlier");
        }
    }
    EXPECT_EQ(m_folder.files(), QStringList{"school.vel5"});
}

} // namespace
