/*
 * Checks that an audit of an outdated program, once read and written again, holds what a current
 * one holds. The Upgrade fixture edits the models of a fresh audit, keeps clones of them in
 * m_current and only then makes them older. upgrade() sends the file through the facade, and
 * modelsOf() and differences() compare the outcome with the clones cell by cell. Some tests change
 * more than the usual traits, to reach one repair or one error. Others subscribe plug-ins to the
 * upgrade's events, to record them, refuse the upgrade or break it off, and look at what is left
 * on disk.
 */
#include "DataFolder.h"
#include "Dump.h"
#include "IKAVServicePluginFacade.h"
#include "KAVAuditingDBUtils.h"
#include "KAVUpdateEvents.h"
#include "MIRFiles.h"
#include "MIRStrings.h"
#include "ORBJson.h"
#include "Outdated.h"
#include "Road.h"
#include "SubmittedSide.h"
#include "UnitComposer.h"
#include "UnpackedFile.h"
#include "VELDebugLogUtils.h"
#include "VELJobDataProvider.h"
#include "VELORBUtils.h"
#include "VELSysUtils.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QThread>

using VELShareORBUtils::loadORBModel;

namespace {

constexpr int projectLevelID = 2;
// The sample numbers its units from 5 on. With one unit, nodes 2, 4 and 5 have models of their
// own, the three that the plug-in test hears of.
constexpr int firstUnitID = 5;
constexpr int secondUnitID = 6;

/// The models of a project or a single unit, by node.
std::map<int, ORBModel> modelsOf(const QString& file)
{
    const auto provider = unpackFile(file, {});
    // A single unit gets the key under which m_current keeps it too, so both maps are looked up
    // alike. A provider of neither kind ends in std::bad_cast below.
    if (const auto* unit = dynamic_cast<IVELJobDataProvider*>(provider.get()))
        return {{singleUnitID, loadORBModel(unit->getJobORBFile())}};
    const auto& project = dynamic_cast<IVELBidDataProvider&>(*provider);
    std::map<int, ORBModel> models{{rootNodeID, project.getReadOnlyBidModel()}};
    for (const IVELJobFileInfo* entry : project.getNodeFileInfos())
        models[entry->getNodeID()] = loadORBModel(entry->getFilePath());
    return models;
}

/// Lists the cells, nested ones too, in which two JSON forms differ.
void findDifferences(const QJsonValue& wanted, const QJsonValue& held, const QString& place, QStringList& found)
{
    if (wanted == held)
        return;
    if (wanted.isObject() && held.isObject()) {
        // Takes the keys of both sides, so that a cell which only one side has is found as well.
        // Its absence reads as an empty text in the message.
        QStringList keys = wanted.toObject().keys() + held.toObject().keys();
        keys.removeDuplicates();
        for (const QString& key : keys)
            findDifferences(wanted[key], held[key], place + '/' + key, found);
    } else if (wanted.isArray() && wanted.toArray().size() == held.toArray().size()) {
        // Rows are paired by position. Arrays of unequal length are not gone into but give one
        // entry as a whole, so a row inserted in front does not report all those after it.
        for (int row = 0; row < wanted.toArray().size(); ++row)
            findDifferences(wanted[row], held[row], place + '/' + QString::number(row), found);
    } else {
        // An entry reads like "/BusinessDB/Summary/2/Amount: 3 became 4". The patterns of the
        // tests are matched against this whole text, values included.
        found.append(place + ": " + wanted.toVariant().toString() + " became " + held.toVariant().toString());
    }
}

/// The differences between two models, but for those whose place matches `expected`.
QStringList differences(const ORBModel& wanted, const ORBModel& held, const QString& expected)
{
    QStringList found;
    findDifferences(modelToJson(wanted), modelToJson(held), {}, found);
    // `expected` may match anywhere in an entry, not just at its start. It must hold no empty
    // alternative, as in "A||B": that matches every entry and would hide all differences. The
    // first ten entries are enough for a failure message.
    return found.filter(QRegularExpression("^(?!.*(" + expected + "))")).mid(0, 10);
}

/// What an auditor leaves in a unit: a changed, a deleted and an added bill, a remark and a basis.
void audit(const ORBModel& unit)
{
    // A model without a bill table stays as it is. A unit needs at least two bills, for bills[0]
    // and bills[1].
    const ORBTable bills = findBusinessTable(unit, ptnFBFXBQItem);
    if (!bills)
        return;
    bills[0].setExpression(pfnQuantityExpr, "12.5");
    bills[0].setAsString(pfnAuditingDeltaRemark, "量差");
    bills[0].setAsString(pfnAuditingBasis, "签证单 7");
    bills[0].setAsString(pfnBGColor, "yellow");
    bills[1].setExpression(pfnQuantityExpr, "0");
    // The row stays in the table under this mark, and after the upgrade BQItemCount_Del of its
    // node has to count it.
    bills[1].setAsBoolean(pfnIsRealDel, true);
    UnitComposer(unit).addBill(bills[0].masterRecord(pfnBQItemTitleID), "01B001", "补充项", "3");
    appendRow(businessTable(unit, ptnAuditingLink), {{pfnDescription, "合同"}});
}

/// Subscribes to an upgrade with the given function.
template <class Facade = IKAVServicePluginFacade>
struct Plugin final : Facade
{
    explicit Plugin(std::function<void(TEF::IPlugins&)> load) : subscribe(std::move(load)) {}
    void loadPlugins(TEF::IPlugins& registry) override { subscribe(registry); }

    std::function<void(TEF::IPlugins&)> subscribe;
};

class Upgrade : public Road
{
protected:
    /// An outdated audit of a sample. `m_current` keeps its models as they were before they were made older.
    QString outdated(const SampleOptions& options, const ModelChange& makeOld, const QString& name = "old.kav5")
    {
        // The clone has to come between the two: after the edits, which the upgrade must keep, and
        // before makeOld(), which changes the same model in place.
        const auto change = [&](const ORBModel& model, int nodeID) {
            audit(model);
            m_current[nodeID] = model.clone();
            makeOld(model, nodeID);
        };
        writeOutdated(readAndWrite(sample(options)), path(name), change);
        return path(name);
    }

    QString outdated(const SampleOptions& options, OlderTraits traits, const QString& name = "old.kav5")
    {
        return outdated(
            options, [traits](const ORBModel& model, int) { makeOlder(model, traits); }, name);
    }

    // Writes to new.kav5 each time, so a test that upgrades twice has to read the first result
    // before the second call.
    QString upgrade(const QString& file) const { return readAndWrite(file, "new.kav5"); }

    /// Neither as it is, nor under an earlier version and hash, which has every model rebuilt once more.
    void expectNoFurtherChange(const QString& upgraded) const
    {
        EXPECT_EQ(readArchiveInfo(upgraded).version, getProgramVersion());
        const QJsonObject files = dumpFile(upgraded);
        writeOutdated(upgraded, path("older.kav5"), [](const ORBModel&, int) {});
        for (const QString& file : {upgraded, path("older.kav5")}) {
            QStringList found;
            findDifferences(files, dumpFile(readAndWrite(file, "again.kav5")), {}, found);
            // Only what lies in an .ORB file counts here; other entries of the archive may differ.
            EXPECT_EQ(found.filter(".ORB").mid(0, 10), QStringList()) << file;
        }
    }

    std::map<int, ORBModel> m_current;
};

// Alternatives of a regular expression, for differences(). Tests append more of them with a
// leading '|', never a trailing one.
const QString upgradedByDesign = "AuditingIndexInfo|IndexInfoDetail|ShowLMMDetail";

} // namespace

TEST_F(Upgrade, AProjectComesOutWithAllThatItHadAndAllThatItLacked)
{
    const QString upgraded = upgrade(outdated({.bills = 3}, usualOlderTraits));

    const auto models = modelsOf(upgraded);
    ASSERT_EQ(models.size(), 6U);
    // The nodes take the figures of their edited units, and the amounts over them follow.
    const QString synchronised =
        "|BidNode/\\d+/(CostList|Amount|Symbol|\\w+Count_)|BusinessDB/\\w*Summary/\\d+/(Base)?Amount|"
        "Summary/\\d+/Symbol";
    for (const auto& [id, model] : models) {
        EXPECT_EQ(differences(m_current[id], model, upgradedByDesign + (id == rootNodeID ? synchronised : "")),
                  QStringList())
            << id;
    }
    // The figures that the comparison passed over are checked here against the unit itself.
    const ORBRecord node = businessTable(models.at(rootNodeID), ptnBidNode).findByID(firstUnitID);
    EXPECT_DOUBLE_EQ(node.asFloat(pfnAmount), totalCost(models.at(firstUnitID)));
    EXPECT_DOUBLE_EQ(node.asFloat(pfn_SS_Amount), totalCost(models.at(firstUnitID), pfn_SS_Value));
    EXPECT_EQ(node.asInteger(pfnBQItemCount_Del), 1);

    const auto files = unpackFile(upgraded, {});
    // The stored hashes have to be those of the templates now in use, or the next reading would
    // take the models for outdated and rebuild them.
    EXPECT_EQ(files->getIdentValue(c_sINKAVBidHashValue), templateHash(loadAuditTemplate(Template::Project)));
    EXPECT_EQ(dynamic_cast<IVELBidDataProvider&>(*files).getNodeIdentValue(firstUnitID, c_sINKAVHash),
              templateHash(loadAuditTemplate(Template::BillUnit)));
    EXPECT_EQ(VELFileUtils::getProjVersionInfo(getEditorFolder(files->getORBFilesPath())), getProgramVersion());
    expectNoFurtherChange(upgraded);
}

TEST_F(Upgrade, ASingleUnitComesOutWithAllThatItHadAndAllThatItLacked)
{
    const QString upgraded = upgrade(outdated({.bills = 3, .singleUnit = true}, usualOlderTraits));

    EXPECT_EQ(differences(m_current[singleUnitID], modelsOf(upgraded).at(singleUnitID), upgradedByDesign),
              QStringList());
    expectNoFurtherChange(upgraded);
}

TEST_F(Upgrade, AnOlderAuditUnitIsRateLockedAndLosesItsRetiredMacro)
{
    const QString upgraded = upgrade(outdated({.bills = 3, .singleUnit = true}, oldestUnitTraits, "old.kav4"));

    const ORBModel unit = modelsOf(upgraded).at(singleUnitID);
    const ORBModel before = m_current[singleUnitID];
    // It had no twins, and its audited copies are taken anew.
    EXPECT_EQ(differences(before, unit,
                          upgradedByDesign + "|AuditingDB|AuditingProcessType|/_SD_|/Summary/2/BaseAmount/expr"),
              QStringList());
    EXPECT_EQ(optionOf(unit).asInteger(pfnAuditingProcessType), int(KAVTransData::RateLock));
    // The expression itself must now be a plain number, no longer a macro, and equal to the value
    // that it gave before.
    EXPECT_DOUBLE_EQ(strToFloat(businessTable(unit, ptnSummary)[2].expression(pfnBaseAmount)),
                     businessTable(before, ptnSummary)[2].asFloat(pfnBaseAmount));
    // _SD_ cells were left out of the comparison above, so one of them is looked at here: it has
    // to equal the current amount.
    const ORBRecord measure = businessTable(unit, ptnCSXMMeasureItem)[0];
    EXPECT_EQ(measure.value(pfn_SD_Amount), measure.value(pfnAmount));
    expectNoFurtherChange(upgraded);
}

TEST_F(Upgrade, FloatCodesAreTruncatedAndTextRatiosParsed)
{
    // The second pass has no audit database, so there both the lambda and the checks stop before
    // the audited tables.
    for (const OlderTraits more : {OlderTraits(), OlderTraits(Older::NoAuditDatabase)}) {
        const auto makeOld = [&](const ORBModel& unit, int) {
            makeOlder(unit, usualOlderTraits | more);
            // Codes are cut, not rounded: 1.7 has to give 1, and the 2.9 below has to give 2.
            optionOf(unit).setAsFloat(pfn_SS_JC_CostSet, 1.7);
            businessTable(unit, ptnResource)[0].setAsFloat(pfn_SS_BalanceStyle, 2.9);
            if (more)
                return;
            findAuditingTable(unit, ptnResource)[0].setAsFloat(pfnBalanceStyle, 2.9);
            findAuditingTable(unit, ptnCSXMMeasureItem)[0].setAsString(pfnCostRatio, "3.25");
            // No number can be read from this text, so the ratio has to end up null and not 0.
            findAuditingTable(unit, ptnCSXMMeasureItem)[1].setAsString(pfnCostRatio, "按实");
        };
        const ORBModel unit = modelsOf(upgrade(outdated({.bills = 2, .singleUnit = true}, makeOld))).at(singleUnitID);

        EXPECT_EQ(optionOf(unit).asInteger(pfn_SS_JC_CostSet), 1);
        EXPECT_EQ(businessTable(unit, ptnResource)[0].asInteger(pfn_SS_BalanceStyle), 2);
        if (more)
            continue;
        EXPECT_EQ(findAuditingTable(unit, ptnResource)[0].asInteger(pfnBalanceStyle), 2);
        EXPECT_EQ(findAuditingTable(unit, ptnCSXMMeasureItem)[0].asFloat(pfnCostRatio), 3.25);
        EXPECT_TRUE(findAuditingTable(unit, ptnCSXMMeasureItem)[1].isNull(pfnCostRatio));
    }
}

TEST_F(Upgrade, NodesFindTheirCopiesByTheirSubmittedIds)
{
    // As in a contrast: one node is paired with another id, and one was not submitted.
    const auto makeOld = [](const ORBModel& model, int nodeID) {
        if (nodeID == rootNodeID) {
            const ORBTable nodes = businessTable(model, ptnBidNode);
            // Node 5 now names node 6 as its submitted counterpart, and node 6 names none. The
            // clones in m_current were taken before this and keep the original figures.
            nodes.findByID(firstUnitID).setAsInteger(pfn_SS_BidNodeID, secondUnitID);
            nodes.findByID(secondUnitID).setIsNull(pfn_SS_BidNodeID);
        }
        makeOlder(model, usualOlderTraits);
    };
    const auto models = modelsOf(upgrade(outdated({.units = 2, .bills = 2}, makeOld)));

    const auto firstBill = [](const ORBModel& unit) { return businessTable(unit, ptnFBFXBQItem).findByID(1); };
    // LaborAmount is taken from the submitted copy, so node 5 has to show the figure of node 6.
    // MaterialRate is kept from the unit, so it remains node 5's own. Node 6 has no copy to take
    // from, and its LaborAmount is null.
    EXPECT_EQ(firstBill(models.at(firstUnitID)).value(c_sSSPrefix + pfnLaborAmount),
              firstBill(m_current[secondUnitID]).value(c_sSSPrefix + pfnLaborAmount));
    EXPECT_EQ(firstBill(models.at(firstUnitID)).value(c_sSSPrefix + pfnMaterialRate),
              firstBill(m_current[firstUnitID]).value(c_sSSPrefix + pfnMaterialRate));
    EXPECT_TRUE(firstBill(models.at(secondUnitID)).isNull(c_sSSPrefix + pfnLaborAmount));
}

TEST_F(Upgrade, AContrastAuditKeepsItsPairedAndItsOneSidedUnits)
{
    const QString revised = sample({.bills = 3, .revised = true}, "revised.vel5");
    ASSERT_EQ(costaudit({"contrast", sample(), revised, "-o", "contrast.kav5", "--yes"}).exitCode, 0);
    // Called directly and not through outdated(), so m_current stays empty in this test.
    // contrast.kav5 gives the wanted models instead.
    writeOutdated(path("contrast.kav5"), path("old.kav5"),
                  [](const ORBModel& model, int) { makeOlder(model, usualOlderTraits); });

    const auto models = modelsOf(upgrade(path("old.kav5")));

    // The upgrade fills contract figures; an added unit has no copy to give it a tax method. Fees that the contrast
    // left without submitted values stay so: their trade ids name other trades in the submitted copy.
    const QString expected = upgradedByDesign + "|/HT_\\w+:  became|_SS_TaxMethod: 2 became $";
    for (const auto& [id, before] : modelsOf(path("contrast.kav5")))
        EXPECT_EQ(differences(before, models.at(id), expected), QStringList()) << id;
}

TEST_F(Upgrade, TheProjectIsRepairedAndListsTheNewIndicesByName)
{
    const auto makeOld = [](const ORBModel& model, int nodeID) {
        makeOlder(model, usualOlderTraits);
        if (nodeID != rootNodeID)
            return;
        const ORBTable summary = businessTable(model, ptnSummary);
        // Takes the first code, so that the row which the upgrade links has to move on to DXGC2.
        appendRow(summary, {{pfnCostCode, "DXGC1"}});
        // Node 3 has no row of its own; node 2 has one.
        summary.locate(pfnBidNodeID, 3).Delete();
        // All three rows name a submitted node but are linked to none. "loose" comes first for
        // node 3 and has to take the free place. "beside loose" comes second for it, and "beside
        // live" finds node 2 taken.
        for (const auto& [name, node] : {std::pair("loose", 3), {"beside loose", 3}, {"beside live", 2}})
            appendRow(summary, {{pfnDescription, name}, {pfnSummaryItemType, 1}, {pfn_SS_BidNodeID, node}});
        const ORBRecord fee = businessTable(model, ptnBidNode).findByID(3).asTable(pfnBuildingIncentiveFee)[0];
        // With the twin deleted, this value shows where a new one gets its contract rate: 7.5 has
        // to turn up in the twin's HT_ field.
        fee.setAsFloat(c_sSSPrefix + pfnJS_ContractRate, 7.5);
        TwinSlot(fee).find().Delete();
    };
    const ORBModel bid = modelsOf(upgrade(outdated({.units = 1, .bills = 2}, makeOld))).at(rootNodeID);

    const ORBTable summary = businessTable(bid, ptnSummary);
    const ORBRecord loose = summary.locate(pfnDescription, "loose");
    EXPECT_EQ(loose.asInteger(pfnBidNodeID), 3);
    EXPECT_EQ(loose.asString(pfnCostCode), "DXGC2");
    // A node that has a row keeps it alone, so that it is counted once; the rows beside it are left as they were.
    for (const int node : {2, 3})
        EXPECT_EQ(rowsLinkedTo(summary, pfnBidNodeID, node).count(), 1) << node;
    for (const char* name : {"beside loose", "beside live"}) {
        const ORBRecord beside = summary.locate(pfnDescription, name);
        EXPECT_TRUE(beside.isNull(pfnBidNodeID) && beside.isNull(pfnCostCode)) << name;
    }
    // It is worth what its node is worth, as the other summary rows are: once the units below have been upgraded,
    // and after each edit of one of them.
    const auto nodeAmount = [](const ORBModel& project) {
        return businessTable(project, ptnBidNode).findByID(3).asFloat(pfnAmount);
    };
    EXPECT_DOUBLE_EQ(loose.asFloat(pfnBaseAmount), nodeAmount(bid));
    // One bill of the first unit gets the quantity 99. The change has to travel from the unit to
    // node 3 and on to its summary row.
    m_folder.write("commands.json", QStringLiteral(R"([{"unit": %1, "command": "set", "table": "FBFX:BQItem", "id": 1,
                                                       "field": "QuantityExpr", "value": "99"}])")
                                        .arg(firstUnitID)
                                        .toUtf8());
    ASSERT_EQ(costaudit({"edit", "new.kav5", "commands.json", "-o", "edited.kav5"}).err, "");
    const ORBModel edited = modelsOf(path("edited.kav5")).at(rootNodeID);
    // If the node's amount had not changed, the next check would prove nothing.
    EXPECT_NE(nodeAmount(edited), nodeAmount(bid));
    EXPECT_DOUBLE_EQ(businessTable(edited, ptnSummary).findByID(loose.id()).asFloat(pfnBaseAmount), nodeAmount(edited));
    const ORBRecord twin =
        TwinSlot(businessTable(bid, ptnBidNode).findByID(3).asTable(pfnBuildingIncentiveFee)[0]).find();
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin.asFloat(pfnHT_JS_ContractRate), 7.5);

    const ORBTable indexes = businessTable(bid, ptnAuditingIndexInfo);
    EXPECT_FALSE(indexes.locate(pfnName, "NameExpr"));
    const ORBRecord tax = indexes.locate(pfnName, "税金增减金额");
    ASSERT_TRUE(tax);
    EXPECT_EQ(rowsLinkedTo(businessTable(bid, ptnIndexInfoDetail), pfnAuditingIndexInfoID, tax.id()).count(), 3);
}

TEST_F(Upgrade, AnIndexInWordsClearsTheFigureThatItsNodeHad)
{
    // A node that has a figure for an index whose text is an amount in words, as some earlier programs gave.
    const QString inWords = "送审工程造价(大写)";
    const auto makeOld = [&](const ORBModel& model, int nodeID) {
        makeOlder(model, usualOlderTraits);
        if (nodeID != rootNodeID)
            return;
        const ORBRecord index = appendRow(businessTable(model, ptnAuditingIndexInfo), {{pfnName, inWords}});
        appendRow(businessTable(model, ptnIndexInfoDetail),
                  {{pfnAuditingIndexInfoID, index.id()}, {pfnBidNodeID, firstUnitID}, {pfnIndex, 7}});
    };
    const ORBModel bid = modelsOf(upgrade(outdated({.units = 1, .bills = 2}, makeOld))).at(rootNodeID);

    const ORBRecord index = businessTable(bid, ptnAuditingIndexInfo).locate(pfnName, inWords);
    ASSERT_TRUE(index);
    const ORBRecordList figures =
        rowsLinkedTo(businessTable(bid, ptnIndexInfoDetail), pfnAuditingIndexInfoID, index.id());
    // The row stays and is still linked to node 5; only its figure of 7 goes.
    ASSERT_EQ(figures.count(), 1);
    EXPECT_EQ(figures[0].asInteger(pfnBidNodeID), firstUnitID);
    EXPECT_TRUE(figures[0].isNull(pfnIndex));
}

TEST_F(Upgrade, ACostIndexThatCannotBeReadFailsTheUpgradeByName)
{
    // No selected audit index reads the cost, so only the node's cost list would show it, as 0.
    const auto makeOld = [](const ORBModel& model, int nodeID) {
        makeOlder(model, usualOlderTraits);
        if (nodeID != projectLevelID)
            return;
        // The inner quotes make the expression a text constant, so it can be evaluated and fails
        // only when it is read as a number.
        businessTable(model, ptnCostIndex).locate(pfnCostIndexID, 1).setExpression(pfnValue, "'待定'");
        for (const ORBRecord& index : businessTable(model, ptnAuditingIndexInfo))
            index.setExpression(pfnSelected, "false");
    };
    const QString file = outdated({.units = 1, .bills = 2}, makeOld);

    EXPECT_THROW_WITH(upgrade(file), VELException,
                      "The cost index \"工程造价\" (1) of the unit \"项目级费用\" cannot be read: "
                      "table CostIndex, row 1, field Value: '待定' is not a number");
    EXPECT_FALSE(fileExists(path("new.kav5")));
}

TEST_F(Upgrade, APluginHearsAllNineEvents)
{
    // Events of the units come from worker threads too, so `heard` needs a lock. note() is the one
    // place that adds to it.
    std::mutex mutex;
    QStringList heard;
    const QThread* const mainThread = QThread::currentThread();
    const auto describe = [](const ORBModel& model) -> QString {
        // A model without an audit database is a priced one. Otherwise one field decides, which
        // the older models lack: _SS_Amount of the nodes in a project, _SS_TaxMethod of the
        // options in a unit.
        if (!model || !model.find(dbnAuditingDB))
            return model ? "priced" : "none";
        const ORBTable nodes = findBusinessTable(model, ptnBidNode);
        return (nodes ? nodes.hasField(pfn_SS_Amount) : optionOf(model).hasField(pfn_SS_TaxMethod)) ? "new" : "old";
    };
    const auto note = [&](const char* event, IVELDataProvider* provider, const QStringList& arguments) {
        const std::lock_guard lock(mutex);
        heard << QStringLiteral("%1%2 %3 %4")
                     .arg(QThread::currentThread() == mainThread ? "" : "worker: ", event,
                          dynamic_cast<IVELBidDataProvider*>(provider) ? "project" : "unit", arguments.join(' '));
    };
    const auto withModels = [&](const char* event) {
        // Takes any number of models, since some of the events pass two and others three.
        return [&, event](IVELDataProvider* provider, const ORBRecord& node, const auto&... models) {
            note(event, provider, {node ? intToStr(node.id()) : "-", describe(models)...});
        };
    };
    const auto query = [&](const char* event) {
        return [&, event](IVELDataProvider* provider, bool& canUpdate, QString& message) {
            note(event, provider, {(canUpdate ? "true" : "false") + message});
        };
    };
    Plugin plugin([&](TEF::IPlugins& events) {
        TEF::subscribe<KAVQueryBidCanUpdateEvent>(events, query("QueryBid"));
        TEF::subscribe<KAVQueryJobCanUpdateEvent>(events, query("QueryJob"));
        TEF::subscribe<KAVBeforeBidCustomJobModelBuildEvent>(events, withModels("BuildBid"));
        TEF::subscribe<KAVBeforeJobCustomJobModelBuildEvent>(events, withModels("BuildJob"));
        TEF::subscribe<KAVBeforeBidUpdateEvent>(events, withModels("BeforeBid"));
        TEF::subscribe<KAVAfterBidUpdateEvent>(events, withModels("AfterBid"));
        TEF::subscribe<KAVBeforeJobUpdateEvent>(events, withModels("BeforeJob"));
        TEF::subscribe<KAVAfterJobUpdateEvent>(events, withModels("AfterJob"));
        TEF::subscribe<KAVAddSynRegionFieldsEvent>(
            events, [&](IVELDataProvider* provider, KAVProductType type, QString& first, QString& second) {
                note("Fields", provider, {intToStr(int(type)) + first + second});
            });
    });
    Plugin<IMIRServicePluginFacade> hostPlugin(plugin.subscribe); // hears nothing
    // Written before the plug-ins join m_setup, so that the steps which prepare the file leave
    // nothing in `heard`. m_setup takes only their addresses, so both have to outlive the upgrade.
    const QString file = outdated({.units = 1, .bills = 2}, usualOlderTraits);
    m_setup.pluginFacades << &hostPlugin << &plugin;

    upgrade(file);

    const auto ofNode = [](int id, const QString& thread) {
        const QString node = intToStr(id);
        return QStringList{thread + "QueryJob unit true", thread + "BuildJob unit " + node + " old old",
                           thread + "BeforeJob unit " + node + " new priced old",
                           thread + "AfterJob unit " + node + " new priced old"};
    };
    // The project's model comes first, then the project-level node on the calling thread, then the
    // other nodes on workers. AfterBid closes the list, once all of them have been upgraded.
    EXPECT_EQ(heard,
              QStringList({"QueryBid project true", "BuildBid project - old old", "BeforeBid project 0 new old none"})
                  << ofNode(projectLevelID, "") << "Fields project 0" << ofNode(4, "worker: ")
                  << ofNode(firstUnitID, "worker: ") << "AfterBid project 0 new old none");
}

TEST_F(Upgrade, ARefusalEndsTheUpgradeAndLeavesTheFile)
{
    const QString file = outdated({.units = 2, .bills = 2}, usualOlderTraits);
    const QByteArray content = readFile(file);
    // The unnamed first parameter only carries the event's type to the template. The result is the
    // code and message of the failure, or an empty text if the upgrade went through.
    const auto failureOf = [&]<class Event>(Event, const QString& refusedFile) {
        Plugin plugin([&](TEF::IPlugins& events) {
            TEF::subscribe<Event>(events, [&](IVELDataProvider* provider, bool& canUpdate, QString& message) {
                const auto* unit = dynamic_cast<IVELJobDataProvider*>(provider);
                // For the project's event the cast gives null, so it is refused whatever
                // `refusedFile` says. A unit is refused only if the path of its file ends in that
                // name.
                canUpdate = unit && !unit->getJobORBFile().endsWith(refusedFile);
                message = "不许升级";
            });
        });
        m_setup.pluginFacades = {&plugin};
        try {
            upgrade(file);
        } catch (const VELException& failure) {
            return intToStr(failure.code()) + ' ' + failure.message();
        }
        return QString();
    };
    const VELDebugLogUtils::Capture log;

    EXPECT_EQ(failureOf(KAVQueryBidCanUpdateEvent(), {}), "1007 不许升级");
    EXPECT_EQ(failureOf(KAVQueryJobCanUpdateEvent(), CBidEditorVELFileName), "1007 不许升级");
    // A refusal of this unit arrives with code 0, and with a general message and the node put
    // before the plug-in's words. The two refusals above keep code 1007 and those words alone.
    EXPECT_EQ(failureOf(KAVQueryJobCanUpdateEvent(), CVELFileName.arg(secondUnitID)),
              "0 升级失败请重试: node 6: 不许升级");

    EXPECT_EQ(log.lines().filter("node 6: 不许升级").size(), 1);
    EXPECT_TRUE(readFile(file) == content);
    EXPECT_FALSE(fileExists(path("new.kav5")));
}

TEST_F(Upgrade, WhatIsSavedWithoutAFinishedUpgradeStaysOutOfDate)
{
    // These nodes have their submitted amounts, so only its hash says whether the project's model is current.
    const QString file = outdated({.units = 2, .bills = 2}, usualOlderTraits & ~OlderTraits(Older::NoNodeAmount));
    const auto wanted = modelsOf(upgrade(file));
    const VELSysUtils::PhysicalMemoryScope oneAtATime(100, 0);
    Plugin failing([](TEF::IPlugins& events) {
        TEF::subscribe<KAVBeforeJobUpdateEvent>(events, [](IVELDataProvider*, const ORBRecord& node, auto...) {
            if (node.id() == secondUnitID)
                throw std::bad_alloc();
        });
    });
    const PluginFacadeList plugins{&failing};
    AuditContext context(m_setup.dataPath, readArchiveInfo(file).region);
    // Used directly, since readAndWrite() would let the exception out and never come to the
    // writing. The context and the plug-in list are passed by address and declared first, so they
    // outlast the facade.
    const std::unique_ptr<IVELServiceFacade> facade(m_setup.entryPoints.getFacade(c_PEX5, &context, &plugins));

    for (bool update : {false, true}) {
        const std::unique_ptr<IVELBidProjectReader> reader(facade->createBidProjectReader());
        ProviderSlot<IVELBidDataProvider> provider;
        QString password;
        bool updated = false;
        const auto read = [&] {
            reader->read(file, provider.slot(), password, updated, false, update, false, false, false);
        };
        if (update)
            EXPECT_THROW_WITH(read(), VELException, "升级失败请重试");
        else
            read();
        std::unique_ptr<IVELBidProjectWriter>(facade->createBidProjectWriter())
            ->write(path("saved.kav5"), *provider.slot(), reader->getBidModel(), reader->getNewFuncDataModel());

        // The saved file has to keep an earlier version, or the next reading would take it for
        // finished and leave the rest of the upgrade undone.
        EXPECT_LT(readArchiveInfo(path("saved.kav5")).version, getProgramVersion()) << update;
        const auto models = modelsOf(upgrade(path("saved.kav5")));
        for (const auto& [id, model] : models)
            EXPECT_EQ(differences(wanted.at(id), model, "IndexInfoDetail"), QStringList()) << update << ' ' << id;
        EXPECT_TRUE(findAuditingTable(models.at(rootNodeID), ptnBuildingIncentiveFee).hasField(pfnHT_JS_ContractRate));
    }
}

TEST_F(Upgrade, ASingleUnitsSubmittedCopyGainsWhatItsTemplateLacked)
{
    const auto copyIn = [](const IVELDataProvider& files) {
        return getEditorFolder(files.getORBFilesPath()) + CVELFilesFolderName + '/' + CSingleVELFileName;
    };
    const auto files = unpackFile(outdated({.bills = 2, .singleUnit = true}, usualOlderTraits), {});
    const ORBModel copy = loadORBModel(copyIn(*files));
    // Taken before the field is removed, as the form that the copy has to regain.
    const ORBModel current = copy.clone();
    ORBTableSchema bills = businessTable(copy, ptnFBFXBQItem).tableSchema();
    bills.removeField(pfnBGColor);
    copy.setMode(ModelMode::SchemaChange);
    copy.find(dbnBusinessDB).reshapeTable(bills);
    copy.setMode(ModelMode::Normal);
    VELORBUtils::saveModelToFile(copy, copyIn(*files));
    // Packs the work folder of `files`, in which the changed copy now lies, so `files` has to live
    // until here.
    VELJobDataProvider(files->getWorkPath(), false, singleUnitID)
        .saveToFile(path("older.kav5"), files->getOverviewFile());

    // The unpacked files last until the end of this statement, long enough for the model to be
    // loaded from them.
    const ORBModel upgraded = loadORBModel(copyIn(*unpackFile(upgrade(path("older.kav5")), {})));
    EXPECT_TRUE(businessTable(upgraded, ptnFBFXBQItem).hasField(pfnBGColor));
    // The colours went with the removed field. The upgrade can bring back the column, but not its
    // values.
    EXPECT_EQ(differences(current, upgraded, pfnBGColor), QStringList());
}

TEST_F(Upgrade, ADamagedSubmittedCopyFailsASingleUnit)
{
    copyFile(outdated({.bills = 2, .singleUnit = true}, usualOlderTraits), path("bad.kav5"));
    addPlainEntry(path("bad.kav5"), "ORBFiles/EditorSHFile/ORBFiles/VEL.ORB", "damaged");

    EXPECT_THROW_WITH(upgrade(path("bad.kav5")), MIRException, "升级送审编辑数据失败");
}

TEST_F(Upgrade, ManyUnitsAtOnceEachReachTheirOwnNode)
{
    const QString file = outdated({.units = 16, .bills = 2}, usualOlderTraits);
    // Has eight processors reported whatever the machine has, so that units can be worked on side
    // by side.
    const VELSysUtils::CPUCountScope processors(8);

    const auto models = modelsOf(upgrade(file));

    for (const ORBRecord& node : businessTable(models.at(rootNodeID), ptnBidNode)) {
        if (ownsFile(node.asEnum<NodeType>(pfnNodeType))) {
            EXPECT_DOUBLE_EQ(node.asFloat(pfnAmount), totalCost(m_current.at(node.id()))) << node.id();
        }
    }
}

TEST_F(Upgrade, TheProgramWritesAndUpgradesAnOutdatedSample)
{
    const QStringList password{"COSTAUDIT_PASSWORD=secret"};
    ASSERT_EQ(costaudit({"sample", "old.kav5", "--outdated", "--units", "1", "--bills", "2"}, password).err, "");
    EXPECT_LT(readArchiveInfo(path("old.kav5"), "secret").version, getProgramVersion());

    // Writing over its own input has to end with exit code 1. The next command then still finds
    // the old file whole.
    EXPECT_EQ(costaudit({"upgrade", "old.kav5", "-o", "old.kav5"}, password).exitCode, 1);
    EXPECT_EQ(costaudit({"upgrade", "old.kav5", "-o", "new.kav5"}, password).err, "");

    EXPECT_EQ(readArchiveInfo(path("new.kav5"), "secret").version, getProgramVersion());
    // The upgraded file keeps the password: without it, reading has to throw.
    EXPECT_THROW(readArchiveInfo(path("new.kav5")), MIRException);
}
