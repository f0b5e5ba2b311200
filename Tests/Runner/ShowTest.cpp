/*
 * Pins the text that showFile prints for an audited single unit and for a priced project. The
 * first test builds a unit whose bills each bring out one display rule and compares the whole
 * table. The second reads the node tree of a locked project, then single units by node ID, and
 * checks the errors for nodes that are not units.
 */
#include "Show.h"

#include "DataFolder.h"
#include "NewProject.h"
#include "Sample.h"
#include "TestSupport.h"
#include "UnitComposer.h"
#include "VELProjectWriter.h"

#include <gmock/gmock.h>

using testing::ContainsRegex;

TEST(Show, AnAuditedUnitHasAlignedColumnsAndNoFalseDifference)
{
    const UnitComposer unit(loadAuditTemplate(Template::BillUnit));
    const ORBRecord title = unit.addTitle("土方");
    // Locks the rate at 10, so that the audited amount is ten times the quantity: 10 gives 100.00
    // and 0.5 gives 5.00. An empty `submitted` leaves the field null, which shows as a blank and
    // not as 0.00.
    const auto addBill = [&](const QString& name, const QString& quantity, const QVariant& submitted) {
        ORBRecord bill = unit.addBill(title, "01", name, quantity);
        bill.setAsBoolean(pfnBQRateLocked, true);
        bill.setAsFloat(pfnLockedBQRate, 10);
        bill.setValue(pfn_SS_Amount, submitted);
        return bill;
    };
    // The bills under this title come to 100 + 70 + 0 + 5 = 175, so the difference of -0.004 has
    // to show as 0.00, without a minus sign.
    title.setAsFloat(pfn_SS_Amount, 175.004);
    addBill("挖土（深）", "10", 120.5).setAsString(pfnAuditingDeltaRemark, "按图复核\n工程量");
    // The name holds an escape character, a line break and a right-to-left override, none of which
    // may reach the terminal or break the row.
    addBill("new\x1b[2J\n\u202e", "7", {});
    addBill("回填", "0", 54.5).setAsBoolean(pfnIsRealDel, true);
    // No title has the ID 99. The bill is listed last and without indent, and it is missing from
    // the title's 175.00 but counted in the 180.00 of work.
    addBill("无标题", "0.5", 0).setAsInteger(pfnBQItemTitleID, 99);
    addBill("同", "0.5", 5.001);
    const TempFolder folder;
    VELJobProjectWriter().write(folder.path("a.kav5"), createSingleUnit(unit.model(), {}).get(), {}, {});

    // Each row names its table, for a command file; the parts of the total follow the rows.
    EXPECT_EQ(showFile(folder.path("a.kav5")),
              "Table             ID  Code  Name               Submitted  Audited  Difference                  Remark\n"
              "FBFX:BQItemTitle   1        土方                  175.00   175.00        0.00\n"
              "FBFX:BQItem        1  01      挖土（深）          120.50   100.00      -20.50                  按图复核 "
              "工程量\n"
              "FBFX:BQItem        2  01      new [2J                       70.00\n"
              "FBFX:BQItem        3  01      回填                 54.50     0.00      -54.50  submitted only\n"
              "FBFX:BQItem        5  01      同                    5.00     5.00        0.00\n"
              "FBFX:BQItem        4  01    无标题                  0.00     5.00        5.00\n"
              "                            Work listed above              180.00\n"
              "                            Measures                         0.00\n"
              "                            Other items                      0.00\n"
              "                            Fees                             3.60\n"
              "                            Taxes                           16.52\n"
              "                            Total                          200.12\n");
    EXPECT_THROW_WITH(showFile(folder.path("a.kav5"), 1), MIRException, "single unit");
}

TEST(Show, APricedProjectHasItsTreeAndItsUnitsWithAmountsAlone)
{
    const TempFolder folder;
    const QString file = folder.path("a.vel5");
    int normUnit = 0;
    // Overwritten on each call, so the ID of the last unit remains. The total check below relies
    // on that unit also being the last line of the tree.
    const auto noteLast = [&](const ORBModel&, const ORBRecord& node) { normUnit = node.id(); };
    writeSample(file, {.bills = 2, .adjustUnit = noteLast}, "secret");

    const QStringList tree = showFile(file, {}, "secret").split('\n', Qt::SkipEmptyParts);
    // A header and eight nodes; the lines below index into the list, hence the assertion.
    ASSERT_EQ(tree.size(), 9);
    EXPECT_EQ(tree.first().simplified(), "Table ID Name Amount");
    EXPECT_TRUE(tree.last().contains("      2号楼附属工程"));
    const QString norms = showFile(file, normUnit, "secret");
    // The middle part cannot cross a line break, so the second text must stand on the line right
    // after the first.
    EXPECT_THAT(norms.toStdString(), ContainsRegex("基层处理 +[0-9.]+\n[^\n]*超高增加"));
    // The last word of the tree's last line is that node's amount, which has to equal the unit's
    // own total.
    EXPECT_TRUE(norms.simplified().endsWith("Total " + tree.last().section(' ', -1))) << norms;

    // The project's and the buildings' own costs have files of their own, and show as units do.
    for (const int ownCosts : {2, 4})
        EXPECT_TRUE(showFile(file, ownCosts, "secret").simplified().contains(" Total ")) << ownCosts;
    EXPECT_THROW_WITH(showFile(file, rootNodeID, "secret"), MIRException,
                      "a.vel5\": node 0 is the project, not a unit; its units are nodes 2, 4, 5, 6 and 8");
    EXPECT_THROW_WITH(showFile(file, 3, "secret"), MIRException,
                      "a.vel5\": node 3 is a building, not a unit; its units are nodes 2, 4, 5, 6 and 8");
    EXPECT_THROW_WITH(showFile(file), MIRException, "password");
}
