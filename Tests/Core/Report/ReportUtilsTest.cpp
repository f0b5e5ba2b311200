/*
 * Checks how reports are described, generated and removed for the units of an audit. The Reports
 * fixture loads a function-data model, which holds the report tables, and a bill unit, whose
 * flagged rows are turned into reports. Tests add rows, call KAVReportUtils or KAVUtils, and
 * compare whole columns joined with '|'. Nodes refer to reports and folders through
 * comma-separated id lists, so a removal has to keep those lists and the tables in step.
 */
#include "DataFolder.h"
#include "KAVReportUtils.h"
#include "KAVUtils.h"
#include "TestSupport.h"
#include "UnitComposer.h"
#include "VELContextService.h"
#include "VELORBUtils.h"

namespace {

class Reports : public testing::Test
{
protected:
    ORBRecord add(const QString& table, const QVariantMap& values) const
    {
        return appendRow(businessTable(funcData, table), values);
    }

    // Values come in table order, so a comparison covers order and count as well. An empty table
    // gives "".
    QString column(const QString& table, const QString& field) const
    {
        QStringList values;
        for (const ORBRecord& row : businessTable(funcData, table))
            values.append(row.asString(field));
        return values.join('|');
    }

    /// Reports 1 to 4: 1 and 2 in folder 1, the custom report 3 in folder 2, and 4 in folder 3.
    void addReports() const
    {
        for (const int folder : {1, 2, 3})
            add(ptnReportFolder, {{pfnReportFolderID, folder}});
        for (const int id : {1, 2, 3, 4})
            add(ptnReport, {{pfnReportID, id}, {pfnReportFolderID, std::max(1, id - 1)}, {pfnIsCustomReport, id == 3}});
    }

    static ORBRecord addExpense(const ORBModel& unit, const QString& name, int type, bool report)
    {
        return appendRow(businessTable(unit, ptnQTXMExtraExpenseDict),
                         {{pfnDescription, name}, {pfnType, type}, {pfnReport, report}});
    }

    // Members are built in the order they are declared, so the context exists before the templates
    // are loaded.
    VELContextService context{COSTAUDIT_DATA_DIR, "HeBei"};
    const ORBModel funcData = loadAuditTemplate(Template::FuncData);
    const ORBModel unit = loadAuditTemplate(Template::BillUnit);
};

} // namespace

// A budget leaves out the entry that tells whether a unit is inside the contract, even if the node
// has a contract type; a settlement includes it.
TEST_F(Reports, AttributesTellHowAUnitIsPriced)
{
    const ORBPropTable option = optionOf(unit);
    // "%4" looks like a QString::arg place marker. It must come out unchanged in both places where
    // the series id is written, which chained arg calls could break.
    option.setAsString(pfnNormDBSeriesID, "%4");
    option.setAsInteger(pfnTradeTypeID, 5);
    option.setAsInteger(pfnBQDBID, 13);
    option.setAsInteger(pfnNormDBID, 77);
    option.setAsInteger(pfn_SS_TaxMethod, 1);
    const ORBRecord outside = add(ptnBidNode, {{pfnJS_HTType, 1}});
    EXPECT_EQ(KAVReportUtils::buildReportAttributes(KAVProductType::Budget, option, outside),
              "计价方式=1;专业类别=5;序列ID=%4;清单ID=13;定额ID=77;计税方式=1_2;定额序列ID=%4");
    EXPECT_EQ(KAVReportUtils::buildReportAttributes(KAVProductType::Settlement,
                                                    optionOf(loadPricedTemplate(Template::NormUnit)), outside),
              "计价方式=2;是否合同内=False;专业类别=0;序列ID=;清单ID=;定额ID=;计税方式=;定额序列ID=");
    // The option table belongs to `unit`, so the 13 set above is read back; a project template
    // gives -1.
    EXPECT_EQ(KAVReportUtils::getBQDBID(unit), 13);
    EXPECT_EQ(KAVReportUtils::getBQDBID(loadAuditTemplate(Template::Project)), -1);
}

TEST_F(Reports, OnlyTheOwnersAndTheBiddersTypeAreRenamed)
{
    // The added type comes last and must keep its name while the two before it are renamed.
    add(ptnReportTypeDict, {{pfnDescription, "其他"}});
    KAVReportUtils::setVELReportTypeID(funcData);
    EXPECT_EQ(column(ptnReportTypeDict, pfnDescription), "工程量清单|投标方|其他");
}

// Two expenses and one resource class qualify. The unflagged expense and the protected class get
// no report, although the latter is flagged.
TEST_F(Reports, FlaggedRowsBecomeReportsOfTheirNode)
{
    addExpense(unit, "items", 1, true);
    addExpense(unit, "unflagged", 1, false);
    addExpense(unit, "formula", 2, true);
    for (const bool isProtected : {true, false}) {
        appendRow(
            businessTable(unit, ptnResClassify),
            {{pfnDescription, isProtected ? "protected" : "steel"}, {pfnReport, true}, {pfnIsProtected, isProtected}});
    }
    add(ptnReportFolder, {{pfnReportFolderID, 6}, {pfnReportTypeID, 1}});
    // The node passed in below comes from another model. This row has the same id, 4, and is the
    // one that receives the new lists.
    const ORBRecord row = add(ptnBidNode, {{pfnBidNodeID, 4}, {pfnReportFolderIDs, "6"}});
    const ORBRecord node = appendRow(businessTable(loadAuditTemplate(Template::SettlementProject), ptnBidNode),
                                     {{pfnBidNodeID, 4}, {pfnJS_HTType, 0}});

    KAVReportUtils::importDynamicReport(&context, funcData, unit, node, KAVProductType::Settlement);
    EXPECT_EQ(column(ptnReportFolder, pfnReportTypeID), "1") << "a unit inside the contract gets nothing";

    // The same node does get reports in a budget, as being inside the contract only matters for a
    // settlement. They go into a new folder 7, which replaces 6 in the node's list, while folder 6
    // itself stays in the table.
    KAVReportUtils::importDynamicReport(&context, funcData, unit, node, KAVProductType::Budget);
    EXPECT_EQ(column(ptnReport, pfnDescription), "items|formula|steel");
    EXPECT_EQ(column(ptnReport, pfnReportFolderID), "7|7|7");
    EXPECT_EQ(column(ptnReportFolder, pfnReportTypeID), "1|0");
    EXPECT_EQ(row.asString(pfnReportFolderIDs), "7");
    EXPECT_EQ(row.asString(pfnReportIDs), column(ptnReport, pfnReportID).replace('|', ','));
    const QStringList contents = column(ptnReport, pfnContent).split('|');
    EXPECT_TRUE(contents[0].contains("_SS_Quantity") && contents[1].contains("_SS_Rate") &&
                contents[2].contains("_SS_MarketRate"));
}

// A region's own template is used if its file exists; otherwise the path in the core folder is
// returned, whether or not there is a file. The kind of unit selects YS or JS, and the expense
// type selects the file name.
TEST_F(Reports, TemplatesComeFromTheRegionOrTheCoreFolder)
{
    const TempFolder data;
    const QString own = data.write("Audit/Core/Report/YS/Regions/HeBei/动态报表/ExtraExpense_Formula.rpt", "");
    const ORBRecord expense = addExpense(unit, "formula", 2, true);
    const auto fileFor = [&](const QString& region, const ORBRecord& row) {
        VELContextService regional(data.path(), region);
        return KAVReportUtils::getDynamicReportTemplateFile(&regional, row);
    };
    // The double slash belongs to the expected text, since paths are compared as strings.
    const QString core = data.path("Audit/Core/Report/YS//Core/动态报表/ExtraExpense_Formula.rpt");
    EXPECT_EQ(fileFor("HeBei", expense), own);
    EXPECT_EQ(fileFor("BeiJing", expense), core);
    // Followed as a path, this region would lead to the HeBei file. It must count as an unknown
    // region instead.
    EXPECT_EQ(fileFor("../Regions/HeBei", expense), core);
    EXPECT_EQ(fileFor("HeBei", addExpense(loadAuditTemplate(Template::SettlementUnitOutside), "items", 1, true)),
              data.path("Audit/Core/Report/JS//Core/动态报表/ExtraExpense.rpt"));
    // A row from a table that has no dynamic reports gives an empty path.
    EXPECT_EQ(fileFor("HeBei", optionOf(unit)), "");

    VELContextService withoutTemplates(data.path(), "BeiJing");
    // Neither file exists for this region, so the call throws, and it must do so before a report
    // row is added.
    EXPECT_THROW_WITH(KAVReportUtils::addDynamicReport(&withoutTemplates, expense, funcData, {}), MIRException,
                      "ExtraExpense_Formula.rpt");
    EXPECT_EQ(column(ptnReport, pfnReportID), "");
}

// Deletes the reports a node lists, except custom ones and those another node lists too. In the
// first case 1 goes, 2 stays for the other node and 3 stays as custom; the node then lists only 3
// and its folder 2. A node with only a custom report keeps both lists, and an empty list of ids
// empties the folder list as well. Repeated ids and " 03" count as 3, and a piece that is not a
// number is ignored, so report 4 survives the last case.
TEST_F(Reports, ANodeLosesOnlyItsOwnGeneratedReports)
{
    struct Case
    {
        QString ids, reportsLeft, idsLeft, foldersLeft;
    };
    const Case cases[] = {
        {"1,2,3", "2|3|4", "3", "2"}, // another node lists 2
        {"1", "2|3|4", "", ""},
        {"3", "1|2|3|4", "3", "1,2"},
        {"", "1|2|3|4", "", ""},
        {"1,3,3, 03", "2|3|4", "3", "2"},
        {"1,1] or ReportID in [4", "2|3|4", "", ""},
    };
    add(ptnBidNode, {{pfnReportIDs, "2"}});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.ids);
        // Each case starts from the same four reports.
        businessTable(funcData, ptnReport).clear();
        businessTable(funcData, ptnReportFolder).clear();
        addReports();
        const ORBRecord node = add(ptnBidNode, {{pfnReportIDs, test.ids}, {pfnReportFolderIDs, "1,2"}});
        KAVReportUtils::clearReportInfoUnCustomReport(funcData, node);
        EXPECT_EQ(column(ptnReport, pfnReportID), test.reportsLeft);
        EXPECT_EQ(node.asString(pfnReportIDs), test.idsLeft);
        EXPECT_EQ(node.asString(pfnReportFolderIDs), test.foldersLeft);
        // Left in place, this node would count as another owner of its reports in the next case.
        node.Delete();
    }
}

// Without a node, all reports but the custom ones go, and so do the folders left without a report.
TEST_F(Reports, ASingleUnitKeepsItsCustomReportsAndTheirFolders)
{
    addReports();
    KAVReportUtils::clearReportInfoUnCustomReport(funcData, {});
    EXPECT_EQ(column(ptnReport, pfnReportID), "3");
    EXPECT_EQ(column(ptnReportFolder, pfnReportFolderID), "2");

    // A null flag counts as not custom, so the last report and its folder are removed too.
    businessTable(funcData, ptnReport)[0].setIsNull(pfnIsCustomReport);
    KAVReportUtils::clearReportInfoUnCustomReport(funcData, {});
    EXPECT_EQ(column(ptnReportFolder, pfnReportFolderID), "");
}

// Custom report definitions in ptnCustomReport must survive, unlike the generated reports, their
// folders and the ids listed by the nodes.
TEST_F(Reports, AnAuditStartsWithoutThePricedReportsAndWindowSettings)
{
    addReports();
    add(ptnBidNode, {{pfnReportIDs, "1"}});
    add(ptnCustomReport, {{pfnDescription, "mine"}});
    add(ptnDesktopInfo, {{pfnName, "width"}});
    const TempFolder folder;
    // The report data must be cleared first: only the second call is given the file path, and the
    // saved file is expected to show both changes.
    KAVUtils::clearFuncDataReportInfo(funcData);
    KAVUtils::clearDesktopInfo(funcData, folder.path(CFuncDataFile));

    const ORBModel saved = VELShareORBUtils::loadORBModel(folder.path(CFuncDataFile));
    for (const QString& table : {ptnReport, ptnReportFolder, ptnDesktopInfo})
        EXPECT_EQ(businessTable(saved, table).recordCount(), 0) << table;
    EXPECT_EQ(businessTable(saved, ptnCustomReport).recordCount(), 1);
    EXPECT_TRUE(businessTable(saved, ptnBidNode)[0].isNull(pfnReportIDs));
}
