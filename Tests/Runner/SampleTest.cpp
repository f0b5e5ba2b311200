/*
 * Checks the generated sample project against itself: its GUIDs, the sums that the project keeps
 * of its units, its dependence on the seed, and the revised variant. WrittenProject writes a
 * sample, unpacks it and loads its models, so the tests look at what reached the disk. The helpers
 * above the tests walk the tables recursively and read a unit's total. The last test makes writing
 * fail and expects an empty folder.
 */
#include "Sample.h"

#include "Dump.h"
#include "Exceptions.h"
#include "TestSupport.h"
#include "UnpackedFile.h"
#include "VELORBUtils.h"

#include <QSet>

namespace {

/// Notes the rows of every audited table, nested ones too, and expects a GUID of its own in each.
void countRows(const ORBTable& table, QMap<QString, int>& counts, QSet<QString>& guids)
{
    // A table without a GUID field ends the descent, so tables nested in it are not looked at
    // either.
    if (!table.hasField(pfnGUID))
        return;
    // Adding 0 still creates the key, which is how an empty table comes to be reported. A nested
    // table is met once per parent row, and its counts add up under one full name.
    counts[table.fullName()] += table.recordCount();
    for (const ORBRecord& row : table) {
        const QString guid = row.asString(pfnGUID);
        EXPECT_FALSE(guid.isEmpty() || guids.contains(guid)) << table.fullName();
        guids.insert(guid);
        for (const ORBFieldSchema& field : table.tableSchema()) {
            if (field.kind == FieldKind::NestedTable)
                countRows(row.asTable(field.name), counts, guids);
        }
    }
}

// Returns the names whose count stayed 0. The caller owns `guids`, so passing the same set for
// several models demands GUIDs that are distinct across all of them.
QStringList auditedTablesWithoutRows(const ORBModel& model, QSet<QString>& guids)
{
    QMap<QString, int> counts;
    for (const ORBTable& table : model[0].tables())
        countRows(table, counts, guids);
    return counts.keys(0);
}

struct WrittenProject
{
    explicit WrittenProject(const SampleOptions& options)
    {
        writeSample(folder.path("sample.vel5"), options);
        const auto files = unpackFile(folder.path("sample.vel5"), {});
        // A cast to a reference throws std::bad_cast if the unpacked file is not a bid project, so
        // the lines below need no null check.
        const auto& project = dynamic_cast<IVELBidDataProvider&>(*files);
        bid = project.getReadOnlyBidModel();
        funcData = VELShareORBUtils::loadORBModel(project.getFuncDataFile());
        // The paths are read while `files` is still in scope, as it ends with this constructor.
        for (const IVELJobFileInfo* entry : project.getNodeFileInfos())
            units[entry->getNodeID()] = VELShareORBUtils::loadORBModel(entry->getFilePath());
        // Keyed by name, because a revised project has other node IDs. Two nodes of one name would
        // collapse into one entry.
        for (const ORBRecord& node : businessTable(bid, ptnBidNode))
            nodes[node.asString(pfnNodeName)] = node;
    }

    TempFolder folder;
    ORBModel bid;
    ORBModel funcData;
    std::map<int, ORBModel> units;
    QMap<QString, ORBRecord> nodes;
};

double totalOf(const ORBModel& unit)
{
    return businessTable(unit, ptnCostIndex).findByID(int(CostPart::Total)).asFloat(pfnValue);
}

} // namespace

TEST(Sample, EveryAuditedTableHasRowsWithGuidsOfTheirOwn)
{
    const WrittenProject project({.bills = 4});
    QSet<QString> guids;
    EXPECT_EQ(auditedTablesWithoutRows(project.bid, guids), QStringList());
    ASSERT_EQ(project.units.size(), 5U);
    for (const auto& [nodeID, unit] : project.units)
        EXPECT_EQ(auditedTablesWithoutRows(unit, guids), QStringList()) << nodeID;
    // Shares the set with the project above, so a unit made on its own may not repeat a GUID from
    // there.
    EXPECT_EQ(auditedTablesWithoutRows(makeSampleUnit(Template::SettlementUnitInside), guids), QStringList());
}

TEST(Sample, NodesAndResourceSummaryAreInStepWithTheUnits)
{
    // The hook changes a rate in each unit. The amounts compared below match only if the project
    // was summed up after the hook had run.
    const WrittenProject project({.bills = 4, .adjustUnit = [](const ORBModel& unit, const ORBRecord&) {
                                      businessTable(unit, ptnOtherItem)[0].setAsFloat(pfnRate, 99);
                                  }});
    double total = 0;
    double resources = 0;
    for (const auto& [nodeID, unit] : project.units) {
        EXPECT_EQ(businessTable(unit, ptnOtherItem)[0].asFloat(pfnRate), 99);
        EXPECT_NEAR(businessTable(project.bid, ptnBidNode).findByID(nodeID).asFloat(pfnAmount), totalOf(unit), 0.001);
        total += totalOf(unit);
        for (const ORBRecord& resource : businessTable(unit, ptnResource))
            resources += resource.asFloat(pfnAmount);
    }
    const ORBRecord root = businessTable(project.bid, ptnBidNode).findByID(rootNodeID);
    // Keeps the comparison of the sums from passing as 0 against 0.
    EXPECT_GT(resources, 0);
    EXPECT_NEAR(root.asFloat(pfnAmount), total, 0.001);
    EXPECT_NEAR(root.evalExpr("Resource.Amount.SUM").asFloat(), resources, 0.001);
    // Also fails if two nodes share a name, since `nodes` would then be smaller than the table.
    EXPECT_EQ(businessTable(project.funcData, ptnBidNode).recordCount(), project.nodes.size());
}

TEST(Sample, FollowsFromItsSeedAlone)
{
    const TempFolder folder;
    // Both calls write to the same path, so the seed is all that differs between two dumps.
    const auto dumpOf = [&](quint32 seed) {
        writeSample(folder.path("a.vel5"), {.bills = 2, .seed = seed});
        return dumpFile(folder.path("a.vel5"));
    };
    EXPECT_TRUE(dumpOf(7) == dumpOf(7));
    EXPECT_FALSE(dumpOf(7) == dumpOf(8));
}

TEST(Sample, RevisedIsTheSameProjectWithChangesAndOtherNodeIds)
{
    const WrittenProject before({.bills = 6});
    const WrittenProject after({.bills = 6, .revised = true});
    EXPECT_EQ(after.nodes.size(), before.nodes.size());
    EXPECT_TRUE(before.nodes.contains("1号楼地下室工程") && !after.nodes.contains("1号楼地下室工程"));
    EXPECT_TRUE(!before.nodes.contains("2号楼土建工程") && after.nodes.contains("2号楼土建工程"));
    for (const ORBRecord& node : after.nodes) {
        // A name that the old project lacks yields a record that tests false, which skips added
        // nodes. The root is left out of the check because its ID is fixed.
        if (const ORBRecord old = before.nodes.value(node.asString(pfnNodeName)); old && old.id() != rootNodeID) {
            EXPECT_NE(node.id(), old.id());
        }
    }

    // Goes from the node's name to its ID to the unit, as the IDs of the two projects differ.
    const auto billsOf = [](const WrittenProject& project) {
        return businessTable(project.units.at(project.nodes["1号楼土建工程"].id()), ptnFBFXBQItem);
    };
    QStringList fates;
    for (const ORBRecord& old : billsOf(before)) {
        // Bills are matched by code; one that is not found counts as dropped.
        const ORBRecord bill = billsOf(after).locate(pfnCode, old.value(pfnCode));
        fates << (!bill ? "dropped" : bill.asFloat(pfnQuantity) < old.asFloat(pfnQuantity) ? "cut" : "kept");
    }
    EXPECT_EQ(fates, QStringList({"cut", "kept", "dropped", "cut", "kept", "kept"}));
    // Five of the six old bills are still found by code, so with distinct codes the sixth row is a
    // new bill.
    EXPECT_EQ(billsOf(after).recordCount(), 6);
}

TEST(Sample, AFailureWritesNothing)
{
    const TempFolder folder;
    EXPECT_THROW_WITH(writeSample(folder.path("a.kav5")), MIRException, ".vel5");
    // Thrown from the hook, in the middle of generating. The exception has to reach the caller
    // with its own type, and no partial file may remain.
    const auto fail = [](const ORBModel&, const ORBRecord&) { throw VELException("no"); };
    EXPECT_THROW(writeSample(folder.path("a.vel5"), {.units = 9, .bills = 1, .adjustUnit = fail}), VELException);
    EXPECT_EQ(folder.files(), QStringList());
}
