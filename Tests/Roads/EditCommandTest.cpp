/*
 * Checks the edit command of the costaudit program, which applies a JSON list of delete, set and
 * replace entries to an audit project and saves the result as another file. The tests make
 * audit.kav5 with generate or readAndWrite, run the command through edit(), and open edited.kav5
 * to look at units, nodes and project tables. Expected ids come from the session that is open at
 * the time, so they are read before the command runs. A change in a unit also makes the project
 * derive its own rows again, and several tests are about what this may and may not overwrite.
 */
#include "Editing.h"
#include "MIRFiles.h"
#include "MIRZipFile.h"
#include "VELORBUtils.h"

namespace {

class EditCommand : public Editing
{
protected:
    /// In `entries`, ' stands for " and UNIT for the first unit's node.
    Outcome edit(QString entries) const
    {
        // The quotes are exchanged first, so the text put in for UNIT can bring real double
        // quotes. With node 2 it becomes "unit": 2. UNIT needs an open session; without one it
        // turns into nothing, which leaves a stray comma in an entry that uses it.
        entries.replace('\'', '"').replace("UNIT",
                                           m_session ? "\"unit\": " + unitNodes()[0].asString(pfnBidNodeID) : "");
        m_folder.write("commands.json", '[' + entries.toUtf8() + ']');
        return costaudit({"edit", "audit.kav5", "commands.json", "-o", "edited.kav5"});
    }
};

TEST_F(EditCommand, EditsUnitsAndTheProject)
{
    generate();
    const QByteArray original = readFile(path("audit.kav5"));
    // Looks for a node whose nested incentive fees add up to more than 0, so that there is a fee
    // row for the project's delete entry.
    const ORBRecord building = businessTable(project(), ptnBidNode).locateEx("BuildingIncentiveFee.Amount.SUM > 0");
    // The entries run in order and build on each other. Bill 1 is deleted first and gets its
    // remark last, which works because the remark is the one field that can still be set on a
    // deleted row. Bill 2 gets the expression 2.5 * 5, which must be calculated to 12.5, and bill
    // 3 is then replaced with bill 2.
    const Outcome outcome = edit(QString(R"(
        {UNIT, 'command': 'delete', 'table': 'FBFX:BQItem', 'ids': [1]},
        {UNIT, 'command': 'set', 'table': 'FBFX:BQItem', 'id': 2, 'field': 'QuantityExpr', 'value': '2.5 * 5'},
        {UNIT, 'command': 'replace', 'table': 'FBFX:BQItem', 'id': 3, 'with': 2},
        {'command': 'delete', 'table': '%1', 'ids': [%2]},
        {'command': 'set', 'table': 'Resource', 'id': 1, 'field': 'AuditingDeltaRemark', 'value': '已询价'},
        {UNIT, 'command': 'set', 'table': 'FBFX:BQItem', 'id': 1, 'field': 'AuditingDeltaRemark', 'value': '重复计算'})")
                                     .arg(ptnBidNode_BuildingIncentiveFee)
                                     .arg(building.asTable(pfnBuildingIncentiveFee)[0].id()));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(readFile(path("audit.kav5")), original);

    open(path("edited.kav5"));
    EXPECT_EQ(table(ptnFBFXBQItem).findByID(2).asFloat(pfnQuantity), 12.5);
    EXPECT_EQ(table(ptnFBFXBQItem).findByID(1).asString(pfnAuditingDeltaRemark), "重复计算");
    EXPECT_EQ(unitNodes()[0].asInteger(pfnBQItemCount_Del), 1);
    // Bill 2 through its new quantity and bill 3 through its replacement make two edits; the
    // deleted bill 1 counts apart.
    EXPECT_EQ(unitNodes()[0].asInteger(pfnBQItemCount_Edit), 2);
    const ORBRecord node = businessTable(project(), ptnBidNode).findByID(building.id());
    // A deleted row of the project stays in its nested table and is only marked, like one in a
    // unit.
    EXPECT_TRUE(node.asTable(pfnBuildingIncentiveFee)[0].asBoolean(pfnIsRealDel));
    EXPECT_EQ(businessTable(project(), ptnResource).findByID(1).asString(pfnAuditingDeltaRemark), "已询价");
}

TEST_F(EditCommand, ADeletedNodeRowOfTheProjectSummaryStaysTheRowOfItsNode)
{
    generate();
    const int building = unitNodes()[0].asInteger(pfnPID);
    const ORBRecord row = businessTable(project(), ptnSummary).locate(pfnBidNodeID, building);
    // Kept for the end, as the submitted amount must survive both the deletion and the update that
    // follows it.
    const double submitted = row.asFloat(pfn_SS_Amount);
    const int rows = businessTable(project(), ptnSummary).recordCount();
    // The change in the unit makes the project look for its building's row again.
    const Outcome outcome = edit(QString(R"(
        {'command': 'delete', 'table': 'Summary', 'ids': [%1]},
        {UNIT, 'command': 'set', 'table': 'FBFX:BQItem', 'id': 2, 'field': 'QuantityExpr', 'value': '12.5'})")
                                     .arg(row.id()));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;

    open(path("edited.kav5"));
    const ORBTable summary = businessTable(project(), ptnSummary);
    // The same number of rows shows that the update found the marked row again and did not add a
    // new one for the building.
    EXPECT_EQ(summary.recordCount(), rows);
    const ORBRecordList ofBuilding = rowsLinkedTo(summary, pfnBidNodeID, building);
    ASSERT_EQ(ofBuilding.count(), 1);
    EXPECT_EQ(ofBuilding[0].id(), row.id());
    EXPECT_TRUE(ofBuilding[0].asBoolean(pfnIsRealDel));
    EXPECT_EQ(ofBuilding[0].asFloat(pfn_SS_Amount), submitted);
}

TEST_F(EditCommand, EditsASingleUnit)
{
    readAndWrite(sample({.bills = 3, .singleUnit = true}));
    const Outcome outcome = edit("{'command': 'delete', 'table': 'FBFX:BQItem', 'ids': [2]}");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    open(path("edited.kav5"));
    // A file with a single unit has no node to name, so the unit is fetched with an empty one, and
    // the entry above has no "unit" key either.
    const ORBModel model = m_session->unit({}).getProjModel();
    EXPECT_TRUE(businessTable(model, ptnFBFXBQItem).findByID(2).asBoolean(pfnIsRealDel));
}

TEST_F(EditCommand, AnIndexInWordsGivesItsNodeNoFigureWhateverItsType)
{
    generate({.bills = 2});
    const QString inWords = "送审工程造价(大写)";
    // Of a type whose figure a node keeps: its text, an amount in words, is still no figure.
    const Outcome outcome = edit(
        QString("{UNIT, 'command': 'set', 'table': 'AuditingIndexInfo', 'id': %1, 'field': 'IndexType', 'value': 1003}")
            .arg(table(ptnAuditingIndexInfo).locate(pfnName, inWords).id()));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;

    open(path("edited.kav5"));
    const int node = unitNodes()[0].asInteger(pfnBidNodeID);
    // Counts the detail rows that join one index to the first unit's node. The index is looked up
    // by name in the project's own table, where its id can differ from the one in the unit.
    const auto figuresOf = [&](const QString& name) {
        const ORBRecord index = businessTable(project(), ptnAuditingIndexInfo).locate(pfnName, name);
        EXPECT_TRUE(index) << name;
        return businessTable(project(), ptnIndexInfoDetail)
            .createRecordList(QString("(AuditingIndexInfoID = %1) And (BidNodeID = %2)").arg(index.id()).arg(node))
            .count();
    };
    EXPECT_EQ(figuresOf(inWords), 0);
    // The same amount as a number still gives the node its figure, so the 0 above is not due to a
    // table that was never filled.
    EXPECT_EQ(figuresOf("送审工程造价"), 1);
}

TEST_F(EditCommand, ANodesFigureIsTheOneItsIndexGivesNowOrNone)
{
    generate({.bills = 2});
    const int audited = table(ptnAuditingIndexInfo).locate(pfnName, "审定工程造价").id();
    // Cuts the quantity of bill 1 to 1. This changes the audited amount, so a figure left over
    // from before the edit would no longer agree with its node.
    const QString cut =
        "{UNIT, 'command': 'set', 'table': 'FBFX:BQItem', 'id': 1, 'field': 'QuantityExpr', 'value': '1'}";
    const QString set = "{UNIT, 'command': 'set', 'table': 'AuditingIndexInfo', 'id': %1, 'field': '%2', 'value': %3}";
    const struct
    {
        const char* change;
        QString entries;
        bool hasFigure;
    } cases[]{
        {"the unit alone", cut, true},
        {"in words", set.arg(audited).arg(pfnIndex, "'RMBNum(SDGCZJDX)'") + ',' + cut, false},
        {"cut, then in words", cut + ',' + set.arg(audited).arg(pfnIndex, "'RMBNum(SDGCZJDX)'"), false},
        {"no longer selected", set.arg(audited).arg(pfnSelected, "'false'") + ',' + cut, false},
    };
    // The first case expects the new amount. In the others the index stops giving a number,
    // because it becomes an amount in words or is no longer selected. This is tried before and
    // after the cut, as the order of the entries must not let an old figure stay.
    for (const auto& [change, entries, hasFigure] : cases) {
        SCOPED_TRACE(change);
        // The previous round left edited.kav5 open, and edit() takes the unit's node from the open
        // session.
        open(path("audit.kav5"));
        const Outcome outcome = edit(entries);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        open(path("edited.kav5"));
        const ORBRecord node = unitNodes()[0];
        const ORBRecord index = businessTable(project(), ptnAuditingIndexInfo).locate(pfnName, "审定工程造价");
        const ORBRecordList figures =
            businessTable(project(), ptnIndexInfoDetail)
                .createRecordList(
                    QString("(AuditingIndexInfoID = %1) And (BidNodeID = %2)").arg(index.id()).arg(node.id()));
        // The row itself remains in these cases; a figure that is gone shows as null in it, not as
        // a row less.
        ASSERT_EQ(figures.count(), 1);
        if (hasFigure)
            EXPECT_DOUBLE_EQ(figures[0].asFloat(pfnIndex), node.asFloat(pfnAmount));
        else
            EXPECT_TRUE(figures[0].isNull(pfnIndex)) << figures[0].asFloat(pfnIndex);
    }
}

TEST_F(EditCommand, NamesABadEntryAndWritesNothing)
{
    generate({.bills = 2});
    // Entry 1 deletes bill 2, which comes back with its norms.
    const ORBRecord deletedNorm = normsOf(table(ptnFBFXBQItem).findByID(2))[0];
    // Fills in a set entry for row 1, which entry 1 leaves undeleted. The value goes in as bare
    // JSON, so a text needs its own quotes: "1" gives a number and "'much'" a string. Most cases
    // use the bill table, hence the default.
    const auto set = [](const QString& field, const QString& value, const QString& name = ptnFBFXBQItem) {
        return QString("{UNIT, 'command': 'set', 'table': '%1', 'id': 1, 'field': '%2', 'value': %3}")
            .arg(name, field, value);
    };
    // Rows of the project that a node's unit rewrites whenever it changes.
    const auto setOnProject = [](const QString& name, const ORBRecord& row, const QString& field) {
        return QString("{'command': 'set', 'table': '%1', 'id': %2, 'field': '%3', 'value': 'x'}")
            .arg(name)
            .arg(row.id())
            .arg(field);
    };
    // Builds the expected message from the row itself, including the node it names as its source,
    // so the check does not depend on the sample's ids.
    const auto derived = [](const ORBRecord& row, const QString& field) {
        return QString("the field %1 in row %2 of %3 cannot be set: the project derives the row from node %4")
            .arg(field)
            .arg(row.id())
            .arg(row.tableSchema().fullName())
            .arg(row.asInteger(pfnBidNodeID));
    };
    // The two kinds of summary row differ: a row derived from a node refuses a new description,
    // while a fee row accepts one and refuses just the node id that would turn it into a derived
    // row.
    const ORBRecord nodeSummary =
        businessTable(project(), ptnSummary).locate(pfnSummaryItemType, int(SummaryItemType::Node));
    const ORBRecord feeSummary =
        businessTable(project(), ptnSummary).locate(pfnSummaryItemType, int(SummaryItemType::Fee));
    const ORBRecord resourceDetail = businessTable(project(), ptnResource)[0].asTable(pfnResourceDetail)[0];
    const ORBRecord indexDetail = businessTable(project(), ptnIndexInfoDetail)[0];
    // Each pair is an entry and a part of the message it must cause. Some lean on entry 1, which
    // deletes bill 2: bill 1 cannot be replaced with it, nor can it or its norm be replaced. Keys
    // such as "Unit" must match in case, but a field name need not, as "bqdbid" is reported as
    // BQDBID. Limits on whole numbers and on true or false also hold for numbers given as text, as
    // '-0.5' and '-1' show. A table name of 100000 letters is cut short in the message.
    const std::pair<QString, QString> cases[]{
        {"7", "no object"},
        {"{UNIT, 'command': 'drop'}", "no command \"drop\""},
        {"{'unit': 99, 'command': 'delete', 'table': 'Summary', 'ids': [1]}", "it has no node 99; its units are nodes"},
        {"{'unit': 3, 'command': 'delete', 'table': 'Summary', 'ids': [1]}",
         "node 3 is a building, not a unit; its units are nodes 2, 4, 5, 6 and 8"},
        {"{'Unit': 3, 'command': 'delete', 'table': 'Summary', 'ids': [1]}", "\"Unit\" is unknown"},
        // The last would count alone, and the command would go to unit 99.
        {"{UNIT, 'command': 'delete', 'table': 'FBFX:BQItem', 'ids': [1], 'unit': 99}",
         "the key \"unit\" is given twice"},
        // A null character in the key leaves the rest of the message whole.
        {"{UNIT, 'command': 'delete', 'table': 'FBFX:BQItem', 'ids': [1], '\\u0000': 1, '\\u0000': 2}",
         "is given twice"},
        {"{UNIT, 'command': 'delete', 'table': 'Bills', 'ids': []}", "no table \"Bills\""},
        {"{UNIT, 'command': 'delete', 'table': '" + QString(100000, 'T') + "', 'ids': []}", "TTT…\"\n"},
        {"{UNIT, 'command': 'delete', 'table': 'FBFX:BQItem', 'ids': [1, 99]}", "no row 99"},
        {"{UNIT, 'command': 'delete', 'table': 'FBFX:BQItem', 'ids': [1.5]}", "whole number"},
        {"{'command': 'delete', 'table': 'BidNode', 'ids': [0]}", "cannot be deleted"},
        {"{UNIT, 'command': 'delete', 'table': 'Resource', 'ids': [1]}",
         "row 1 of Resource cannot be deleted: it is used by lines"},
        {"{'command': 'set', 'table': 'Resource', 'id': 1, 'field': 'MarketRate', 'value': 1}", "can be set"},
        {"{UNIT, 'command': 'replace', 'table': 'FBFX:BQItem', 'id': 1, 'with': 1}", "itself"},
        {"{UNIT, 'command': 'replace', 'table': 'FBFX:BQItem', 'id': 1, 'with': 2}", "is deleted"},
        {"{UNIT, 'command': 'replace', 'table': 'FBFX:BQItem', 'id': 2, 'with': 1}",
         "row 2 of FBFX:BQItem is deleted, and cannot be replaced"},
        {QString("{UNIT, 'command': 'replace', 'table': 'FBFX:NormItem', 'id': %1, 'with': %2}")
             .arg(deletedNorm.id())
             .arg(normsOf(table(ptnFBFXBQItem).findByID(1))[0].id()),
         QString("row %1 of FBFX:NormItem is deleted, and cannot be replaced").arg(deletedNorm.id())},
        {"{UNIT, 'command': 'set', 'table': 'FBFX:BQItem', 'id': 2, 'field': 'QuantityExpr', 'value': '10'}",
         "row 2 of FBFX:BQItem is deleted, and only its AuditingDeltaRemark can be set"},
        {"{UNIT, 'command': 'replace', 'table': 'OtherItem', 'id': 1, 'with': 2}", "not an item"},
        {set("Colour", "1"), "no field \"Colour\""},
        {set("_ss_Amount", "1"), "read-only"},
        {set("IsRealDel", "true"), "read-only"},
        {set("CostRatio", "1", ptn_SS_GrossRateTempletDict), "read-only"},
        {set("BQItemID", "9"), "the key"},
        {set("Amount", "1"), "calculated"},
        {set("GUID", "null"), "needs a value"},
        {set("BQItemTitleID", "99"), "no row"},
        {set("LockedBQRate", "'much'"), "much"},
        {set("QuantityExpr", "'2 * (3'"), "2 * (3"},
        {set("QuantityExpr", "'FBFXHJ'"), "circular"},
        {set("QuantityExpr", "'Description'"), "number"},
        {set("BQItemType", "1.5"), "the field BQItemType in row 1 of FBFX:BQItem holds whole numbers only"},
        {set("BQItemType", "'-0.5'"), "holds whole numbers only"},
        {set("EstiByMarketRate", "2.5", ptnOption),
         "the field EstiByMarketRate in row 1 of Option holds true or false only"},
        {set("EstiByMarketRate", "'-1'", ptnOption), "holds true or false only"},
        {set("QuantityExpr", "true"), "the field QuantityExpr in row 1 of FBFX:BQItem takes no true or false"},
        {"{UNIT, 'command': 'set', 'table': 'Resource', 'id': 1, 'field': 'MarketRate', 'value': true}",
         "the field MarketRate in row 1 of Resource takes no true or false"},
        // The audit writes its marks over a remark of marks alone, in a unit's rows and in the project's resources.
        {set("AuditingDeltaRemark", "'[减项]'"),
         "the field AuditingDeltaRemark in row 1 of FBFX:BQItem cannot hold the audit's marks alone"},
        {"{'command': 'set', 'table': 'Resource', 'id': 1, 'field': 'AuditingDeltaRemark', 'value': '[增项][调价]'}",
         "the field AuditingDeltaRemark in row 1 of Resource cannot hold the audit's marks alone"},
        // An upgrade would rebuild the unit on the template of another kind, without its submitted rows.
        {set("EstiType", "2", ptnOption),
         "the field EstiType in row 1 of Option cannot be set: it chooses the template"},
        {set("bqdbid", "2", ptnOption), "the field BQDBID in row 1 of Option cannot be set"},
        {"{'command': 'set', 'table': 'Option', 'id': 1, 'field': 'EstiType', 'value': 1}", "it chooses the template"},
        {setOnProject(ptnSummary, nodeSummary, pfnDescription), derived(nodeSummary, pfnDescription)},
        {setOnProject(ptnSummary, feeSummary, pfnBidNodeID),
         "BidNodeID in row 1 of Summary cannot be set: the project sets it on the row it derives from a node"},
        {setOnProject(ptnResource_ResourceDetail, resourceDetail, pfnAuditingDeltaRemark),
         derived(resourceDetail, pfnAuditingDeltaRemark)},
        {setOnProject(ptnIndexInfoDetail, indexDetail, pfnIndex), derived(indexDetail, pfnIndex)},
        {"{'command': 'set', 'table': 'AuditingIndexInfo', 'id': 1, 'field': 'Name', 'value': 'x'}",
         "the project derives the row from its units"}};
    for (const auto& [entry, cause] : cases) {
        SCOPED_TRACE(entry);
        // The bad entry comes second, after a valid one, so the message must count entries from 1,
        // and the missing output shows that the valid entry is not saved alone.
        const Outcome outcome = edit("{UNIT, 'command': 'delete', 'table': 'FBFX:BQItem', 'ids': [2]}, " + entry);
        EXPECT_EQ(outcome.exitCode, 1);
        // The entry's file names the failure, and nothing more leads it. The file was read unless a key in it is
        // given twice: a refused command is no failed read.
        const QString lead = cause.contains("given twice") ? "costaudit: Cannot read \"commands.json\": entry 2: "
                                                           : "costaudit: \"commands.json\", entry 2: ";
        EXPECT_TRUE(outcome.err.startsWith(lead) && outcome.err.contains(cause)) << outcome.err;
        EXPECT_FALSE(fileExists(path("edited.kav5")));
    }
    // The brackets added by edit() make this "[{]", which is no JSON at all. The message therefore
    // names the file and no entry.
    EXPECT_TRUE(edit("{").err.startsWith("costaudit: Cannot read \"commands.json\": "));
}

TEST_F(EditCommand, WhatTheProjectDoesNotDeriveKeepsItsSetThroughTheUnitsChanges)
{
    generate({.bills = 2});
    // A fee row is entered in the project itself, so no unit can give its description back if an
    // update overwrites it.
    const ORBRecord fee = businessTable(project(), ptnSummary).locate(pfnSummaryItemType, int(SummaryItemType::Fee));
    const Outcome outcome = edit(QString(R"(
        {'command': 'set', 'table': 'Summary', 'id': %1, 'field': 'Description', 'value': '勘察费'},
        {UNIT, 'command': 'set', 'table': 'AuditingIndexInfo', 'id': 1, 'field': 'Name', 'value': '造价'},
        {UNIT, 'command': 'set', 'table': 'FBFX:BQItem', 'id': 2, 'field': 'QuantityExpr', 'value': '12.5'})")
                                     .arg(fee.id()));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;

    open(path("edited.kav5"));
    EXPECT_EQ(businessTable(project(), ptnSummary).findByID(fee.id()).asString(pfnDescription), "勘察费");
    // The index was renamed in the unit, and the project has to take over the new name when it
    // derives its own table. An entry that sets the name in the project directly is refused.
    EXPECT_TRUE(businessTable(project(), ptnAuditingIndexInfo).locate(pfnName, "造价"));
}

TEST_F(EditCommand, NamesTheUnitWhoseCostIndexCannotBeRead)
{
    // As a file of another program may hold it: the cost stays unknown, and no node may take 0 for it.
    const auto editUnreadable = [&](const QString& entry, const QString& unit) {
        // Takes a unit's model out of the audit file, gives row 300 of its cost index a text where
        // a number belongs, and puts it back under the same entry name. The changed project goes
        // to forged.kav5, so audit.kav5 stays as it was.
        MIRZipFile archive(path("audit.kav5"));
        const QString file = m_folder.write("unit.ORB", archive.readEntry(entry));
        const ORBModel model = VELShareORBUtils::loadORBModel(file);
        businessTable(model, ptnCostIndex).findByID(300).setExpression(pfnValue, "'待定'");
        VELORBUtils::saveModelToFile(model, file);
        archive.addData(entry, readFile(file));
        archive.saveToFile(path("forged.kav5"));
        // Written here and not through edit(), which works on audit.kav5. The unit text is either
        // a complete key with its comma or empty, so both forms give valid JSON.
        m_folder.write("commands.json",
                       QString(R"([{%1"command": "delete", "table": "FBFX:BQItem", "ids": [1]}])").arg(unit).toUtf8());
        return costaudit({"edit", "forged.kav5", "commands.json", "-o", "edited.kav5"});
    };
    const auto expectRefusal = [](const Outcome& outcome, const QString& culprit) {
        EXPECT_EQ(outcome.exitCode, 1);
        // The message has to lead from the file in the project down to the table, row and field,
        // so that the bad value can be found.
        EXPECT_TRUE(outcome.err.contains(culprit + "table CostIndex, row 300, field Value: '待定' is not a number"))
            << outcome.err;
    };
    generate({.bills = 2});
    const QString node = unitNodes()[0].asString(pfnBidNodeID);
    // A unit's file carries its node id in its name, such as VEL2.ORB for node 2; the single unit
    // further down has VEL.ORB without a number.
    const QString unitFile = "ORBFiles/VEL" + node + ".ORB";
    expectRefusal(editUnreadable(unitFile, R"("unit": )" + node + ", "), "\"edited.kav5\": " + unitFile + ": ");
    readAndWrite(sample({.bills = 1, .singleUnit = true}));
    expectRefusal(editUnreadable("ORBFiles/VEL.ORB", ""), "\"edited.kav5\": ORBFiles/VEL.ORB: ");
    // Checked once for both runs, as neither the project nor the single unit may leave an output
    // behind.
    EXPECT_FALSE(fileExists(path("edited.kav5")));
}

} // namespace
