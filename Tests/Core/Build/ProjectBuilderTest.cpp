#include "BuildFixtures.h"

#include "Build/KAVBidModelBuilder.h"
#include "Build/SubmittedCopy.h"
#include "Exceptions.h"
#include "FileOperationHook.h"
#include "KAVUtils.h"
#include "MIRFiles.h"
#include "NewProject.h"
#include "Sample.h"
#include "VELBidSyncUtils.h"
#include "VELORBUtils.h"
#include "VELSysUtils.h"

#include <QDir>

using VELShareORBUtils::loadORBModel;

namespace {

class ProjectBuilder : public BuildTest
{
protected:
    void open(const SampleOptions& options = {.units = 4, .bills = 3})
    {
        writeSample(m_folder.path("priced.vel5"), options);
        m_provider = std::make_unique<VELBidDataProvider>(CfgUtils::checkCanOpen);
        ASSERT_TRUE(m_provider->loadFromFile(m_folder.path("priced.vel5")));
        m_bid = m_funcData = {};
    }

    void generate(IVELBidDataProvider* provider, KAVProductType type = KAVProductType::Budget)
    {
        execBidModelBuilder(m_bid, m_funcData, &provider, nullptr, &m_context, type, "审核项目", KAVTransData::Standard,
                            "priced.vel5", &m_form);
    }
    void generate() { generate(m_provider.get()); }

    /// The content of the priced files, by their paths below `filesPath`.
    static QMap<QString, QByteArray> filesIn(const QString& filesPath)
    {
        QMap<QString, QByteArray> files;
        for (const QString& file : findFiles(filesPath)) {
            if (const QString name = QDir(filesPath).relativeFilePath(file); !name.startsWith(c_sEditorSHFile))
                files.insert(name, readFile(file));
        }
        return files;
    }

    void expectNodeIsAudited(const IVELBidDataProvider& provider, const IVELJobFileInfo& entry)
    {
        SCOPED_TRACE(entry.getFileName());
        const int id = entry.getNodeID();
        const ORBModel priced = loadORBModel(getSubmittedUnitFile(provider.getORBFilesPath(), entry.getNodeType(), id));
        EXPECT_TRUE(keepsSubmittedSide(loadORBModel(entry.getFilePath()), priced));
        const ORBRecord node = businessTable(m_bid, ptnBidNode).findByID(id);
        EXPECT_EQ(node.value(pfn_SS_Amount), node.value(pfnAmount));
        if (entry.getNodeType() == NodeType::Unit) {
            EXPECT_EQ(node.asFloat(pfnAmount), totalCost(priced));
        }
        EXPECT_EQ(rowsLinkedTo(businessTable(m_bid, ptnIndexInfoDetail), pfnBidNodeID, id)[0].asFloat(pfnIndex),
                  totalCost(priced));
        EXPECT_FALSE(businessTable(m_funcData, ptnBidNode).findByID(id).isNull(pfnReportAttributes));
    }

    TempFolder m_folder;
    std::unique_ptr<IVELBidDataProvider> m_provider;
    ORBModel m_bid;
    ORBModel m_funcData;
};

TEST_F(ProjectBuilder, EveryNodeIsAuditedAndThePricedFilesAreKeptOnOneProcessorOrEight)
{
    for (const int processors : {1, 8}) {
        const VELSysUtils::CPUCountScope machine(processors);
        open();
        const QString files = m_provider->getORBFilesPath();
        const auto pricedFiles = filesIn(files);
        const ORBModel priced = m_provider->getReadOnlyBidModel();
        generate();

        EXPECT_EQ(filesIn(getEditorFolder(files) + "ORBFiles/"), pricedFiles);
        EXPECT_EQ(readFile(getEditorFolder(files) + c_sOverViewFileName), readFile(m_provider->getOverviewFile()));
        const ORBModel saved = m_provider->getReadOnlyBidModel();
        EXPECT_TRUE(keepsSubmittedSide(saved, priced));
        EXPECT_EQ(businessTable(saved, ptnBidNode).findByID(rootNodeID).asString(pfnNodeName), "审核项目");
        EXPECT_GT(businessTable(loadORBModel(m_provider->getFuncDataFile()), ptnReport).recordCount(), 0);
        EXPECT_EQ(m_provider->getIdentValue(c_sINKAVBidHashValue), templateHash(loadAuditTemplate(Template::Project)));

        ASSERT_EQ(m_provider->getNodeFileInfos().size(), 6);
        for (const IVELJobFileInfo* entry : m_provider->getNodeFileInfos())
            expectNodeIsAudited(*m_provider, *entry);
        EXPECT_EQ(m_provider->getNodeIdentValue(m_provider->getJobFileInfos(0)->getNodeID(), c_sINKAVHash),
                  templateHash(loadAuditTemplate(Template::BillUnit)));
    }
}

TEST_F(ProjectBuilder, ASettlementKeepsItsContractFiguresAndItsBasisFiles)
{
    const NewProject project(loadPricedTemplate(Template::SettlementProject), {}, {});
    for (const Template which : {Template::SettlementUnitInside, Template::SettlementUnitOutside}) {
        const ORBModel unit = makeSampleUnit(which, {.bills = 3});
        // A resource priced apart from others of its code carries a suffix, which is part of its submitted code.
        const ORBRecord variant = businessTable(unit, ptnFBFXLMMDetail)[0].masterRecord(pfnResID);
        variant.setAsString(pfnCode, variant.asString(pfnCode) + "@2");
        const ORBRecord node = project.addNode(project.root(), NodeType::Unit, templateInfo(which).name, unit);
        node.setValue(pfnJS_HTType, optionValue(unit, pfnJS_HTType));
        VELBidSyncUtils::syncJobToBid(node, unit);
    }
    project.save(m_folder.path("settlement.vel5"));
    IVELBidDataProvider& provider = project.provider();
    forceDirectories(provider.getWorkPath() + c_sSHBasisFile);
    writeFileAtomically(provider.getWorkPath() + c_sSHBasisFile + "/签证.txt", "1");
    m_bid = project.bidModel();
    m_funcData = project.funcDataModel();
    generate(&provider, KAVProductType::Settlement);

    EXPECT_TRUE(keepsSubmittedSide(m_bid, project.bidModel()));
    for (const IVELJobFileInfo* entry : provider.getNodeFileInfos())
        expectNodeIsAudited(provider, *entry);
    EXPECT_EQ(provider.getNodeIdentValue(provider.getJobFileInfos(0)->getNodeID(), c_sINKAVHash),
              templateHash(loadAuditTemplate(Template::SettlementUnitInside)));
    const ORBRecord resource = businessTable(m_bid, ptnResource)[0];
    EXPECT_EQ(resource.value(pfnHT_Code), resource.value(pfnCode));
    EXPECT_EQ(findFiles(getEditorFolder(provider.getORBFilesPath()), "签证.txt").size(), 1);
}

TEST_F(ProjectBuilder, ANodeWithoutItsFileIsPassedOverAndAnOverviewInTheCopyStays)
{
    open();
    const IVELJobFileInfo* lost = m_provider->getJobFileInfos(1);
    deleteFile(lost->getFilePath());
    const QString editorFolder = getEditorFolder(m_provider->getORBFilesPath());
    forceDirectories(editorFolder);
    writeFileAtomically(editorFolder + c_sOverViewFileName, "earlier");
    generate();
    EXPECT_EQ(m_provider->getNodeIdentValue(lost->getNodeID(), c_sINKAVHash), "");
    EXPECT_EQ(readFile(editorFolder + c_sOverViewFileName), "earlier");
}

TEST_F(ProjectBuilder, AFailedCopyStopsTheBuildBeforeAnythingIsOverwritten)
{
    for (const QString& refused : {CBidEditorVELFileName, c_sOverViewFileName}) {
        open();
        const auto pricedFiles = filesIn(m_provider->getORBFilesPath());
        const FileOperationHook::Scope fullDisk([&](FileOperation operation, const QString& path) {
            return operation != FileOperation::Write || !path.contains(c_sEditorSHFile) || !path.endsWith(refused);
        });
        EXPECT_THROW_WITH(generate(), MIRException, refused);
        EXPECT_EQ(filesIn(m_provider->getORBFilesPath()), pricedFiles);
    }
}

TEST_F(ProjectBuilder, RefusalsSayWhyAndSaveNoAuditProject)
{
    const auto makePreview = [](const ORBModel& model, const auto&) {
        optionOf(model).setAsEnum(pfnBQEstiStyle, BQEstiStyle::Preview);
    };
    EXPECT_THROW_WITH(generate(nullptr), VELException, "data provider");

    open({.bills = 1, .adjustProject = makePreview});
    EXPECT_THROW_WITH(generate(), VELException, "19清单体验版");
    EXPECT_FALSE(directoryExists(getEditorFolder(m_provider->getORBFilesPath())));

    open({.bills = 1, .adjustUnit = makePreview});
    EXPECT_THROW_WITH(generate(), MIRException, ",转换失败:当前工程为19清单体验版");
    EXPECT_FALSE(m_provider->getReadOnlyBidModel().find(dbnAuditingDB));

    open();
    EXPECT_THROW_WITH(generate(m_provider.get(), static_cast<KAVProductType>(7)), VELException,
                      "Can not find ClassificationConfig");
}

} // namespace
