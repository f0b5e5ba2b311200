/*
 * Contrasts two sample projects and puts the saved result through later work: editing, conversion
 * to an older form followed by reading again, and deletion from the command line. The helpers
 * reduce a saved project to lines, row sets or sums, so that a later file can be held against the
 * earlier one. In both tests the samples must be written before the contrast runs, and the
 * contrast must succeed before its output is opened.
 */
#include "ContrastRoad.h"
#include "Editing.h"
#include "Outdated.h"
#include "SubmittedSide.h"

namespace {

// Gives one line per node and field. The lines follow the table's order and carry the node's
// current name, so a renamed, moved, added or lost node also makes two projects differ.
QStringList submittedSideOfNodes(const SavedProject& project)
{
    QStringList lines;
    for (const ORBRecord& node : project.nodes()) {
        for (const QString& field : {pfn_SS_BidNodeID, pfn_SS_NodeName, pfn_SS_Amount, pfn_SS_CostList})
            lines << node.asString(pfnNodeName) + ' ' + field + '=' + node.asString(field);
    }
    return lines;
}

/// The side without the contract figures of the twins.
SubmittedSide withoutContractFigures(SubmittedSide side)
{
    // Works on the by-value copy. A row whose values are all removed keeps its entry, so its
    // presence is still compared.
    for (auto& [row, values] : side)
        values.erase(std::remove_if(values.begin(), values.end(),
                                    [](const QString& value) { return value.startsWith(c_sHTPrefix); }),
                     values.end());
    return side;
}

enum class Later { Edited, Upgraded };

/// An upgrade may pair further rows, and fill contract figures that the contrast left empty, but what was kept of the
/// submitted side must all be there.
void expectSubmittedSideKept(const SavedProject& later, const SavedProject& earlier, Later how)
{
    const auto sideOf = [how](const ORBModel& unit) {
        // Whole entries are compared, values included, so a contract figure filled in by an
        // upgrade would make a kept row look lost. An edit gets no such allowance.
        return how == Later::Upgraded ? withoutContractFigures(submittedSideOf(unit)) : submittedSideOf(unit);
    };
    EXPECT_EQ(submittedSideOfNodes(later), submittedSideOfNodes(earlier));
    // Units are taken from the earlier project and opened in the later one by the same node ID, so
    // a unit found only in the later project is not looked at.
    for (const IVELJobFileInfo* entry : earlier.files().getNodeFileInfos()) {
        const ORBRecord node = earlier.nodes().findByID(entry->getNodeID());
        const SubmittedSide was = sideOf(earlier.unit(node));
        const ORBModel unit = later.unit(node);
        // Needs both sides sorted in the same order. Extra entries in the later side pass, but a
        // missing or altered one fails.
        EXPECT_TRUE(std::ranges::includes(sideOf(unit), was)) << node.asString(pfnNodeName);
        // Ties the later unit's rows to the amount the earlier node recorded, so the two cannot
        // drift apart unnoticed.
        EXPECT_EQ(totalCost(unit, pfn_SS_Value), node.asFloat(pfn_SS_Amount)) << node.asString(pfnNodeName);
    }
}

/// The project's resource summary holds every unit whole: each node's details add up to what its unit's resources are
/// worth, on either side.
void expectResourcesOfEveryUnit(const SavedProject& project)
{
    const ORBTable summary = businessTable(project.bid(), ptnResource);
    for (const ORBRecord& resource : summary) {
        // A submitted quantity means the resource has a submitted counterpart, so it must name
        // that one and not be remarked as an added item.
        if (!resource.isNull(pfn_SS_Quantity)) {
            EXPECT_FALSE(resource.isNull(pfn_SS_ResID)) << resource.asString(pfnCode);
            EXPECT_NE(resource.asString(pfnAuditingDeltaRemark), "[增项]") << resource.asString(pfnCode);
        }
    }
    for (const IVELJobFileInfo* entry : project.files().getNodeFileInfos()) {
        const ORBRecord node = project.nodes().findByID(entry->getNodeID());
        const ORBTable resources = businessTable(project.unit(node), ptnResource);
        for (const QString& field : {pfnAmount, pfn_SS_Amount}) {
            double details = 0;
            for (const ORBRecord& resource : summary) {
                // A resource may be shared between units. With details of 30 for this node and 20
                // for another, only the 30 counts here.
                for (const ORBRecord& detail :
                     rowsLinkedTo(resource.asTable(pfnResourceDetail), pfnBidNodeID, node.id()))
                    details += detail.asFloat(field);
            }
            double worth = 0;
            for (const ORBRecord& resource : resources)
                worth += resource.asFloat(field);
            // The two sums add floating-point numbers in different groupings, so they are compared
            // with a tolerance.
            EXPECT_NEAR(details, worth, 0.01) << node.asString(pfnNodeName) << ' ' << field;
        }
    }
}

ORBRecordList rowsDescribedAs(const ORBTable& table, const ORBRecord& like)
{
    ORBRecordList rows;
    for (const ORBRecord& row : table) {
        // Collects every match instead of stopping at the first, so that the caller can notice
        // duplicates.
        if (row.asString(pfnDescription) == like.asString(pfnDescription))
            rows.add(row);
    }
    return rows;
}

class ContrastLife : public ContrastRoad
{};

TEST_F(ContrastLife, IsReopenedEditedAndUpgradedWithItsSubmittedSideIntact)
{
    writeSamples(
        {}, {.adjustProject = [](const ORBModel& bid, const ORBModel&) {
            // Only the audited sample is renamed, so the two inputs disagree on this node's name.
            businessTable(bid, ptnBidNode).locate(pfnNodeName, "项目级费用").setAsString(pfnNodeName, "renamed");
        }});
    ASSERT_TRUE(contrast());
    const SavedProject contrasted(m_output);
    expectResourcesOfEveryUnit(contrasted);
    const QString editedFile = path("edited.kav5");
    {
        // Editing starts from a file that was read and written once more, so the later checks
        // cover that round trip too. The block ends the session and its host before the edited
        // file is opened.
        const HostSession host(m_setup, readAndWrite(m_output, "reopened.kav5"));
        EditSession session(host);
        for (const IVELJobFileInfo* entry : contrasted.files().getNodeFileInfos()) {
            IVELJobService& service = session.unit(entry->getNodeID());
            const ORBModel unit = service.getProjModel();
            for (const QString& name : {ptnFBFXBQItem, ptnCSXMMeasureItem, ptnDayWorkItem}) {
                if (const ORBTable table = findBusinessTable(unit, name); table && table.recordCount() > 0)
                    service.execute("delete", [&] { table[0].Delete(); });
            }
            // The table is fetched anew after the deletion above. Two rows are required because
            // the second replaces the first, and a second row marked as deleted is not used.
            if (const ORBTable bills = findBusinessTable(unit, ptnFBFXBQItem);
                bills && bills.recordCount() > 1 && !bills[1].asBoolean(pfnIsRealDel))
                VELEditCommands::replaceRow(service, bills[0], bills[1]);
        }
        session.save(editedFile);
    }
    const SavedProject edited(editedFile);
    expectSubmittedSideKept(edited, contrasted, Later::Edited);
    expectResourcesOfEveryUnit(edited);
    // Proves that the edits took effect; otherwise the checks for an unchanged submitted side
    // would pass on an untouched file.
    EXPECT_LT(edited.node("1号楼土建工程").asFloat(pfnAmount), contrasted.node("1号楼土建工程").asFloat(pfnAmount));
    // The audited sample lacks this unit, so its audited amount has to stay zero through the
    // edits.
    EXPECT_EQ(edited.node("1号楼地下室工程(送审)").asFloat(pfnAmount), 0);

    writeOutdated(editedFile, path("outdated.kav5"), [](const ORBModel& model, int) {
        makeOlder(model, Older::NoNodeAmount | Older::FloatCodes | Older::TenIndexes);
    });
    const SavedProject upgraded(readAndWrite(path("outdated.kav5"), "upgraded.kav5"));
    // Measured against the contrast itself, not the edited file, so a loss in either step shows.
    expectSubmittedSideKept(upgraded, contrasted, Later::Upgraded);
    expectResourcesOfEveryUnit(upgraded);
    expectSubmittedCopy(m_submitted, path("upgraded.kav5"));
    EXPECT_EQ(optionOf(upgraded.bid()).asEnum<AuditingProjType>(pfnAuditingProjType), AuditingProjType::Contrast);
    for (const ORBRecord& node : edited.nodes()) {
        EXPECT_EQ(upgraded.nodes().findByID(node.id()).value(pfnAmount), node.value(pfnAmount));
        EXPECT_EQ(upgraded.files().getNodeIdentValue(node.id(), c_sINKAVHash),
                  edited.files().getNodeIdentValue(node.id(), c_sINKAVHash));
    }
}

TEST_F(ContrastLife, ADeletedRowOfTheProjectSummaryStaysWithItsSubmittedValues)
{
    writeSamples();
    ASSERT_TRUE(contrast());
    const ORBTable before = businessTable(SavedProject(m_output).bid(), ptnSummary);
    QStringList ids;
    for (const ORBRecord& row : before)
        ids << row.asString(pfnSummaryID);
    // Both kinds of row must be present, or one of the two ways of pairing below would go
    // untested.
    ASSERT_GE(rowsLinkedTo(before, pfnSummaryItemType, static_cast<int>(SummaryItemType::Node)).count(), 3);
    ASSERT_LT(rowsLinkedTo(before, pfnSummaryItemType, static_cast<int>(SummaryItemType::Node)).count(), ids.count());
    // All in one edit, so that each deletion meets the others.
    m_folder.write(
        "commands.json",
        QStringLiteral(R"([{"command": "delete", "table": "Summary", "ids": [%1]}])").arg(ids.join(',')).toUtf8());
    const Outcome outcome = costaudit({"edit", m_output, "commands.json", "-o", "edited.kav5"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;

    const SavedProject edited(path("edited.kav5"));
    const ORBTable after = businessTable(edited.bid(), ptnSummary);
    // Deletion marks these rows instead of removing them, so the count holds even though every row
    // was deleted.
    EXPECT_EQ(after.recordCount(), before.recordCount());
    for (const ORBRecord& was : before) {
        const ORBRecord node = was.masterRecord(pfnBidNodeID);
        SCOPED_TRACE(was.asString(pfnDescription));
        // A node's row pairs through its node, and any other row by its description.
        EXPECT_EQ(was.value(pfn_SS_Description), node ? node.value(pfn_SS_NodeName) : was.value(pfnDescription));
        const ORBRecordList rows = node ? rowsLinkedTo(after, pfnBidNodeID, node.id()) : rowsDescribedAs(after, was);
        // Stops the test here on a missing or doubled row, since the first one is read next.
        ASSERT_EQ(rows.count(), 1);
        EXPECT_TRUE(rows[0].asBoolean(pfnIsRealDel));
        for (const ORBFieldSchema& field : before.tableSchema()) {
            // Fields are picked from the schema by prefix, so a submitted field added to this
            // table later is checked without changing the test.
            if (field.name.startsWith(c_sSSPrefix)) {
                EXPECT_EQ(rows[0].value(field.name), was.value(field.name)) << field.name;
            }
        }
    }
}

} // namespace
