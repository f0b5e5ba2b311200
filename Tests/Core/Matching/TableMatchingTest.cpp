/*
 * Tests how submitted rows find their audited partners, and what happens to the rows and the
 * auditing twins on either outcome. A paired row receives the submitted values in its own
 * submitted fields and in its twin; a leftover is reported to the caller or gets a new audited
 * row, depending on the table. Rates and amounts serve as labels that tell which submitted row
 * arrived where. Several tests match twice or match again after an edit, since a twin must be
 * updated in place and not added again.
 */
#include "MatchingFixture.h"

#include "Exceptions.h"

namespace {

class TableMatching : public UnitPair
{
protected:
    using UnitPair::UnitPair;

    // A given parent is linked through pfnPID. In nested calls the inner row is an argument and so
    // is appended first, which puts parents before their children in the table.
    static ORBRecord add(const ORBTable& table, const QString& description, QVariantMap values = {},
                         const ORBRecord& parent = {})
    {
        values.insert(pfnDescription, description);
        if (parent)
            values.insert(pfnPID, parent.id());
        return appendRow(table, values);
    }

    /// The description of each row's parent; empty for a root.
    static QStringList parents(const ORBTable& table)
    {
        QStringList texts;
        for (const ORBRecord& row : table)
            texts.append(row.isNull(pfnPID) ? QString()
                                            : table.findByID(row.asInteger(pfnPID)).asString(pfnDescription));
        return texts;
    }

    /// The descriptions of the submitted rows that are left over.
    QStringList match(const QString& table, bool rootsOnly = false) const
    {
        // Const applies to the list object here; the matching still fills it, and the result is
        // read from it afterwards.
        const ORBRecordList unmatched;
        Sync::doMatchData_Normal(audited(table), submitted(table), pfnDescription, unmatched, rootsOnly);
        return column(unmatched, {pfnDescription});
    }
};

// The same helpers on the settlement project, which has the bid nodes that the building fees hang
// on.
class ProjectMatching : public TableMatching
{
protected:
    ProjectMatching() : TableMatching(Template::SettlementProject) {}
};

TEST_F(TableMatching, KeysAreTrimmedCaseSensitiveAndTakenInTableOrder)
{
    for (const QString& table : {ptnOtherItem, ptnDayWorkItem, ptnTaxItem, ptnOtherHSE, ptnMaterialTestDetail}) {
        SCOPED_TRACE(table);
        // The trailing space, the difference in case and the spare "a" each test one rule of the
        // key.
        for (const char* key : {"a ", "b", "a", "a"})
            add(audited(table), key);
        int rate = 0;
        for (const char* key : {" a", "B", "a"})
            add(submitted(table), key, {{pfnRate, ++rate}});

        EXPECT_EQ(match(table), QStringList{"B"});
        // " a" is trimmed and takes the first row, "a" takes the next free one, and "B" doesn't
        // pair with "b". The fourth row is left without a partner.
        EXPECT_EQ(column(audited(table), {pfn_SS_Rate}), QStringList({"1", "", "3", ""}));
        EXPECT_EQ(twinOf(audited(table)[2]).asFloat(pfnRate), 3);
    }
}

TEST_F(TableMatching, ARootPairsOnlyWithOneThatHasChildrenToo)
{
    const QString& table = ptnProvisionalAmountDetail;
    // Row 0 becomes "a" and row 1 its child.
    add(audited(table), "child", {}, add(audited(table), "a"));
    add(submitted(table), "a", {{pfnRate, 1}});
    const ORBRecord parent = add(submitted(table), "a", {{pfnRate, 2}});
    add(submitted(table), "grandchild", {{pfnRate, 4}}, add(submitted(table), "child", {{pfnRate, 3}}, parent));

    // The childless row comes first on purpose, so that the flag decides: with it the search
    // passes over that row, without it the first candidate wins.
    const ORBRecordList candidates{audited(table)[1], audited(table)[0]};
    EXPECT_EQ(Sync::findMatchSDItem(candidates, parent, true), audited(table)[0]);
    // The row found before was taken out of the candidates, and the remaining one has no children.
    EXPECT_FALSE(Sync::findMatchSDItem(candidates, parent, true));
    EXPECT_EQ(Sync::findMatchSDItem(candidates, parent, false), audited(table)[1]);

    EXPECT_EQ(match(table, true), QStringList{"a"});
    // The audited "a" pairs with the submitted one of rate 2, which also has a child. Below it the
    // audited child stays unpaired, and the submitted child and grandchild come in as new marked
    // rows, linked to the new ids 1 and 3.
    EXPECT_EQ(column(audited(table), {pfnPID, pfn_SS_Rate, pfnIsRealDel}),
              QStringList({"|2|False", "1||False", "1|3|True", "3|4|True"}));
}

TEST_F(TableMatching, NewFeesComeBeforeTheLastRowWhateverItsNumbers)
{
    for (const QString& table : {ptnHSEFees, ptnTradeLevyFees, ptnAdjustTradeLevyFees, ptnAdjustTradeHSEFees1}) {
        for (const char* name : {"total", "a", "b"})
            add(submitted(table), name, {{pfnBaseAmount, "2 * 3"}});
        // Nothing is left over because these tables make their missing rows themselves. "total"
        // comes first into the empty table and each later row is put before the last one, which
        // gives a, b, total.
        EXPECT_EQ(match(table), QStringList());
        // One number that can be counted on from and, for the first table, one in Chinese
        // characters that isn't read as a number.
        audited(table)[1].setAsString(pfnSequenceNo, table == ptnHSEFees ? "二" : "7");
        Sync::newHSEFeesItem_SH(audited(table), submitted(table)[1]);
        EXPECT_EQ(column(audited(table), {pfnDescription, pfn_SS_BaseAmountExpr}),
                  QStringList({"a|2 * 3", "b|2 * 3", "a|2 * 3", "total|2 * 3"}));
        // The new row takes the number after its predecessor, 7 + 1 = 8. After the unreadable one
        // it takes its position, 3. The last row has 4 either way.
        EXPECT_EQ(column(audited(table), {pfnSequenceNo}),
                  table == ptnHSEFees ? QStringList({"1", "二", "3", "4"}) : QStringList({"1", "7", "8", "4"}));

        // Matching again must carry a changed formula into the existing total and recalculate it
        // to 9.
        submitted(table)[0].setExpression(pfnBaseAmount, "4 + 5");
        match(table);
        EXPECT_EQ(cells(audited(table)[3], {pfn_SS_BaseAmountExpr, pfn_SS_BaseAmount}), "4 + 5|9");
    }
    // In this table, too, a submitted row without a partner is created by the matching itself,
    // here with the mark.
    const QString& heBei = heBeiSpecialTables().last();
    add(submitted(heBei), "水费", {{pfnBaseAmount, "5"}});
    match(heBei);
    EXPECT_EQ(column(audited(heBei), {pfnDescription, pfn_SS_Amount, pfnIsRealDel}), QStringList{"水费|5|True"});
}

TEST_F(TableMatching, TradeSummariesBringTheirDetailsWhoseTwinsAreKeptApartByOwner)
{
    for (const int amount : {10, 20}) {
        const ORBRecord trade = add(submitted(ptnTradeSummary), QString::number(amount));
        const ORBTable details = trade.asTable(pfnSummaryDetail);
        // The child has its figure in another field, with spaces around it, so its base amount in
        // the twin table stays empty.
        add(details, "child", {{pfnBDSBaseAmount, " 7 "}}, add(details, "fee", {{pfnBaseAmount, amount}}));
        add(trade.asTable(pfnInputVATSummaryDetail), "vat", {{pfnBaseAmount, amount}});
        const ORBTable ours = add(audited(ptnTradeSummary), QString::number(amount)).asTable(pfnSummaryDetail);
        // Both trades use the summary ids 51 and 52, so the id alone can't identify a twin; the
        // owning trade must be part of the key.
        add(ours, "child", {{pfnSummaryID, 52}}, add(ours, "fee", {{pfnSummaryID, 51}}));
    }
    const ORBTable unpaired = add(submitted(ptnTradeSummary), "new").asTable(pfnSummaryDetail);
    add(unpaired, "child", {{pfnBaseAmount, 4}}, add(unpaired, "fee", {{pfnBaseAmount, 30}}));

    match(ptnTradeSummary);
    // The second run must leave six twins: two for each of the two paired trades and two for the
    // new trade.
    match(ptnTradeSummary);
    EXPECT_EQ(column(findAuditingTable(m_audited.model(), ptnAudiTradeSummary_SummaryDetail),
                     {pfnTradeSummaryID, pfnDescription, pfnBaseAmountExpr}),
              QStringList({"1|fee|10", "1|child|", "2|fee|20", "2|child|", "3|fee|30", "3|child|4"}));
    const ORBRecord second = audited(ptnTradeSummary)[1];
    // The formula text keeps its spaces while the value is read as 7.
    EXPECT_EQ(column(second.asTable(pfnSummaryDetail), {pfn_SS_BaseAmount, pfn_SS_BaseAmountExpr}),
              QStringList({"20|20", "7| 7 "}));
    EXPECT_EQ(column(second.asTable(pfnInputVATSummaryDetail), {pfn_SS_Amount}), QStringList{"20"});
}

TEST_F(TableMatching, ASummaryDetailWhoseNamesakeDiffersInHavingChildrenGetsARowOfItsOwn)
{
    // In the first trade only the audited fee has a child, in the second only the submitted one.
    for (const bool auditedHasChild : {true, false}) {
        const QString trade = auditedHasChild ? "土建" : "安装";
        const ORBTable ours = add(audited(ptnTradeSummary), trade).asTable(pfnSummaryDetail);
        const ORBTable theirs = add(submitted(ptnTradeSummary), trade).asTable(pfnSummaryDetail);
        const ORBRecord fee = add(ours, "fee");
        const ORBRecord original = add(theirs, "fee", {{pfnBaseAmount, 30}});
        add(auditedHasChild ? ours : theirs, "child", {{pfnBaseAmount, 4}}, auditedHasChild ? fee : original);
    }
    match(ptnTradeSummary);

    const QStringList fields{pfnDescription, pfn_SS_BaseAmount, pfnIsRealDel};
    const ORBTable first = audited(ptnTradeSummary)[0].asTable(pfnSummaryDetail);
    // The audited fee and its child stay unmarked and without submitted figures. The submitted fee
    // is added as a new root, as the check of its empty parent confirms.
    EXPECT_EQ(column(first, fields), QStringList({"fee||False", "child||False", "fee|30|True"}));
    EXPECT_TRUE(first[2].isNull(pfnPID));
    const ORBTable second = audited(ptnTradeSummary)[1].asTable(pfnSummaryDetail);
    EXPECT_EQ(column(second, fields), QStringList({"fee||False", "fee|30|True", "child|4|True"}));
    // The new child has to hang on the new fee and not on the older namesake in row 0.
    EXPECT_EQ(second[2].asInteger(pfnPID), second[1].id());
    EXPECT_EQ(twinOf(second[1]).asFloat(pfnBaseAmount), 30);
}

TEST_F(ProjectMatching, BuildingFeesOfOneIdHaveATwinForEachNode)
{
    // A second node beside the root. Both will hold a fee with the same link id 50, so the node
    // must tell their twins apart.
    const ORBRecord building = m_audited.add(ptnBidNode, {{pfnBidNodeID, 5}, {pfnPID, rootNodeID}});
    const ORBRecordList nodes{audited(ptnBidNode).findByID(rootNodeID), building};
    for (const NestedTwinTable& fees : nestedTwinTables()) {
        if (fees.ownerTable != ptnBidNode)
            continue;
        SCOPED_TRACE(fees.table);
        const ORBTable theirs = submitted(ptnBidNode)[0].asTable(fees.nestedField);
        const ORBRecord original = add(theirs, "fee", {{pfnJS_ContractRate, 9}});
        add(theirs, "child", {{pfnRate, 7}, {pfnJS_ContractRate, 8}}, original);
        for (const ORBRecord& node : nodes) {
            const ORBRecord fee = add(node.asTable(fees.nestedField), "fee", {{fees.linkField, 50}});
            // The rate is 1 plus the node's id, giving 1 for the root and 6 for the building, so
            // each twin shows which call filled it.
            original.setAsFloat(pfnRate, 1 + node.id());
            Sync::matchProvisionalAmountDetailItem_SH(fee, original);
            // Repeated to check that the existing twins are found again; four rows are expected,
            // not eight.
            Sync::matchProvisionalAmountDetailItem_SH(fee, original);
        }
        const ORBTable twins = findAuditingTable(m_audited.model(), fees.twinTable);
        // The contract rate reaches the twin of the fee as 9, but the 8 of the child isn't taken
        // over.
        EXPECT_EQ(column(twins, {pfnBidNodeID, pfnDescription, pfnRate, c_sHTPrefix + pfnJS_ContractRate}),
                  QStringList({"0|fee|1|9", "0|child|7|", "5|fee|6|9", "5|child|7|"}));

        ORBTable table;
        ORBRecord twin;
        QString link;
        QString owner;
        // Results come back through the last four arguments: the twin table, the twin of this row,
        // and the names of the fields that hold the link id and the owner.
        Sync::dealOtherAuditingTblInfo(building.asTable(fees.nestedField)[0], table, twin, link, owner);
        EXPECT_EQ(twin, twins[2]);
        EXPECT_EQ(cells(twin, {link, owner}), "50|5");
    }
}

TEST_F(TableMatching, InputVATRowsOfOneDescriptionPairInOrderAndEveryLevelIsKept)
{
    const ORBTable ours = audited(ptnInputVATSummary);
    const ORBTable theirs = submitted(ptnInputVATSummary);
    add(ours, "paired");
    add(ours, "audited only");
    // "z" and "a" share one fee type but differ in input tax type, which decides below whether the
    // new row keeps the fee type.
    add(theirs, "z", {{pfnBaseAmount, "1 + 1"}, {pfnInputTaxType, 10009}, {pfnVATFeeTypeDictID, 100002}});
    add(theirs, "paired", {{pfnBaseAmount, "3"}});
    // The audited side has one "paired" row. The earlier submitted row takes it, so this one needs
    // a new row and brings two levels of children along.
    const ORBRecord later = add(theirs, "paired", {{pfnBaseAmount, "4"}});
    const ORBRecord child = add(theirs, "child", {{pfnBaseAmount, "5"}, {pfnInputTaxType, 10009}}, later);
    add(theirs, "grandchild", {{pfnBaseAmount, "8"}}, child);
    add(theirs, "a", {{pfnBaseAmount, "6"}, {pfnVATFeeTypeDictID, 100002}, {pfnFullFeeJXSJAmount, "7"}});

    Sync::doMatchData_InputVATSummary(ours, theirs, {}, {});
    // Both rows of fee type 100002 get an audited base amount as well, 2 and 6. "a" keeps the fee
    // type and its full fee; "z", with input tax type 10009, doesn't keep the type.
    EXPECT_EQ(
        column(ours, {pfnDescription, pfn_SS_BaseAmountExpr, pfnBaseAmount, pfnVATFeeTypeDictID, pfnFullFeeJXSJAmount}),
        QStringList({"z|1 + 1|2||", "paired|3|||", "audited only||||", "paired|4|||", "child|5|||", "grandchild|8|||",
                     "a|6|6|100002|7"}));
    EXPECT_EQ(parents(ours), QStringList({"", "", "", "", "paired", "child", ""}));
}

TEST_F(TableMatching, InputVATRowsPairOnlyOnTheirOwnLevel)
{
    const ORBTable ours = audited(ptnInputVATSummary);
    const ORBTable theirs = submitted(ptnInputVATSummary);
    const ORBRecord first = add(ours, "1");
    add(ours, "2", {}, first); // named like a later root
    add(ours, "child", {}, first);
    add(ours, "child", {}, add(ours, "2"));
    // Roots carry 10 and 20, their children 1 and 2, so a child paired under the wrong root would
    // show a wrong number.
    for (const int amount : {1, 2}) {
        const ORBRecord root = add(theirs, QString::number(amount), {{pfnBaseAmount, 10 * amount}});
        add(theirs, "child", {{pfnBaseAmount, amount}}, root);
    }
    Sync::doMatchData_InputVATSummary(ours, theirs, {}, {});
    // The nested "2" gets nothing, and 20 reaches the root of that name. No rows are added, as
    // each submitted row has a partner on its level.
    EXPECT_EQ(column(ours, {pfnDescription, pfn_SS_BaseAmountExpr}),
              QStringList({"1|10", "2|", "child|1", "2|20", "child|2"}));
    EXPECT_EQ(parents(ours), QStringList({"", "1", "1", "", "2"}));
}

TEST_F(TableMatching, SummariesCompareByTypeFirstAndNewOnesPrecedeTheTotalOfATradeUnit)
{
    const ORBRecord tax = audited(ptnSummary).locate(pfnGrossRateTypeID, static_cast<int>(CostPart::Tax));
    // The submitted row in the same position gets another name but still pairs with the tax row,
    // because the type is compared before the description.
    submitted(ptnSummary)[tax.recNo()].setAsString(pfnDescription, "增值税");
    // Has no type, so it doesn't take the tax row and becomes a new marked row.
    add(submitted(ptnSummary), "税金", {{pfnBaseAmount, "12"}});
    add(submitted(ptnSummary), " 自定义", {{pfnBaseAmount, "13"}});
    const ORBRecord custom = add(audited(ptnSummary), "自定义 ");
    optionOf(m_submitted.model()).setAsBoolean(pfnMultiTradeCalcCost, true);

    Sync::doCompareMatchData_SummaryTable(audited(ptnSummary), submitted(ptnSummary));
    EXPECT_EQ(tax.asString(pfn_SS_Description), "增值税");
    EXPECT_EQ(custom.asFloat(pfn_SS_Amount), 13);
    // Index 5 is the place before the total, which applies while the submitted unit calculates
    // costs for several trades.
    EXPECT_EQ(cells(audited(ptnSummary)[5], {pfnDescription, pfn_SS_Amount, pfnIsRealDel}), "税金|12|True");

    optionOf(m_submitted.model()).setAsEnum(pfnEstiType, VELEstiType::Norm);
    // With the estimate type Norm the position changes: the new row goes to index 8.
    EXPECT_EQ(Sync::newSummaryItem_SH(audited(ptnSummary), submitted(ptnSummary)[0]).recNo(), 8);
}

TEST_F(TableMatching, ServiceCostItemsWithoutPartnerGetRowsUnderTheirTitle)
{
    const ORBTable items = audited(ptnOverallServiceCostItem);
    const ORBRecord paired = add(audited(ptnOverallServiceCost), "paired");
    const ORBRecord unpaired = add(audited(ptnOverallServiceCost), "unpaired");
    add(items, "a ", {{pfnOverallServiceCostID, paired.id()}});
    // "a" finds its partner despite the trailing space; "b" has none under this title.
    const ORBRecordList theirs{add(submitted(ptnOverallServiceCostItem), "a", {{pfnRate, 1}}),
                               add(submitted(ptnOverallServiceCostItem), "b", {{pfnRate, 2}})};
    // The partners are taken from a list of the current items, and the row made for "b" goes under
    // the paired title and is marked.
    Sync::doMatchData_OverallServiceCostItemWithTitle(items.createRecordList(), theirs, paired);
    // Where the title itself had no partner, the item still gets a row, but without the mark.
    Sync::doMatchData_OverallServiceItemNoMatchTitle(items, {theirs[1]}, unpaired);

    const QString under = QString::number(paired.id());
    const QString elsewhere = QString::number(unpaired.id());
    EXPECT_EQ(column(items, {pfnDescription, pfnOverallServiceCostID, pfn_SS_Rate, pfnIsRealDel}),
              QStringList({"a |" + under + "|1|False", "b|" + under + "|2|True", "b|" + elsewhere + "|2|False"}));
    EXPECT_EQ(twinOf(items[1]).asFloat(pfnRate), 2);
    EXPECT_FALSE(items[1].isNull(pfnGUID));
}

TEST_F(TableMatching, ATwinIsUpdatedInPlaceAndClearedButForItsContractFigures)
{
    const ORBRecord row = add(audited(ptnOtherItem), "ours");
    const ORBRecord original = add(submitted(ptnOtherItem), "theirs", {{pfnRate, 5}, {pfnNotSumToAmount, true}});
    const ORBTable twins = findAuditingTable(m_audited.model(), ptnOtherItem);
    const QStringList fields{pfnOtherItemID, pfnRate, "HT_Rate", pfnNotSumToAmount};
    // With an empty original and no twin yet, nothing may be created.
    Sync::dealAuditingDBData(row, {}, false);
    EXPECT_EQ(twins.recordCount(), 0);

    Sync::matchOtherItem_SH(row, original);
    original.setAsFloat(pfnRate, 6);
    Sync::matchOtherItem_SH(row, original);
    // The rate follows the second match to 6, but the contract rate was set by the first and stays
    // at 5.
    EXPECT_EQ(column(twins, fields), QStringList{"1|6|5|True"});
    // An empty original now empties the twin's ordinary fields; the row itself, its link and the
    // contract rate remain.
    Sync::dealAuditingDBData(row, {}, false);
    EXPECT_EQ(column(twins, fields), QStringList{"1||5|False"});

    // With the last argument true the contract figure is written anew, so it becomes 6. Clearing
    // the record afterwards keeps that 6 but empties the submitted fields of the row.
    Sync::dealAuditingDBData(row, original, true);
    Sync::clearRecordInfo_SH(row);
    EXPECT_EQ(column(twins, fields), QStringList{"1||6|False"});
    EXPECT_EQ(cells(row, {pfnDescription, pfn_SS_Description, pfn_SS_Rate}), "ours||");
    // Unlike the calls above, preparing a new record also drops the contract rate.
    Sync::copySHDataToNewRec(row, original);
    EXPECT_EQ(column(twins, fields), QStringList{"1|||False"});
}

TEST_F(TableMatching, ATwinFilledFieldByFieldEqualsOneFilledInBulk)
{
    const ORBRecord original = add(submitted(ptnSummary), "fee", {{pfnBaseAmount, "2 * 3"}});
    const ORBRecord row = add(audited(ptnSummary), "fee");
    Sync::dealAuditingDBData(row, original, false);
    // A second, empty row in the same table, to be filled by the other method and compared with
    // the first.
    const ORBRecord twin = twinOf(row).table().newRecord();

    Sync::operationOfAuditingDBField(twin, original);
    EXPECT_EQ(cells(twin, {pfnBaseAmountExpr, pfnBaseAmount}), "2 * 3|6");
    for (const ORBFieldSchema& field : twin.tableSchema()) {
        // Contract fields are left out of the comparison; the remaining data fields must agree.
        if (field.isData() && !field.name.startsWith(c_sHTPrefix)) {
            EXPECT_EQ(twin.value(field.name), twinOf(row).value(field.name)) << field.name.toStdString();
        }
    }
}

TEST_F(TableMatching, AFailedCopyLeavesTheTwinWithItsOwnRow)
{
    const ORBRecord row = audited(ptnSummary)[0];
    // The twin is created beforehand, so that the failing call works on an existing row.
    const ORBRecord twin = KAVAuditingDBUtils::getAudiRecByBusRec(row, true);
    // The base amount is defined by the amount, which closes a circle, so evaluating it during the
    // copy throws.
    const ORBRecord circular = add(submitted(ptnSummary), "circular", {{pfnBaseAmount, "Amount"}});
    EXPECT_THROW(Sync::dealAuditingDBData(row, circular, false), ORBException);
    // The lookup must still lead from the row to the same twin, so the link has to survive a copy
    // that stops partway.
    EXPECT_EQ(twinOf(row), twin);
}

} // namespace
