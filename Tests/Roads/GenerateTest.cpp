/*
 * Checks the audit made from a priced project or single unit against its source. Sample inputs go
 * through the fixture's `readAndWrite`, whose resulting path is then unpacked, dumped or opened
 * for comparison. The parameterised tests repeat the value checks for two process types and share
 * `expectAuditOf` for the unit models. The others cover resaving, refusals, processor counts,
 * progress steps and calling the readers directly with a bare context.
 */
#include "DataFolder.h"
#include "Dump.h"
#include "IKAVProjectReaders.h"
#include "MIRFiles.h"
#include "MIRStrings.h"
#include "MIRZipFile.h"
#include "NewProject.h"
#include "PricedTemplates.h"
#include "Road.h"
#include "SubmittedSide.h"
#include "UnpackedFile.h"
#include "VELORBUtils.h"
#include "VELSysUtils.h"

#include <set>

using VELShareORBUtils::loadORBModel;

namespace {

// Computes the expected hash from the template as it is loaded now, so the tests follow a changed
// template without a literal to update.
QString auditHashOf(Template which)
{
    return templateHash(loadAuditTemplate(which));
}

// Compares one unit's audit with its priced model. It uses expectations only, so a mismatch in one
// unit does not keep a caller's loop from reaching the next.
void expectAuditOf(const ORBModel& priced, const ORBModel& audit, KAVTransData process)
{
    EXPECT_TRUE(keepsSubmittedSide(audit, priced));
    EXPECT_EQ(optionOf(audit).asInteger(pfnAuditingProcessType), int(process));
    // A unit may lack this table or have no rows in it; without both conditions `bills[0]` would
    // have nothing to read.
    if (const ORBTable bills = findBusinessTable(audit, ptnFBFXBQItem); bills && bills.recordCount() > 0) {
        EXPECT_EQ(bills[0].asBoolean(pfnBQRateLocked), process == KAVTransData::RateLock);
    }
    // The plain total and the one under the prefixed column must both equal the priced total: a
    // new audit starts with its two sides alike.
    EXPECT_DOUBLE_EQ(totalCost(audit), totalCost(priced));
    EXPECT_DOUBLE_EQ(totalCost(audit, c_sSSPrefix + pfnValue), totalCost(priced));
}

class Generate : public Road
{};

class GenerateInProcess : public Road, public testing::WithParamInterface<KAVTransData>
{};
// Names go by position: index 0 is "Standard", any other "RateLock". A third value needs a name of
// its own, since GoogleTest rejects duplicates.
INSTANTIATE_TEST_SUITE_P(, GenerateInProcess, testing::Values(KAVTransData::Standard, KAVTransData::RateLock),
                         [](const auto& test) { return test.index == 0 ? "Standard" : "RateLock"; });

TEST_P(GenerateInProcess, AProjectKeepsEveryPricedValueOnBothSides)
{
    const QString pricedFile = sample();
    const QString auditFile = readAndWrite(pricedFile, "audit.kav5", GetParam());

    expectSubmittedCopy(pricedFile, auditFile);
    const auto pricedFiles = unpackFile(pricedFile, {});
    const auto auditFiles = unpackFile(auditFile, {});
    // The references stay valid only while `pricedFiles` and `auditFiles` live. A provider that is
    // not a project's makes the cast throw and fails the test.
    const auto& priced = dynamic_cast<IVELBidDataProvider&>(*pricedFiles);
    const auto& audit = dynamic_cast<IVELBidDataProvider&>(*auditFiles);
    EXPECT_EQ(readFile(getEditorFolder(audit.getORBFilesPath()) + c_sOverViewFileName),
              readFile(priced.getOverviewFile()));
    EXPECT_EQ(audit.getIdentValue(c_sINKAVBidHashValue), auditHashOf(Template::Project));
    EXPECT_EQ(readArchiveInfo(auditFile).name, readArchiveInfo(pricedFile).name);

    EXPECT_TRUE(keepsSubmittedSide(audit.getReadOnlyBidModel(), priced.getReadOnlyBidModel()));
    const ORBTable pricedNodes = businessTable(priced.getReadOnlyBidModel(), ptnBidNode);
    const ORBTable nodes = businessTable(audit.getReadOnlyBidModel(), ptnBidNode);
    // Equal counts together with the lookup by ID below show that no node was dropped or added.
    ASSERT_EQ(nodes.recordCount(), pricedNodes.recordCount());
    for (const ORBRecord& pricedNode : pricedNodes) {
        SCOPED_TRACE(pricedNode.asString(pfnNodeName));
        const ORBRecord node = nodes.findByID(pricedNode.id());
        // Without a positive amount, the comparisons below could pass by matching zero with zero.
        EXPECT_GT(pricedNode.asFloat(pfnAmount), 0);
        EXPECT_DOUBLE_EQ(node.asFloat(pfnAmount), pricedNode.asFloat(pfnAmount));
        EXPECT_DOUBLE_EQ(node.asFloat(c_sSSPrefix + pfnAmount), pricedNode.asFloat(pfnAmount));
    }

    const ORBModel funcData = loadORBModel(audit.getFuncDataFile());
    // Collects the templates met in the loop, so that the check after it fails if the sample stops
    // covering one of the four kinds.
    std::set<Template> templates;
    for (const IVELJobFileInfo* entry : priced.getNodeFileInfos()) {
        SCOPED_TRACE(entry->getFileName());
        const ORBModel pricedUnit = loadORBModel(entry->getFilePath());
        const Template which = templateOf(pricedUnit, entry->getNodeType());
        templates.insert(which);
        // The audit's file is looked up by the priced node's ID, so generation has to keep node
        // IDs.
        expectAuditOf(pricedUnit, loadORBModel(audit.findJobFileInfo(entry->getNodeID())->getFilePath()), GetParam());
        EXPECT_EQ(audit.getNodeIdentValue(entry->getNodeID(), c_sINKAVHash), auditHashOf(which));
        if (entry->getNodeType() == NodeType::Unit) {
            const ORBRecord reportNode = businessTable(funcData, ptnBidNode).findByID(entry->getNodeID());
            EXPECT_TRUE(reportNode.asString(pfnReportAttributes).startsWith("计价方式="));
            // Text that is not a number is looked up as -1. An empty list is not skipped either:
            // splitting it gives one empty part, which also becomes -1.
            for (const QString& id : reportNode.asString(pfnReportIDs).split(','))
                EXPECT_TRUE(businessTable(funcData, ptnReport).findByID(strToIntDef(id, -1))) << id;
        }
    }
    EXPECT_EQ(templates,
              std::set({Template::BillUnit, Template::NormUnit, Template::BidEditor, Template::BuildingEditor}));
}

TEST_P(GenerateInProcess, ASingleUnitKeepsEveryPricedValueOnBothSides)
{
    for (const Template which : {Template::BillUnit, Template::NormUnit}) {
        SCOPED_TRACE(templateInfo(which).name);
        const ORBModel priced = makeSampleUnit(which, {.bills = 3});
        const auto pricedFiles = createSingleUnit(priced, "北京");
        // The extra file has to be in the work folder before the writer packs it; the audit must
        // then carry it under `EditorSHFile`.
        forceDirectories(pricedFiles->getWorkPath() + c_sZOTQtys);
        writeFileAtomically(pricedFiles->getWorkPath() + c_sZOTQtys + "/walls", "12 m3");
        VELJobProjectWriter().write(path("priced.vel4"), pricedFiles.get(), {}, {});

        const QString auditFile = readAndWrite(path("priced.vel4"), "audit.kav5", GetParam());

        expectSubmittedCopy(path("priced.vel4"), auditFile);
        EXPECT_EQ(MIRZipFile(auditFile).readEntry("ORBFiles/EditorSHFile/ZOTQtys/walls"), "12 m3");
        // The session is a temporary that ends with this statement, while the opened file is used
        // until the end of the round.
        const OpenFile audit = HostSession(m_setup, auditFile).read();
        expectAuditOf(priced, audit.model, GetParam());
        EXPECT_EQ(optionOf(audit.model).asString(pfnProjectName), optionOf(priced).asString(pfnProjectName));
        EXPECT_EQ(audit.provider->getIdentValue(c_sINKAVHash), auditHashOf(which));
        EXPECT_GT(businessTable(audit.funcData, ptnReport).recordCount(), 0);
    }
}

TEST_F(Generate, OpeningAndSavingAnAuditChangesNothing)
{
    for (const bool singleUnit : {false, true}) {
        // The second save goes to another name, so the first audit is still there to be dumped.
        // Comparing inside `EXPECT_TRUE` keeps a failure from printing both dumps.
        const QString audit = readAndWrite(sample({.units = 1, .bills = 2, .singleUnit = singleUnit}));
        EXPECT_TRUE(dumpFile(readAndWrite(audit, "again.kav5")) == dumpFile(audit)) << singleUnit;
    }
}

TEST_F(Generate, OneRefusedUnitFailsTheProjectWithItsText)
{
    int refusedID = -1;
    // Runs while the sample is being built and spoils only the norm unit, noting its ID for the
    // expected message.
    const auto refuseNormUnit = [&](const ORBModel& unit, const ORBRecord& node) {
        if (templateOf(unit, node.asEnum<NodeType>(pfnNodeType)) != Template::NormUnit)
            return;
        optionOf(unit).setAsInteger(pfnBQEstiStyle, 4);
        refusedID = node.id();
    };
    const QString priced = sample({.bills = 1, .adjustUnit = refuseNormUnit});

    const Outcome run = costaudit({"generate", priced, "-o", "audit.kav5"});

    EXPECT_EQ(run.exitCode, 1);
    // `%2` occurs twice and both places get the ID: for node 3 the text has "BidNodeID=3" and
    // "VEL3.ORB".
    EXPECT_EQ(run.err, QString("costaudit: 工程BidNodeID=%2,转换失败:当前工程为19清单体验版工程，"
                               "暂不支持在结算审核模块中编辑，敬请期待正式版！ (reading \"%1\": ORBFiles/VEL%2.ORB)\n")
                           .arg(priced)
                           .arg(refusedID));
    // Only the input remains, so the refused run left neither an audit nor a partial file.
    EXPECT_EQ(m_folder.files(), QStringList{"priced.vel5"});
}

TEST_F(Generate, RefusesAProjectWithAUnitThatWasNeverCreated)
{
    NewProject project("项目", "北京");
    // Each save captures a further stage of the same project: no nodes, then a second unit added
    // without a model, then a job file created for that unit. All three must be refused with the
    // same text.
    project.save(path("empty.vel5"));
    project.addNode(project.root(), NodeType::Unit, "土建", makeSampleUnit(Template::BillUnit, {.bills = 1}));
    const ORBRecord second = project.addNode(project.root(), NodeType::Unit, "安装");
    second.setAsInteger(pfnEstiType, 1);
    project.save(path("no-entry.vel5"));
    project.provider().createJobFile(second.id());
    project.save(path("no-file.vel5"));

    for (const char* name : {"empty.vel5", "no-entry.vel5", "no-file.vel5"})
        EXPECT_THROW_WITH(readAndWrite(path(name)), VELException, "项目下有未新建单位工程，不能新建审核计价!") << name;
}

TEST_F(Generate, GivesTheSameResultOnOneProcessorAndOnEight)
{
    const QString priced = sample({.units = 6, .bills = 2});
    const auto generateOn = [&](int processors) {
        const VELSysUtils::CPUCountScope count(processors);
        // Both runs get the same memory figures, 64 GiB and 60 GiB, which leaves the processor
        // count as the only intended difference.
        const VELSysUtils::PhysicalMemoryScope memory(64LL << 30, 60LL << 30);
        return comparableContent(readAndWrite(priced));
    };
    const QStringList alone = generateOn(1);
    const QStringList together = generateOn(8);
    // Guards against comparing two nearly empty results. The sizes are asserted next because the
    // loop indexes both lists, and it stops at the first differing line.
    ASSERT_GT(alone.size(), 1000);
    ASSERT_EQ(together.size(), alone.size());
    for (int line = 0; line < alone.size(); ++line)
        ASSERT_EQ(together[line], alone[line]);
}

TEST_F(Generate, ReportsItsStepsAndEndsTheProgressAlsoOnFailure)
{
    MainProgressLog log;
    m_setup.progressForm = &log;
    const auto stepsOf = [&](const QString& file) {
        log.calls.clear();
        try {
            readAndWrite(file);
        } catch (const MIRException&) {
            // Added only once the exception has arrived here, so "end|failed" shows that the
            // progress was ended before the caller saw the failure.
            log.calls << "failed";
        }
        // The lookahead keeps just the entries without this text, leaving the messages about
        // single units out of the comparison.
        return log.calls.filter(QRegExp("^(?!.*正在处理单位工程)")).join('|');
    };
    const QString generated = "0 开始生成审核|50 升级完成，开始拷贝审定送审|100 审核完成|end";
    const QString opened = "0 开始处理审核|30 处理完成，开始处理送审编辑数据|35 处理送审编辑数据|"
                           "60 处理送审完成，开始处理审核数据|100 审核完成|end";

    EXPECT_EQ(stepsOf(sample({.units = 1, .bills = 1})), "begin 正在生成审核文件|" + generated);
    // Opens the audit written by the line before, so the order of these calls matters; the single
    // unit below is followed by its audit in the same way.
    EXPECT_EQ(stepsOf(path("audit.kav5")), "begin 正在打开工程文件|" + opened);
    EXPECT_EQ(stepsOf(sample({.bills = 1, .singleUnit = true})), "begin 生成审核|" + generated);
    EXPECT_EQ(stepsOf(path("audit.kav5")), "begin 生成审核|" + opened);
    NewProject("项目", "北京").save(path("empty.vel5"));
    EXPECT_EQ(stepsOf(path("empty.vel5")), "begin 正在生成审核文件|0 开始生成审核|end|failed");
}

TEST_F(Generate, SaysWhatAHostHasNotProvided)
{
    VELContextService context(m_setup.dataPath, {});
    // The lookup is case-sensitive: the lower-case key gives null, while the key as defined yields
    // the facade used below.
    EXPECT_EQ(m_setup.entryPoints.getFacade(c_PEX5.toLower(), &context, nullptr), nullptr);
    const std::unique_ptr<IVELServiceFacade> facade(m_setup.entryPoints.getFacade(c_PEX5, &context, nullptr));
    const std::unique_ptr<IVELBidProjectReader> projects(facade->createBidProjectReader());
    const std::unique_ptr<IVELJobProjectReader> units(facade->createJobProjectReader());
    const QString project = sample({.units = 1, .bills = 1});
    const QString unit = sample({.bills = 1, .singleUnit = true}, "unit.vel5");
    QString password;
    bool updated = false;
    ProviderSlot<IVELBidDataProvider> provider;

    EXPECT_THROW_WITH(projects->read(project, nullptr, password, updated, false, true, false, false, false),
                      VELException, "读取文件失败!");
    // Differs from the call above only in having a slot for the provider, which takes the read as
    // far as the missing configuration.
    EXPECT_THROW_WITH(projects->read(project, provider.slot(), password, updated, false, true, false, false, false),
                      VELException, "Can not find ClassificationConfig");
    EXPECT_THROW_WITH(units->read(unit, password, false, false, true, false, {}, nullptr, false, false), VELException,
                      "Can not find ClassificationConfig");
}

} // namespace
