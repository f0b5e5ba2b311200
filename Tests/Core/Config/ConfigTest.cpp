#include "AuditContext.h"
#include "DataFolder.h"
#include "KAVClassificationConfig.h"
#include "KAVRegionConfig.h"
#include "KAVUtils.h"
#include "MIRFiles.h"
#include "TestSupport.h"
#include "UnitComposer.h"
#include "VELORBUtils.h"

#include <latch>
#include <thread>

namespace {

using enum KAVProductType;

QString hashOf(const QString& file)
{
    return templateHash(VELShareORBUtils::loadORBModel(file));
}

ORBModel shippedRegionCopy()
{
    return VELShareORBUtils::loadORBModel(VELInstallPathUtils::getKAVRegionPath(COSTAUDIT_DATA_DIR, {}) +
                                          CNewWizardConfigFile);
}

void addUnitClassification(const ORBModel& copy, const QVariant& billDatabase, const QString& id,
                           const KAVSettings& settings = {})
{
    const ORBRecord owner =
        appendRow(copy.table(pdnLUNDB, ptnJobClassification), {{pfnBQDBID, billDatabase}, {pfnSeriesID, id}});
    for (const QString& name : settings.keys()) {
        appendRow(copy.table(pdnLUNDB, ptnJobConfigFile),
                  {{pfnJobClassificationID, owner.id()}, {pfnName, name}, {pfnValue, settings[name]}});
    }
}

} // namespace

TEST(Config, LeadsToEveryShippedTemplateAndItsHash)
{
    using enum Template;
    AuditContext context(COSTAUDIT_DATA_DIR, "BeiJing");
    const std::pair<KAVProductType, Template> cases[] = {
        {Budget, Project},
        {Budget, BillUnit},
        {Budget, NormUnit},
        {Settlement, SettlementProject},
        {Settlement, SettlementUnitInside},
        {Settlement, SettlementUnitOutside},
    };
    for (const auto& [type, which] : cases) {
        const TemplateInfo& info = templateInfo(which);
        SCOPED_TRACE(info.name);
        const ORBModel priced = loadPricedTemplate(which);
        const IKAVClassificationConfig& config = KAVUtils::requireConfig(
            info.ident == identBidFile ? KAVUtils::getBidClassificationConfig(priced, &context, type, nullptr)
                                       : KAVUtils::getJobClassificationConfig(priced, &context, type));
        const QString hash = templateHash(loadAuditTemplate(which));
        EXPECT_EQ(hashOf(config.getSpecialFile(info.ident, true)), hash);
        EXPECT_EQ(config.getSpecialFile(info.ident + identHashSuffix, false), hash);
    }

    const ORBTable nodes = businessTable(loadPricedTemplate(Project), ptnBidNode);
    for (const auto& [nodeType, which] :
         {std::pair(NodeType::ProjectLevel, BidEditor), std::pair(NodeType::Building, BuildingEditor)}) {
        const ORBRecord node = appendRow(nodes, {{pfnNodeType, static_cast<int>(nodeType)}});
        EXPECT_EQ(hashOf(KAVUtils::getEditorTplFileName(node, loadPricedTemplate(which), Budget, &context)),
                  templateHash(loadAuditTemplate(which)));
    }
}

TEST(Config, SaysSoWhenThereIsNone)
{
    const ORBModel unit = loadPricedTemplate(Template::BillUnit);
    AuditContext context(COSTAUDIT_DATA_DIR);
    VELContextService plainContext(COSTAUDIT_DATA_DIR, {});
    EXPECT_EQ(KAVUtils::getJobClassificationConfig(unit, &context, static_cast<KAVProductType>(1)), nullptr);
    EXPECT_THROW_WITH(KAVUtils::requireConfig(KAVUtils::getJobClassificationConfig(unit, &plainContext, Budget)),
                      VELException, "Can not find ClassificationConfig");
    EXPECT_THROW_WITH(KAVRegionConfig({}, nullptr, &plainContext).getJobConfigs(Budget, 0), VELException,
                      "Can not find ClassificationConfig");

    const TempFolder empty;
    EXPECT_THROW_WITH(AuditContext{empty.path()}, ORBException, CNewWizardConfigFile);

    QStringList ids;
    const KAVYSNewWizardConfig bare(&context, ORBModel::create(), {});
    EXPECT_TRUE(bare.getJobConfigFiles(ids, 0, false).isEmpty());
    EXPECT_TRUE(bare.getBidConfigFiles(VELNewWizardEstiType::Norm, ids, true).isEmpty());
}

TEST(Config, ARegionOverridesOnlyWhatItHas)
{
    const TempFolder data;
    const QString ownTemplate = data.write("Audit/Regions/HeBei/Own/Bill.ORB", "");
    const ORBModel copy = shippedRegionCopy();
    copy.table(pdnLUNDB, ptnJobClassification).clear();
    addUnitClassification(copy, {}, CDefaultConfigName, {{"Mark", "region"}});
    addUnitClassification(copy, {}, "2012",
                          {{identBQEsti, "Own\\Bill.ORB"}, {identNormEsti, "Gone.ORB"}, {"Folder", "Own"}});
    VELORBUtils::saveModelToFile(copy, data.path("Audit/Regions/HeBei/" + CNewWizardConfigFile));
    AuditContext context(data.path(), "HeBei");

    const ORBModel unit = loadPricedTemplate(Template::BillUnit);
    optionOf(unit).setAsString(pfnNormDBSeriesID, "2012");
    const IKAVClassificationConfig* config = KAVUtils::getJobClassificationConfig(unit, &context, Budget);
    EXPECT_EQ(config->getJobTemplateFile(VELEstiType::BillList), ownTemplate);
    EXPECT_EQ(config->getJobTemplateFile(VELEstiType::NormWithQuantities),
              data.path("Audit/Core/Templates/NormUnit.ORB"));
    EXPECT_EQ(config->getSpecialFile(identNormEsti, false), "Gone.ORB");
    EXPECT_EQ(config->getSpecialDirectory("Folder"), data.path("Audit/Regions/HeBei/Own/"));
    EXPECT_EQ(config->getSpecialDirectory(identNormEsti), "");
    EXPECT_EQ(config->getAsString(identBidHash), "") << "plain settings have no fallback";
    EXPECT_EQ(config->getAsInteger("Folder"), -1);

    optionOf(unit).setAsString(pfnNormDBSeriesID, "1999");
    EXPECT_EQ(KAVUtils::getJobClassificationConfig(unit, &context, Budget)->getAsString("Mark"), "region");

    IKAVRegionConfigs* layers = findWizardConfig(&context, Budget)->getRegionConfigs();
    IKAVRegionConfig* core = layers->find("hebei");
    EXPECT_EQ(layers->find("HeBei"), layers->getItem(0));
    EXPECT_EQ(layers->getItem(0)->getJobConfigs(Budget, 0)->find("1999")->getRegionConfig(), core);
    EXPECT_EQ(core->getJobConfigs(Budget, 0)->find("1999"), nullptr);
    EXPECT_THROW_WITH(layers->getItem(1), VELException, "index Out Of Bound");
}

TEST(Config, PicksUnitClassificationsByBillDatabase)
{
    const ORBModel copy = shippedRegionCopy();
    addUnitClassification(copy, 12, "A", {{"Row", "earlier"}});
    addUnitClassification(copy, 12, "A", {{"Row", "later"}});
    addUnitClassification(copy, 13, "B");
    const KAVYSNewWizardConfig config(nullptr, copy, {});
    const auto idsFor = [&](int billDatabase) {
        QStringList ids;
        EXPECT_EQ(config.getJobConfigFiles(ids, billDatabase, false).value("A", {{"Row", "later"}})["Row"], "later");
        return ids.join(' ');
    };
    EXPECT_EQ(idsFor(12), "A A");
    EXPECT_EQ(idsFor(7), "Default");
    copy.table(pdnLUNDB, ptnJobClassification)[0].Delete();
    EXPECT_EQ(idsFor(7), "A A B");
}

TEST(Config, AnEarlierNameWinsOverALaterID)
{
    VELContextService context({}, {}, {{"first", "x,second"}});
    const KAVClassificationConfigs configs({}, {}, {"first", "second"}, nullptr, &context, nullptr);
    EXPECT_EQ(configs.find("second"), configs.getItem(0));
    EXPECT_EQ(configs.getItem(1)->getName(), "second");
    EXPECT_THROW_WITH(configs.getItem(2), VELException, SOutOfBound);
}

TEST(Config, ACopyKeepsWhatItsSourceHandedOut)
{
    AuditContext context(COSTAUDIT_DATA_DIR);
    auto source = std::make_unique<KAVNewWizardConfigs>(&context);
    const auto lookUp = [](KAVNewWizardConfigs& configs) {
        return configs.loadConfig(Budget)->getRegionConfigs()->getItem(0)->getJobConfigs(Budget, 0)->getItem(0);
    };
    const IKAVClassificationConfig* config = lookUp(*source);
    KAVNewWizardConfigs copy = *source;
    source.reset();
    EXPECT_EQ(lookUp(copy), config);
    EXPECT_TRUE(fileExists(config->getJobTemplateFile(VELEstiType::BillList)));
}

TEST(Config, WorkersThatLookUpAtOnceGetTheSameObjects)
{
    constexpr int workers = 8;
    AuditContext context(COSTAUDIT_DATA_DIR);
    std::vector<std::vector<IKAVClassificationConfig*>> found(workers);
    std::latch start(workers);
    std::vector<std::jthread> threads;
    for (int worker = 0; worker < workers; ++worker) {
        threads.emplace_back([&, worker, unit = loadPricedTemplate(Template::BillUnit)] {
            start.arrive_and_wait();
            for (int billDatabase = 0; billDatabase < 200; ++billDatabase) {
                optionOf(unit).setAsInteger(pfnBQDBID, billDatabase);
                found[worker].push_back(
                    KAVUtils::getJobClassificationConfig(unit, &context, worker % 2 ? Settlement : Budget));
            }
        });
    }
    threads.clear();
    EXPECT_NE(found[0], found[1]);
    for (int worker = 2; worker < workers; ++worker)
        EXPECT_EQ(found[worker], found[worker % 2]);
}
