/*
 * Covers the audited rows that are made for submitted items without a partner, and the titles
 * those rows are put under. The tests create a submitted row, pass it to a creating function and
 * compare the audited table: the new row must be marked, linked to its title, hold the submitted
 * figures in its submitted fields and be worth nothing itself. Titles are looked up before they
 * are made, so repeated calls must not add a second one of the same kind.
 */
#include "MatchingFixture.h"

#include "KAVNewItemTitleFunctions.h"

namespace {

using NewItems = UnitPair;
using Titles = KAVNewItemTitleFunctions;

TEST_F(NewItems, EachKindOfItemIsMarkedLinkedAndWorthNothing)
{
    using Row = const ORBRecord&;
    // One table with its title table and its creating function behind a common signature. An empty
    // title table means that the items stand without a title.
    struct Kind
    {
        QString table;
        QString titles;
        std::function<void(Row title, Row original)> create;
    };
    // This function takes the table as its first argument, unlike the title-based ones, so the
    // table is bound here. It serves two tables of extra expenses.
    const auto extraExpense = [&](const QString& table) {
        return [items = audited(table)](Row title, Row row) { Sync::newExtraExpenseItem_SH(items, title, row); };
    };
    // Adapts functions that know no title; the title argument is accepted and ignored.
    const auto untitled = [&](const QString& table, auto create) {
        return Kind{table, {}, [items = audited(table), create](Row, Row row) { create(items, row); }};
    };
    const std::vector<Kind> kinds{
        {ptnOtherItem, ptnOtherItemTitle, Sync::newOtherItem_SH},
        {ptnOtherHSE, ptnOtherHSETitle, Sync::newOtherHSEItem_SH},
        {ptnDayWorkItem, ptnDayWorkItemTitle, Sync::newDayWorkItem_SH},
        {ptnOverallServiceCost, ptnOverallServiceCostTitle, Sync::newOverallServiceCost_SH},
        {ptnExtraExpense, ptnExtraExpenseTitle, extraExpense(ptnExtraExpense)},
        {ptnQTXMExtraExpenseItem, ptnQTXMExtraExpenseTitle, extraExpense(ptnQTXMExtraExpenseItem)},
        untitled(ptnProvisionalAmountDetail, Sync::newProvisionalAmountDetailItem_SH),
        untitled(ptnTaxItem, Sync::newTaxItem_SH),
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.table);
        const ORBRecord title = kind.titles.isEmpty() ? ORBRecord() : m_audited.add(kind.titles, {});
        // Quantity 2 times rate 3 gives the 6 that is expected as the submitted amount, while the
        // audited amount has to be 0.
        kind.create(title, m_submitted.add(kind.table, {{pfnCode, "c"}, {pfnQuantity, 2}, {pfnRate, 3}}));

        const ORBRecord row = audited(kind.table)[0];
        EXPECT_EQ(cells(row, {pfnCode, pfnIsRealDel, pfn_SS_Amount}), "c|True|6");
        EXPECT_EQ(row.asFloat(pfnAmount), 0);
        EXPECT_FALSE(row.isNull(pfnGUID));
        // A missing twin counts as 0 here, which is what the tax items are expected to give; the
        // twins of the other kinds hold the 6.
        EXPECT_EQ(twinOf(row) ? twinOf(row).asFloat(pfnAmount) : 0, kind.table == ptnTaxItem ? 0 : 6);
        EXPECT_TRUE(!title || row.masterRecord(title.tableSchema().primaryKey()) == title);
    }

    const ORBRecord resource =
        Sync::newResItem_SH(audited(ptnResource), m_submitted.addResource("C1", "砂", CostType::Material, 9));
    // The price of 9 goes to the submitted field and to the twin, and the audited price stays
    // empty.
    EXPECT_EQ(cells(resource, {pfnCode, pfnCostTypeID, pfnMarketRate, pfn_SS_MarketRate}), "C1|2||9");
    EXPECT_EQ(twinOf(resource).asFloat(pfnMarketRate), 9);
}

TEST_F(NewItems, BillsStandBesideTheirAnchorAndTakeOnlyTemplatesThatExist)
{
    const ORBRecord title = m_audited.addTitle("title");
    // The single template gets id 1, so 1 exists and the 99 used further down doesn't.
    title.setAsInteger(pfnGrossRateTempletID, m_audited.add(ptnGrossRateTempletDict, {}).id());
    const ORBRecord anchor = m_audited.addBill(title, "anchor", "", "1");
    const auto original = [&](const QString& code) {
        return m_submitted.add(ptnFBFXBQItem, {{pfnCode, code}, {pfnDBID, 7}, {pfnQuantityExpr, "5"}});
    };
    // Without an anchor the bill goes to the end of the given title; with one, the flag chooses
    // after or before it and the title is taken from the anchor.
    Sync::newBQItem_SH({}, original("last"), false, title);
    Sync::newBQItem_SH(anchor, original("after"), true, {});
    title.setAsInteger(pfnGrossRateTempletID, 99);
    Sync::newBQItem_SH(anchor, original("before"), false, {});
    // Three rules show here: "before" was made when the title named template 99 and so gets none,
    // just the bill placed without an anchor takes over pfnDBID, and new bills have quantity 0.
    EXPECT_EQ(column(audited(ptnFBFXBQItem), {pfnCode, pfnBQItemTitleID, pfnDBID, pfn_GrossRateTempletID, pfnQuantity}),
              QStringList({"before|1|||0", "anchor|1|||1", "after|1||1|0", "last|1|7|1|0"}));

    const ORBRecord norm = m_submitted.addNorm(original("owner"), "1-1", "", "2");
    for (const int templateID : {1, 99}) {
        norm.setAsInteger(pfn_GrossRateTempletID, templateID);
        Sync::newBillNormItem_SH(anchor, pfnBQItemID, norm);
    }
    // The norm follows the same rule, keeping template 1 and dropping 99, and takes its quantity
    // of 2 on the submitted side alone.
    EXPECT_EQ(column(audited(ptnFBFXNormItem), {pfnBQItemID, pfn_GrossRateTempletID, pfnQuantity, pfn_SS_Quantity}),
              QStringList({"1|1|0|2", "1||0|2"}));
    Sync::newLMMDetailItem_SH(audited(ptnFBFXNormItem)[1],
                              m_submitted.addLine(norm, m_submitted.addResource("C1", "", CostType::Labor, 4), 3));
    // The submitted amount is usage 3 times norm quantity 2 times price 4, which is 24; the
    // audited usage starts at 0.
    EXPECT_EQ(column(audited(ptnFBFXLMMDetail), {pfnNormItemID, pfnOriginalUsage, pfn_SS_Code, pfn_SS_Amount}),
              QStringList{"2|0|C1|24"});
}

TEST_F(NewItems, ATradesMeasureTitleIsMadeOnceWhateverItsDescriptionHolds)
{
    const ORBRecord root = m_audited.addMeasureTitle("root");
    // Placeholders and quotes that would change the meaning of a search if the text were pasted
    // into a format or filter string. The title must still be found the second time.
    const QString odd = "%1 %2') or ('a' = 'a";
    for (const auto& [description, trade] : std::vector<std::pair<QString, QVariant>>{
             {odd, 3}, {odd, 3}, {odd, 4}, {"总价措施项目", 3}, {"no trade", {}}}) {
        const ORBRecord title =
            m_submitted.add(ptnCSXMMeasureItemTitle, {{pfnDescription, description}, {pfnTradeSummaryID, trade}});
        Sync::newMeasureItem_SH(root, m_submitted.addMeasure(title, "1", "item", EstiStyle::Norm), true);
    }
    // Description and trade together identify a title: trade 3 is reused and trade 4 gets its own.
    // A title called "总价措施项目" and one without a trade are not copied, and their measures go under
    // the root, as the ids 1 and 1 below show.
    EXPECT_EQ(column(audited(ptnCSXMMeasureItemTitle), {pfnDescription, pfnTradeSummaryID, pfnPID}),
              QStringList({"root||", odd + "|3|1", odd + "|4|1"}));
    EXPECT_EQ(column(audited(ptnCSXMMeasureItem), {pfnMeasureItemTitleID}), QStringList({"2", "2", "3", "1", "1"}));
}

TEST_F(NewItems, FixedTitlesAndNumberedNamesAreFoundBeforeTheyAreMade)
{
    const ORBModel normUnit = loadAuditTemplate(Template::NormUnit);
    const ORBRecordList made{Titles::forceNewOtherItemTitle(audited(ptnOtherItemTitle)),
                             Titles::forceNewDayWorkItemTitle(audited(ptnDayWorkItemTitle)),
                             Titles::forceNewMeasureItemTitle(audited(ptnCSXMMeasureItemTitle)),
                             Titles::forceNewNormItemTitle(businessTable(normUnit, ptnFBFXNormItemTitle)),
                             Titles::forceOverallServiceCost(audited(ptnOverallServiceCost)),
                             Titles::forceOverallServiceCostTitle(audited(ptnOverallServiceCostTitle))};
    EXPECT_EQ(column(made, {pfnDescription}),
              QStringList({"新增其他项目部分", "新增零星项目部分", "新增措施部分", "新增子目部分",
                           "新增总承包服务费部分", "新增总承包服务费部分"}));
    // The title table was empty, so the new title is itself a root.
    EXPECT_TRUE(made[0].isNull(pfnPID));
    const ORBTable titles = audited(ptnFBFXBQItemTitle);
    const ORBRecord root = m_audited.addTitle("root");
    // A lone root without child titles is returned as it is. Once it has a child, the loop below
    // gets a new title beneath the root.
    EXPECT_EQ(Titles::forceNewBQItemTitle(titles), root);
    m_audited.addTitle("child", root);
    m_audited.add(ptnExtraExpenseTitle, {{pfnDescription, "root"}});
    // Kind 5 comes twice to check reuse. Plain extra expenses share one title for both kinds,
    // while the other table has one title for each kind.
    for (const int kind : {5, 6, 5}) {
        Titles::forceNewBQItemTitle(titles);
        Titles::forceNewExtraExpenseTitle(audited(ptnExtraExpenseTitle), kind);
        Titles::forceNewExtraExpenseTitle(audited(ptnQTXMExtraExpenseTitle), kind);
        Sync::newExtraExpenseDict_SH(titles, m_submitted.add(ptnQTXMExtraExpenseDict, {{pfnType, 2}}), kind);
    }
    EXPECT_EQ(column(titles, {pfnDescription, pfnPID}), QStringList({"root|", "child|1", "新增清单部分|1"}));
    EXPECT_EQ(column(audited(ptnExtraExpenseTitle), {pfnDescription, pfnPID}),
              QStringList({"root|", "新增独立费部分|1"}));
    EXPECT_EQ(column(audited(ptnQTXMExtraExpenseTitle), {pfnExtraExpenseID}), QStringList({"5", "6"}));
    // The number in the name starts at the kind and moves on while it is taken: 5, then 6, and for
    // the second 5 the next free one, 7. These rows are not marked as deleted.
    EXPECT_EQ(column(audited(ptnQTXMExtraExpenseDict), {pfnDescription, pfnType, pfnIsRealDel}),
              QStringList({"新增独立费5|2|False", "新增独立费6|2|False", "新增独立费7|2|False"}));
}

} // namespace
