#include "ProjectArchives.h"

#include "Bid/KAVYSBidDataProvider.h"
#include "Bid/KAVYSBidProjectWriter.h"
#include "DataFolder.h"
#include "Job/KAVYSJobDataProvider.h"
#include "KAVUtils.h"
#include "MIRFiles.h"
#include "MIRZipFile.h"
#include "ORBScopes.h"
#include "VELDebugLogUtils.h"
#include "VELORBUtils.h"

#include <QFileInfo>

namespace {

void put(const QString& file)
{
    forceDirectories(QFileInfo(file).path());
    writeFileAtomically(file, "content");
}

/// Gives the work folder a basis file, a temporary one, and a submitted-side copy that holds both.
void addBasisAndCopy(const IVELDataProvider& provider)
{
    const QString files = provider.getORBFilesPath();
    put(files + "SHBasisFile/drawing.pdf");
    put(files + "Basis.tmp");
    VELFileUtils::copyDirectory(files, getEditorFolder(files));
    copyFile(provider.getOverviewFile(), getEditorFolder(files) + c_sOverViewFileName);
}

/// Gives each model a submitted field, as an audit's own models have, so that it may be saved in one.
void addSubmittedField(const QStringList& models)
{
    for (const QString& file : models) {
        const ORBModel model = VELShareORBUtils::loadORBModel(file);
        ORBTableSchema schema("Submitted");
        schema.addField(ORBFieldSchema::key("ID"));
        schema.addField(ORBFieldSchema::data("_SS_Name", DataType::Text));
        {
            const ModeScope schemaChange(model, ModelMode::SchemaChange);
            model.find(dbnBusinessDB).addTable(schema);
        }
        VELORBUtils::saveModelToFile(model, file);
    }
}

/// The project's model and those of its nodes.
QStringList ownModels(const IVELBidDataProvider& provider)
{
    QStringList models{provider.getBidFile()};
    for (const IVELJobFileInfo* entry : provider.getNodeFileInfos())
        models.append(entry->getFilePath());
    return models;
}

QStringList basisEntries(const QString& archive)
{
    QStringList entries = MIRZipFile(archive).entryNames().filter("Basis");
    entries.sort();
    return entries;
}

const QStringList basisOfCopy{"ORBFiles/EditorSHFile/ORBFiles/Basis.tmp",
                              "ORBFiles/EditorSHFile/ORBFiles/SHBasisFile/drawing.pdf"};
const QStringList allBasis = basisOfCopy + QStringList{"ORBFiles/SHBasisFile/drawing.pdf"};

class AuditProviders : public ArchiveTest
{
protected:
    static std::unique_ptr<IVELBidDataProvider> load(const QString& file)
    {
        return std::unique_ptr<IVELBidDataProvider>(
            loadKAVYSBidDataProviderFromFile(CfgUtils::checkCanOpen, file, {}, nullptr));
    }

    const QString m_priced = m_folder.path("priced.vel5");
    const QString m_audit = m_folder.path("audit.kav5");
    KAVYSBidProjectWriter m_writer{nullptr};
};

TEST_F(AuditProviders, AProjectDropsInheritedBasisFilesOnceAndMergesTheSubmittedOverview)
{
    makeSmallProject().save(m_priced);
    auto provider = load(m_priced);
    addBasisAndCopy(*provider);
    addSubmittedField(ownModels(*provider));
    EXPECT_THROW_WITH(m_writer.write(m_priced, provider.get(), {}, {}), MIRException, "priced file's extension");
    m_writer.write(m_audit, provider.get(), {}, {});
    EXPECT_EQ(basisEntries(m_audit), basisOfCopy);

    provider = load(m_audit);
    const MIRIniFile overview(provider->getOverviewFile());
    EXPECT_EQ(overview.readString(Overview::project, Overview::fileType), Overview::auditType);
    EXPECT_EQ(overview.readString(Overview::submitted, Overview::fileType), Overview::pricedType);
    put(provider->getORBFilesPath() + "SHBasisFile/drawing.pdf");
    m_writer.write(m_audit, provider.get(), {}, {});
    EXPECT_EQ(basisEntries(m_audit), allBasis) << "what the auditor attaches is kept";
}

TEST_F(AuditProviders, AUnitDropsItsBasisFilesOnceButNeverThoseOfTheSubmittedCopy)
{
    VELJobProjectWriter writer;
    writer.write(m_priced, createSingleUnit(loadPricedTemplate(Template::BillUnit), {}).get(), {}, {});
    KAVYSJobDataProvider provider({}, false, singleUnitID);
    ASSERT_TRUE(provider.loadFromFile(m_priced));
    addBasisAndCopy(provider);
    addSubmittedField({provider.getJobORBFile()});
    writer.write(m_audit, &provider, {}, {});
    EXPECT_EQ(basisEntries(m_audit), basisOfCopy);
    writer.write(m_audit, &provider, {}, {});
    EXPECT_EQ(basisEntries(m_audit), allBasis);
}

TEST_F(AuditProviders, AnUpgradedSubmittedCopyIsStampedOnSaving)
{
    const NewProject project = makeSmallProject();
    project.provider().setSavedVersion(QVersionNumber(0, 9));
    project.save(m_priced);
    const auto provider = load(m_priced);
    addBasisAndCopy(*provider);
    addSubmittedField(ownModels(*provider));

    VELBidDataProvider copy(CfgUtils::checkCanOpen);
    copy.setWorkPath(getEditorFolder(provider->getORBFilesPath()), true);
    std::unique_ptr<IVELUpdateService>(VELUpdateServiceMgr(nullptr, nullptr, &copy).getUpdateService())->updateBid();
    EXPECT_EQ(VELFileUtils::getProjVersionInfo(copy.getWorkPath()), QVersionNumber(0, 9));
    m_writer.write(m_audit, provider.get(), {}, {});
    EXPECT_EQ(VELFileUtils::getProjVersionInfo(copy.getWorkPath()), getProgramVersion());
}

TEST_F(AuditProviders, AUnitThatIsNotPricedNeedsNoFile)
{
    const NewProject project = makeSmallProject();
    project.addNode(project.root(), NodeType::Unit, "空").setAsEnum(pfnEstiType, VELEstiType::None);
    deleteFile(project.provider().findJobFileInfo(2)->getFilePath());
    project.save(m_priced);
    EXPECT_EQ(load(m_priced)->getMissingJobs(), QList<int>{2});
    VELBidProjectReader hostReader(nullptr, nullptr);
    EXPECT_EQ(readProject(hostReader, m_priced)->getMissingJobs(), (QList<int>{2, 6}));
}

TEST_F(AuditProviders, FindsTheBidFileInTheFirstProductFolderAndLogsAFolderWithoutOne)
{
    KAVYSBidDataProvider provider(CfgUtils::checkCanOpen);
    EXPECT_EQ(provider.getORBBidFile(), QString());
    const VELDebugLogUtils::Capture log;
    EXPECT_EQ(loadKAVYSBidDataProviderFromPath(CfgUtils::checkCanOpen, provider.getWorkPath()), nullptr);
    EXPECT_EQ(log.lines(), (QStringList{"loadKAVYSBidDataProviderFromPath: loadFromPath failed",
                                        "loadKAVYSBidDataProviderFromPath: R:1"}));
    for (const char* file : {"MOZ9/Bid.ORB", "RIK4/Bid.ORB", "ZAK4/Bid.ORB"}) {
        put(provider.getORBFilesPath() + file);
        EXPECT_EQ(provider.getBidFile(), provider.getORBFilesPath() + file);
    }
    EXPECT_THROW(loadKAVYSBidDataProviderFromPath(CfgUtils::checkCanOpen, provider.getWorkPath()), MIRException);
    EXPECT_EQ(log.lines().last(), "loadKAVYSBidDataProviderFromPath: try catch");
    EXPECT_TRUE(fileExists(provider.getBidFile())) << "a borrowed folder is never removed";
}

TEST_F(AuditProviders, LogsAndGridSettingsAreDeletedButNotInTheSubmittedCopy)
{
    for (const char* file : {"Commands.log", "GridSetting.ini", "VEL1.ORB", "EditorSHFile/Commands.log"})
        m_folder.write(file, "content");
    QString log;
    EXPECT_TRUE(KAVUtils::logFileExist(m_folder.path(), log));
    KAVUtils::deleteLogFile(m_folder.path());
    KAVUtils::deleteGridSettingStatusFile(m_folder.path());
    EXPECT_FALSE(KAVUtils::logFileExist(m_folder.path(), log));
    EXPECT_EQ(m_folder.files(), (QStringList{"EditorSHFile/Commands.log", "VEL1.ORB"}));
}

} // namespace
