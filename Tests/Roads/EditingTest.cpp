/*
 * Edits generated audits through the service commands and checks that the submitted side survives
 * while the audited figures follow. A typical test takes a snapshot with submittedSideOf, edits,
 * and passes the snapshot to isWhole. A deleted row with submitted values comes back marked
 * IsRealDel when the outermost command ends, so the old handle is detached and the row is looked
 * up again by position or id. Figures needed for comparison are copied before the edit. Tests that
 * compare the project's resource summary after a unit edit save the session first.
 */
#include "Editing.h"

#include "Exceptions.h"
#include "IKAVYSBatchReplaceService.h"
#include "KAVAuditingDBUtils.h"
#include "KAVCacheEvents.h"
#include "KAVConvStorage.h"
#include "KAVDeleteHandleUtils.h"
#include "ORBJson.h"
#include "VELJobService.h"
#include "VELTempModel.h"

#include <QScopeGuard>

using namespace VELEditCommands;

namespace {

double total(const ORBTable& table, const QString& field)
{
    double sum = 0;
    for (const ORBRecord& row : table)
        sum += row.asFloat(field);
    return sum;
}

/// In their order, of the rows that have one.
QStringList submittedCodesOf(const ORBRecordList& rows)
{
    QStringList codes;
    for (const ORBRecord& row : rows) {
        if (!row.isNull(pfn_SS_Code))
            codes << row.asString(pfn_SS_Code);
    }
    return codes;
}

// Deleted rows stay in their table marked IsRealDel, so they are left out by default and returned
// alone when deleted is true. An index into the result therefore counts the chosen rows, not table
// positions.
QStringList valuesOf(const ORBRecordList& rows, const QString& field, bool deleted = false)
{
    QStringList values;
    for (const ORBRecord& row : rows) {
        if (row.asBoolean(pfnIsRealDel) == deleted)
            values << row.asString(field);
    }
    return values;
}

// Deletes a submitted bill and a newly added one in a single command, then checks the result in
// the reopened file. The submitted bill must return with its id, its submitted amount and an
// audited amount of zero; the added one must be gone.
TEST_F(Editing, ADeletedBillComesBackInItsPlaceAndTheProjectFollows)
{
    generate();
    const SubmittedSide submitted = submittedSideOf(unit());
    const ORBRecord bill = table(ptnFBFXBQItem)[1];
    // These figures are copied before the edit, because the checks below compare them with the
    // recalculated ones.
    const double billAmount = bill.asFloat(pfnAmount);
    const int norms = rowsLinkedTo(table(ptnFBFXNormItem), pfnBQItemID, bill.id()).count();
    const double work = businessTable(unit(), ptnMacro)[0].asFloat("FBFXHJ");
    const double nodeAmount = unitNodes()[0].asFloat(pfnAmount);
    const ORBTable resources = businessTable(project(), ptnResource);
    const double resourcesWorth = total(resources, pfnAmount);
    const double unitResourcesWorth = total(table(ptnResource), pfnAmount);
    const QStringList submittedResources = valuesOf(resources.createRecordList(), pfn_SS_Amount);

    ORBRecord added;
    service().execute("add",
                      [&] { added = UnitComposer(unit()).addBill(table(ptnFBFXBQItemTitle)[0], "B", "补", "1"); });
    deleteRows(service(), {bill, added});
    m_session->save(path("edited.kav5"));
    open(path("edited.kav5"));

    // 4 bills + 1 added - 2 deleted + 1 brought back = 4.
    ASSERT_EQ(table(ptnFBFXBQItem).recordCount(), 4);
    const ORBRecord back = table(ptnFBFXBQItem)[1];
    EXPECT_EQ(back.id(), bill.id());
    EXPECT_TRUE(back.asBoolean(pfnIsRealDel));
    EXPECT_EQ(back.asFloat(pfnAmount), 0);
    EXPECT_EQ(back.asFloat(pfn_SS_Amount), billAmount);
    EXPECT_TRUE(isWhole(unit(), submitted));
    EXPECT_NEAR(businessTable(unit(), ptnMacro)[0].asFloat("FBFXHJ"), work - billAmount, 0.005);

    const ORBRecord node = unitNodes()[0];
    EXPECT_EQ(node.asFloat(pfnAmount), businessTable(unit(), ptnMacro)[0].asFloat("SDGCZJDX"));
    // The node must fall by more than the bill's own amount, so amounts that depend on the bill
    // have to fall with it.
    EXPECT_LT(node.asFloat(pfnAmount), nodeAmount - billAmount);
    EXPECT_EQ(node.asFloat(pfn_SS_Amount), nodeAmount);
    EXPECT_EQ(node.asInteger(pfnBQItemCount_Del), 1);
    // A bill that is added and deleted again counts neither as added nor as deleted.
    EXPECT_EQ(node.asInteger(pfnBQItemCount_Add), 0);
    EXPECT_EQ(node.asInteger(pfnNormItemCount_Del), norms);

    const ORBTable summary = businessTable(project(), ptnResource);
    // The project has to lose what the unit's resources lost. If the unit's worth fell from 1000
    // to 900, saved is 100 and the summary must be 100 lower, give or take 0.05 for rounding.
    const double saved = unitResourcesWorth - total(table(ptnResource), pfnAmount);
    EXPECT_GT(saved, 0);
    EXPECT_NEAR(total(summary, pfnAmount), resourcesWorth - saved, 0.05);
    // Compared as a list, so the submitted amounts must also keep their row order.
    EXPECT_EQ(valuesOf(summary.createRecordList(), pfn_SS_Amount), submittedResources);
    EXPECT_TRUE(summary.locate(pfnAuditingDeltaRemark, "[调量]"));
}

// Tries one row of each table that has rows, in two units and in the project. A deletable row must
// come back whole, and a row of another table must be refused, so a newly deletable table is
// covered without a change here.
TEST_F(Editing, EveryDeletableTableBringsItsRowsBackAndNoOtherOffersDeletion)
{
    // Lines use every resource of a sample but this one.
    generate({.bills = 4, .adjustUnit = [](const ORBModel& priced, const ORBRecord&) {
                  appendRow(businessTable(priced, ptnResource), {{pfnCode, "unused"}, {pfnMarketRate, 12.5}});
              }});
    QSet<QString> tried;
    // The third unit is included because it is priced by norms and so fills tables that the first
    // may leave empty. For the project the cast below gives null, which is how the loop tells the
    // two kinds of service apart.
    for (IVELService* owner : std::array<IVELService*, 3>{&service(0), &service(2), m_session->project()}) {
        auto* job = dynamic_cast<IVELJobService*>(owner);
        const ORBModel model = job ? job->getProjModel() : project();
        const SubmittedSide submitted = submittedSideOf(model);
        for (const ORBTable& rows : allTablesOf(model)) {
            SCOPED_TRACE(rows.fullName());
            if (rows.recordCount() == 0)
                continue;
            // Row 0 of a unit's resources may be used by lines and would be refused, so the unused
            // row appended above is taken instead.
            const ORBRecord row = job && rows.isSelfName(ptnResource) ? rows.locate(pfnCode, "unused") : rows[0];
            const int position = row.recNo();
            // Resource is deletable in a unit but not in the project, although both tables have
            // the same name.
            if (!deletableTables().contains(rows.fullName()) || (!job && rows.isSelfName(ptnResource))) {
                // The tables that the cache covers have to agree with those that offer deletion: a
                // row that is refused here must not also be one the cache would keep.
                EXPECT_FALSE(KAVDeleteHandleUtils::getNeedCacheTables(nullptr).contains(rows.fullName()) &&
                             KAVDeleteHandleUtils::needCacheDataCenter(row, nullptr));
                EXPECT_THROW_WITH(deleteRows(*owner, {row}), VELException, "cannot be deleted");
                continue;
            }
            deleteRows(*owner, {row});
            EXPECT_TRUE(row.isDetached());
            // The old handle is detached, so the returned row is read from the same position,
            // where it must have the same id.
            EXPECT_EQ(rows[position].id(), row.id());
            EXPECT_TRUE(rows[position].asBoolean(pfnIsRealDel));
            // Stops at the first failure, because the following deletions work on the same model
            // and would fail for the same reason.
            ASSERT_TRUE(isWhole(model, submitted));
            tried.insert(rows.fullName());
        }

        // Whatever a deletable row owns is deletable too, or has nothing submitted. A mix is refused on its own.
        for (const ORBTable& rows : allTablesOf(model)) {
            for (const ORBFieldSchema& link : rows.tableSchema()) {
                if (link.owning && deletableTables().contains(link.masterTableName) && rows.hasField(pfnIsRealDel)) {
                    EXPECT_TRUE(deletableTables().contains(rows.fullName()) || rows.isSelfName(ptnMixResLMMDetail))
                        << rows.fullName();
                }
            }
        }
    }
    // Both units and the project add to one set of names, and a name gets in only if it is
    // deletable. Equal sizes therefore mean that no deletable table went untried.
    EXPECT_EQ(tried.size(), deletableTables().size());
    const ORBRecord mix = table(ptnMixResLMMDetail)[0].masterRecord(pfnMasterResID);
    EXPECT_THROW_WITH(deleteRows(service(), {mix}), VELException, "cannot be deleted");
}

// The description is cleared before the audit is generated, so the row is submitted without one.
// The deletion has to be refused with the model unchanged, since the row's submitted figures could
// not be brought back.
TEST_F(Editing, ARowWithSubmittedFiguresThatNoKeepRuleSavesIsNotDeleted)
{
    generate({.bills = 1, .adjustUnit = [](const ORBModel& priced, const ORBRecord&) {
                  businessTable(priced, ptnOtherItem)[0].setIsNull(pfnDescription);
              }});
    const SubmittedSide submitted = submittedSideOf(unit());
    EXPECT_THROW_WITH(deleteRows(service(), {table(ptnOtherItem)[0]}), VELException, "would be lost");
    EXPECT_TRUE(isWhole(unit(), submitted));
}

// Covers a resource with a market rate and one without. Their audited codes are empty when they
// are deleted, so the code that returns can come only from _SS_Code.
TEST_F(Editing, AResourceWhoseCodeWasClearedComesBackByItsSubmittedCode)
{
    generate({.bills = 1, .adjustUnit = [](const ORBModel& priced, const ORBRecord&) {
                  appendRow(businessTable(priced, ptnResource), {{pfnCode, "priced"}, {pfnMarketRate, 12.5}});
                  appendRow(businessTable(priced, ptnResource), {{pfnCode, "unpriced"}});
              }});
    const SubmittedSide submitted = submittedSideOf(unit());
    ORBRecordList unused;
    std::vector<std::pair<int, int>> places;
    for (const char* code : {"priced", "unpriced"}) {
        const ORBRecord resource = table(ptnResource).locate(pfnCode, code);
        setValue(service(), resource, pfnCode, {});
        unused.add(resource);
        // Id and position are noted before the deletion detaches the records.
        places.emplace_back(resource.id(), resource.recNo());
    }
    deleteRows(service(), unused);

    EXPECT_TRUE(isWhole(unit(), submitted));
    for (const auto& [id, position] : places) {
        const ORBRecord back = table(ptnResource)[position];
        EXPECT_EQ(back.id(), id);
        EXPECT_TRUE(back.asBoolean(pfnIsRealDel));
        EXPECT_EQ(back.asString(pfnCode), back.asString(pfn_SS_Code));
    }
}

// The titles are appended before the audit is generated and so have submitted values, but no row
// stands below them that could bring them back along with itself.
TEST_F(Editing, ASubmittedTitleWithNothingBelowItComesBack)
{
    const std::vector<std::pair<QString, QVariantMap>> titles{
        {ptnFBFXBQItemTitle, {{pfnCode, "A.9"}, {pfnDescription, "空分部"}}},
        {ptnCSXMMeasureItemTitle, {{pfnDescription, "空措施"}}},
        {ptnOtherItemTitle, {{pfnDescription, "空其他项目"}}},
    };
    generate({.bills = 1, .adjustUnit = [&](const ORBModel& priced, const ORBRecord&) {
                  for (const auto& [name, values] : titles) {
                      // A unit without one of the tables is passed over here; the assertion below
                      // still requires the title in the unit under test.
                      if (const ORBTable table = findBusinessTable(priced, name))
                          appendRow(table, values);
                  }
              }});
    const SubmittedSide submitted = submittedSideOf(unit());
    for (const auto& [name, values] : titles) {
        SCOPED_TRACE(name);
        const ORBRecord title = table(name).locate(pfnDescription, values[pfnDescription]);
        ASSERT_TRUE(title && !title.isNull(pfn_SS_Description));
        const int id = title.id();
        deleteRows(service(), {title});
        // Looked up by the id taken before the deletion, because the handle in title no longer
        // stands for a row of the table.
        const ORBRecord back = table(name).findByID(id);
        ASSERT_TRUE(back);
        EXPECT_TRUE(back.asBoolean(pfnIsRealDel));
        EXPECT_EQ(back.asString(pfnDescription), values[pfnDescription].toString());
    }
    EXPECT_TRUE(isWhole(unit(), submitted));
}

// The first norm is submitted without a code and is then given the code of the second, which is
// deleted. If norms were matched on the audited code alone, the first would receive the second's
// submitted values and lose its own.
TEST_F(Editing, ANormSubmittedWithoutACodeDoesNotTakeOverAnother)
{
    generate({.bills = 2, .adjustUnit = [](const ORBModel& priced, const ORBRecord&) {
                  if (const ORBTable norms = findBusinessTable(priced, ptnFBFXNormItem))
                      norms[0].setIsNull(pfnCode);
              }});
    const SubmittedSide submitted = submittedSideOf(unit());
    const ORBRecordList norms = normsOf(table(ptnFBFXBQItem)[0]);
    setValue(service(), norms[0], pfnCode, norms[1].asString(pfnCode));
    deleteRows(service(), {norms[1]});
    EXPECT_TRUE(isWhole(unit(), submitted));
}

// The resource is deleted first and the norm whose line used it is replaced afterwards. The old
// line can return whole only if its resource returns too, so both have to be restored together at
// the end of the outer command.
TEST_F(Editing, AResourceDeletedBeforeItsLastLineIsReplacedComesBack)
{
    generate();
    const SubmittedSide submitted = submittedSideOf(unit());
    const ORBRecord norm = normsOf(table(ptnFBFXBQItem)[2])[0];
    // The edit command refuses a resource that lines use; a command of the host may still delete one.
    service().execute("both", [&] {
        linesOf(norm)[0].masterRecord(pfnResID).Delete();
        replaceRow(service(), norm, normsOf(table(ptnFBFXBQItem)[3])[0]);
    });
    EXPECT_TRUE(isWhole(unit(), submitted));
}

// The rename goes through the project service and the deletion through the unit's. Neither the
// node's update after the deletion nor the save may write the new name over the submitted one.
TEST_F(Editing, ARenamedUnitKeepsItsSubmittedName)
{
    generate({.bills = 1});
    const QString name = unitNodes()[0].asString(pfnNodeName);
    setValue(*m_session->project(), unitNodes()[0], pfnNodeName, "改名");
    deleteRows(service(), {table(ptnFBFXBQItem)[0]});
    m_session->save(path("edited.kav5"));
    EXPECT_EQ(unitNodes()[0].asString(pfn_SS_NodeName), name);
}

// Replaces a norm by a source that differs in each way that matters: one line shares a resource,
// one has a remark of its own and one is deleted. Codes, usages and rate come from the source;
// quantity, remarks and submitted values stay with the replaced norm.
TEST_F(Editing, AReplacedNormKeepsItsSubmittedValuesAndRemarks)
{
    generate();
    const SubmittedSide submitted = submittedSideOf(unit());
    const ORBRecord norm = normsOf(table(ptnFBFXBQItem)[1])[0];
    const ORBRecord source = normsOf(table(ptnFBFXBQItem)[2])[0];
    const ORBRecord shared = linesOf(norm)[0].masterRecord(pfnResID);
    // Gives the first lines of both norms the same resource, so that the source's line can be
    // matched with the old one and inherit its submitted values.
    setValue(service(), linesOf(source)[0], pfnResID, shared.id());
    setValue(service(), linesOf(source)[1], pfnResID, table(ptnResource).locate(pfnDescription, "电").id());
    setValue(service(), linesOf(source)[1], pfnAuditingDeltaRemark, "来源的说明");
    setValue(service(), norm, pfnAuditingDeltaRemark, "定额套用有误");
    setValue(service(), linesOf(norm)[0], pfnAuditingDeltaRemark, "含量偏高");
    // This line stays in the source as a deleted row, which must not be copied along.
    deleteRows(service(), {linesOf(source)[2]});
    // norm still stands for the same row after the replacement, so its old quantity has to be read
    // now.
    const double quantity = norm.asFloat(pfnQuantity);
    const QStringList codes = submittedCodesOf(linesOf(norm));

    replaceRow(service(), norm, source);

    EXPECT_TRUE(isWhole(unit(), submitted));
    EXPECT_EQ(norm.asString(pfnCode), source.asString(pfnCode));
    EXPECT_EQ(norm.asFloat(pfnQuantity), quantity);
    EXPECT_NEAR(norm.asFloat(pfnRate), source.asFloat(pfnRate), 0.1);
    EXPECT_EQ(norm.asString(pfnAuditingDeltaRemark), "定额套用有误");
    EXPECT_EQ(valuesOf(linesOf(norm), pfnUsage), valuesOf(linesOf(source), pfnUsage));
    // Live and deleted lines together must show the old submitted codes, in the old order.
    EXPECT_EQ(submittedCodesOf(linesOf(norm)), codes);
    EXPECT_EQ(valuesOf(linesOf(norm), pfn_SS_Code)[0], shared.asString(pfnCode));
    // One remark is left among the live lines: the matched line keeps its own, and the source's
    // remark is not brought in.
    EXPECT_EQ(valuesOf(linesOf(norm), pfnAuditingDeltaRemark).join(""), "含量偏高");
    // An empty code here would mean a deleted line that was never submitted, such as a copy of the
    // source's deleted one.
    EXPECT_FALSE(valuesOf(linesOf(norm), pfn_SS_Code, true).contains(""));
    // Copied lines need GUIDs of their own; a GUID taken over from the source would be found
    // twice.
    for (const QString& guid : valuesOf(linesOf(norm), pfnGUID))
        EXPECT_EQ(table(ptnFBFXLMMDetail).indexFiles().find(pfnGUID).records(guid).count(), 1);
    EXPECT_EQ(service().getJobServiceMode(), JobServiceMode::Normal);
}

// Norms of the replaced bill are matched by code with those of the source. The match takes over
// the submitted values, old norms without a match stay as deleted rows, and the source's other
// norms arrive as new ones.
TEST_F(Editing, AReplacedBillHandsItsSubmittedValuesToNormsOfTheSameCode)
{
    generate();
    const SubmittedSide submitted = submittedSideOf(unit());
    const ORBRecord bill = table(ptnFBFXBQItem)[2];
    const ORBRecord source = table(ptnFBFXBQItem)[3];
    const QStringList oldCodes = valuesOf(normsOf(bill), pfnCode);
    // Makes exactly one pair: the source's first norm now has the code of the bill's second.
    setValue(service(), normsOf(source)[0], pfnCode, oldCodes[1]);
    deleteRows(service(), {normsOf(source)[1]});
    // The norm deleted above came back in its place, so index 2 still means the third norm.
    deleteRows(service(), {linesOf(normsOf(source)[2])[0]});

    struct Callback : IKAVReplaceBQCallback
    {
        // Records which norms the host is shown before the replacement. The list must match the
        // source's live norms, without the deleted one.
        void beforeReplaceBQEsti(ORBModel model, bool*) override
        {
            codes = valuesOf(businessTable(model, ptnFBFXNormItem).createRecordList(), pfnCode);
        }
        QStringList codes;
    } callback;
    dynamic_cast<IKAVYSBatchReplaceService&>(*service().getJobServiceContainer()->getBatchReplaceService())
        .setReplaceBQCallback(&callback);

    replaceRow(service(), bill, source);

    EXPECT_TRUE(isWhole(unit(), submitted));
    EXPECT_EQ(valuesOf(normsOf(bill), pfnCode), valuesOf(normsOf(source), pfnCode));
    EXPECT_EQ(callback.codes, valuesOf(normsOf(source), pfnCode));
    // Joined, the submitted codes of the live norms give just oldCodes[1], so no second norm can
    // have taken over submitted values.
    EXPECT_EQ(valuesOf(normsOf(bill), pfn_SS_Code).join(""), oldCodes[1]);
    // With old codes a, b, c and b matched, the deleted norms are a and c, in that order.
    EXPECT_EQ(valuesOf(normsOf(bill), pfnCode, true), QStringList(oldCodes[0]) + oldCodes.mid(2));
    EXPECT_NEAR(bill.asFloat(pfnRate), source.asFloat(pfnRate), 0.1);
    // A norm that came from the source without a match has no submitted code. It must have no
    // audit twin either, and only the live lines of the norm it was copied from.
    const ORBRecord fresh = table(ptnFBFXNormItem).locateEx("IsNull(_SS_Code)");
    EXPECT_FALSE(KAVAuditingDBUtils::getAudiRecByBusRec(fresh, false));
    EXPECT_EQ(valuesOf(linesOf(fresh), pfnUsage), valuesOf(linesOf(normsOf(source)[2]), pfnUsage));
}

// Deletes a norm and enters one of the same code before the command ends. Restoring happens at the
// end, so the new norm is recognised as the old one and the number of norms does not grow.
TEST_F(Editing, ANormEnteredAgainInOneCommandTakesThePlaceOfTheOldOne)
{
    generate();
    const SubmittedSide submitted = submittedSideOf(unit());
    const ORBRecord bill = table(ptnFBFXBQItem)[2];
    const int norms = normsOf(bill).count();
    const ORBRecord old = normsOf(bill)[0];
    const ORBRecordList oldLines = linesOf(old);
    ORBRecord entered;
    service().execute("enter again", [&] {
        deleteRows(service(), {old});
        // old has been deleted by now but is still read for its code and description, as are its
        // lines for their resource.
        entered = UnitComposer(unit()).addNorm(bill, old.asString(pfnCode), old.asString(pfnDescription), "1");
        UnitComposer(unit()).addLine(entered, oldLines[0].masterRecord(pfnResID), 2);
    });
    EXPECT_TRUE(isWhole(unit(), submitted));
    EXPECT_EQ(normsOf(bill).count(), norms);
    EXPECT_EQ(entered.asInteger(pfn_SS_NormItemID), old.id());
    // One line was entered, on the resource of the first old line, so the one live line must have
    // that line's submitted usage. The other old lines return as deleted rows, which the next
    // check sees through their submitted codes.
    EXPECT_EQ(valuesOf(linesOf(entered), pfn_SS_Usage), QStringList(oldLines[0].asString(pfn_SS_Usage)));
    EXPECT_EQ(submittedCodesOf(linesOf(entered)), submittedCodesOf(oldLines));
}

// Counts the events of a cycle to show that a nested command neither restores rows nor ends the
// cycle, even if the outer command is also called "delete".
TEST_F(Editing, OnlyTheOutermostCommandEndsTheCycleEvenUnderItsName)
{
    generate();
    QStringList events;
    TEF::subscribe<AfterKAVRestorChaeDataEvent>(*service().plugins(), [&] { events << "restored"; });
    // The event comes with a norm when one has been replaced and with an empty record when the
    // cycle ends; the two are told apart here.
    TEF::subscribe<VELAfterResumeLMMInfoEvent>(*service().plugins(),
                                               [&](const ORBRecord& norm) { events << (norm ? "norm" : "ended"); });
    // No cache model exists until a command has run.
    EXPECT_FALSE(audit().getCacheModel());

    service().execute("delete", [&] {
        deleteRows(service(), {table(ptnFBFXBQItem)[0]});
        EXPECT_FALSE(audit().getDeleteHandleIdle());
        // The nested command is over, yet its bill is still missing: 4 - 1 = 3. The next line
        // removes another, and both return after the outer command, which makes 4 again.
        EXPECT_EQ(table(ptnFBFXBQItem).recordCount(), 3);
        table(ptnFBFXBQItem)[0].Delete();
    });
    EXPECT_EQ(table(ptnFBFXBQItem).recordCount(), 4);
    EXPECT_EQ(events, QStringList({"restored", "ended"}));
    EXPECT_TRUE(audit().getDeleteHandleIdle());
    // The log holds one entry for the outer command and none for the nested one.
    EXPECT_EQ(service().getCommandLog()->commands(), QStringList("delete"));
    EXPECT_TRUE(service().getCommandLog()->isEnabled());

    events.clear();
    replaceRow(service(), normsOf(table(ptnFBFXBQItem)[2])[0], normsOf(table(ptnFBFXBQItem)[3])[0]);
    // The replaced norm is announced before the restoring, and the end comes last.
    EXPECT_EQ(events, QStringList({"norm", "restored", "ended"}));

    events.clear();
    // A deletion in the project must raise none of these events, neither on the project's own
    // plugins nor on those of the unit.
    TEF::subscribe<AfterKAVRestorChaeDataEvent>(*m_session->project()->plugins(), [&] { events << "project"; });
    deleteRows(*m_session->project(), {businessTable(project(), ptnBidDLF)[0]});
    EXPECT_EQ(events, QStringList());
}

// No model has been opened for this service when its command throws. The busy state set for the
// command has to be cleared all the same.
TEST_F(Editing, ACommandThatFailsBeforeTheModelIsOpenedLeavesTheServiceIdle)
{
    generate({.bills = 1});
    const std::unique_ptr<IVELJobService> early(m_host->facade().createJobService({}, nullptr));
    EXPECT_THROW(early->execute("early", [] { throw VELException("planned"); }), VELException);
    EXPECT_TRUE(dynamic_cast<IKAVService&>(*early).getDeleteHandleIdle());
}

// Makes commands fail at different stages. After each failure the model, log, mode, cache and
// conversion storage must be as if the command had not run, and an ordinary deletion straight
// afterwards must still bring its row back.
TEST_F(Editing, AFailedCommandLeavesNothingBehindAndTheNextIsProtected)
{
    generate();
    struct Refusal : ORBBeforeDeleteRecordImpl
    {
        void doBeforeDeleteRecord(ORBRecord) override { throw VELException("planned"); }
    } refusal;
    ORBBeforeDeleteRecordEventList& observers = unit().recordEventContainer().beforeDeleteEventList();
    // Fetches the bill anew on each call, because deletions and rollbacks make earlier handles
    // stale.
    const auto bill = [&](int position) { return table(ptnFBFXBQItem)[position]; };
    const auto deleteAndFail = [&] {
        bill(3).Delete();
        throw VELException("planned");
    };
    // The observer throws when the replacement deletes a line, which stops it halfway. The guard
    // detaches it while the exception passes through; left attached, it would also refuse the
    // deletion that follows each failure.
    const auto replaceAndFail = [&](const ORBRecord& row, const ORBRecord& source) {
        observers.attach(&refusal, ptnFBFXLMMDetail);
        const auto detach = qScopeGuard([&] { observers.detach(&refusal); });
        replaceRow(service(), row, source);
    };
    // The map sorts by name, so "bill" runs first and "work" last, whatever the order written
    // here. In the nested case the inner exception is swallowed within the outer command, which
    // must fail nevertheless, as the loop expects a throw from each entry.
    const std::map<QString, std::function<void()>> failures{
        {"work", [&] { service().execute("fail", deleteAndFail); }},
        {"nested work, caught",
         [&] { service().execute("outer", [&] { EXPECT_ANY_THROW(service().execute("inner", deleteAndFail)); }); }},
        {"restore",
         [&] {
             // The work itself succeeds. The failure comes at the end, when the deleted bill is to
             // return and finds its id taken by the new row.
             service().execute("take the id", [&] {
                 const int id = bill(3).id();
                 bill(3).Delete();
                 appendRow(table(ptnFBFXBQItem), {{pfnBQItemID, id}});
             });
         }},
        {"norm", [&] { replaceAndFail(normsOf(bill(3))[0], normsOf(bill(2))[0]); }},
        {"bill", [&] { replaceAndFail(bill(3), bill(2)); }}};

    const SubmittedSide submitted = submittedSideOf(unit());
    for (const auto& [name, fail] : failures) {
        SCOPED_TRACE(name);
        const QJsonObject before = modelToJson(unit());
        const QStringList log = service().getCommandLog()->commands();
        EXPECT_THROW(fail(), MIRException);
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole models.
        EXPECT_TRUE(modelToJson(unit()) == before);
        EXPECT_EQ(service().getCommandLog()->commands(), log);
        EXPECT_TRUE(audit().getDeleteHandleIdle());
        EXPECT_EQ(service().getJobServiceMode(), JobServiceMode::Normal);
        EXPECT_EQ(audit().getCacheModel()[0].tableCount(), 1);
        // An instance left over from the failed command would still have its own tag, so getting
        // the new tag back shows that there was none. The instance made by this check is freed, or
        // the next round would find it.
        EXPECT_EQ(KAVConvStorage::getInstance("none pending")->getExecTag(), "none pending");
        KAVConvStorage::freeInstance();

        // From the second round on, this is the row that the round before brought back, so
        // deleting a row already marked as deleted has to keep it too.
        deleteRows(service(), {bill(0)});
        EXPECT_TRUE(isWhole(unit(), submitted));
    }
}

// With the handling before and after commands switched off, no cache model is made, so the
// replaced norm's submitted lines have to be found without it.
TEST_F(Editing, WithoutACacheAReplacedNormStillGetsItsStoredLines)
{
    generate();
    const SubmittedSide submitted = submittedSideOf(unit());
    service().setNeedBeforeAndAfterExec(false);
    replaceRow(service(), normsOf(table(ptnFBFXBQItem)[2])[0], normsOf(table(ptnFBFXBQItem)[3])[0]);
    EXPECT_FALSE(audit().getCacheModel());
    EXPECT_TRUE(isWhole(unit(), submitted));
}

// Gives resources of one unit a different submitted limit, submitted price or IsHTW flag. The
// summary must not merge them with the resources of the same code in the other units.
TEST_F(Editing, ResourcesOfDifferentSubmittedLimitsOrPricesStayApartInTheSummary)
{
    generate();
    const auto sharers = [&](int position) {
        const QString code = table(ptnResource)[position].asString(pfnCode);
        return businessTable(project(), ptnResource).indexFiles().find(pfnCode).records(code).count();
    };
    // Before the change the two codes have two summary rows between them. Afterwards each code has
    // two: one for the changed resource and one for the rest.
    ASSERT_EQ(sharers(0) + sharers(1), 2);
    // Set directly on the table and not through a command; the save below has to carry the changes
    // into the summary.
    table(ptnResource)[0].setAsFloat(pfn_SS_LimitRate, 99);
    table(ptnResource)[1].setAsFloat(pfn_SS_MarketRate, 99);
    table(ptnResource)[2].setAsBoolean(pfnIsHTW, true);
    m_session->save(path("edited.kav5"));
    EXPECT_EQ(sharers(0), 2);
    EXPECT_EQ(sharers(1), 2);
    EXPECT_TRUE(businessTable(project(), ptnResource).locateEx("ResourceDetail.IsHTW[IsHTW]"));
}

// First tries to delete a resource in use, then reprices one shared resource and recodes another.
// The submitted figures must stay in their summary rows, while the audited shares move to rows of
// their own.
TEST_F(Editing, AResourceThatLinesUseStaysAndNoAuditedChangeMovesSubmittedFiguresInTheSummary)
{
    generate();
    const ORBTable summary = businessTable(project(), ptnResource);
    const auto submittedFigures = [&] {
        QStringList rows;
        for (const ORBRecord& row : summary) {
            // Rows without a submitted quantity are skipped, so rows that the audited changes add
            // to the summary do not disturb the comparison.
            if (!row.isNull(pfn_SS_Quantity))
                rows << row.asString(pfn_SS_ResID) + ' ' + row.asString(pfn_SS_Quantity) + ' ' +
                            row.asString(pfn_SS_Amount);
        }
        return rows;
    };
    // A resource is shared if the summary row that lists it for this unit has further details, and
    // so contributions besides this one.
    const auto isShared = [&](const ORBRecord& resource) {
        const ORBRecord row = summary.locateEx(
            QString("ResourceDetail.ResID[BidNodeID = %1 and ResID = %2]").arg(unitNodes()[0].id()).arg(resource.id()));
        return row && row.asTable(pfnResourceDetail).recordCount() > 1;
    };
    ORBRecordList shared;
    for (const ORBRecord& resource : table(ptnResource)) {
        if (isShared(resource))
            shared.add(resource);
    }
    ASSERT_GE(shared.count(), 2);
    const QStringList before = submittedFigures();
    const double unitAmount = unitNodes()[0].asFloat(pfnAmount);
    const double projectAmount = total(summary, pfnAmount);

    EXPECT_THROW_WITH(deleteRows(service(), {shared[0]}), VELException,
                      "row 1 of Resource cannot be deleted: it is used by lines");
    EXPECT_FALSE(shared[0].isDetached());
    EXPECT_EQ(unitNodes()[0].asFloat(pfnAmount), unitAmount);

    // Read before the change, because shared[0] shows the new price afterwards.
    const double rate = shared[0].asFloat(pfnMarketRate);
    const double quantity = shared[0].asFloat(pfnQuantity);
    setValue(service(), shared[0], pfnMarketRate, rate / 2);
    setValue(service(), shared[1], pfnCode, "审定编码");
    m_session->save(path("edited.kav5"));
    EXPECT_EQ(submittedFigures(), before);
    // Halving the price takes half the amount away: with quantity 10 and rate 4, the amount falls
    // from 40 to 20, which is 10 * 4 / 2. The new code of the other resource changes no amount.
    EXPECT_NEAR(total(summary, pfnAmount), projectAmount - quantity * rate / 2, 0.05);
    // The two audited shares lie under resources of their own audited faces, which hold no submitted value.
    const ORBRecordList moved = summary.createRecordList("IsNull(_SS_Quantity)");
    ASSERT_EQ(moved.count(), 2);
    EXPECT_EQ(moved[0].asString(pfnCode), shared[0].asString(pfnCode));
    EXPECT_EQ(moved[0].asFloat(pfnMarketRate), rate / 2);
    EXPECT_NEAR(moved[0].asFloat(pfnQuantity), quantity, 1e-4);
    EXPECT_EQ(moved[1].asString(pfnCode), "审定编码");
    EXPECT_NEAR(moved[1].asFloat(pfnQuantity), shared[1].asFloat(pfnQuantity), 1e-4);
}

// Moves the resource's lines to another resource, so that the norm's own ResID is the one link
// left. That link alone must block the deletion.
TEST_F(Editing, AResourceThatANormStandsForStaysWhenNoLineUsesIt)
{
    generate();
    const ORBRecord norm = table(ptnFBFXNormItem).locateEx("not IsNull(ResID)");
    ASSERT_TRUE(norm);
    const ORBRecord resource = norm.masterRecord(pfnResID);
    // The substitute must differ from the resource, must not be the empty one, and is already in
    // use.
    const ORBRecord other =
        table(ptnResource).locateEx(QString("(ResID <> %1) and (not IsEmptyRes) and IsRefered").arg(resource.id()));
    ASSERT_TRUE(other);
    for (const QString& lines : {ptnFBFXLMMDetail, ptnCSXMLMMDetail}) {
        for (const ORBRecord& line : resource.detailRecords(lines, u'~' + pfnResID, false))
            setValue(service(), line, pfnResID, other.id());
    }
    // IsRefered follows the lines and ignores the norm, so a check of this flag alone would let
    // the deletion through.
    ASSERT_FALSE(resource.asBoolean(pfnIsRefered));

    EXPECT_THROW_WITH(deleteRows(service(), {resource}), VELException,
                      QString("row %1 of Resource cannot be deleted: it is the resource of row %2 of FBFX:NormItem")
                          .arg(resource.id())
                          .arg(norm.id()));
    EXPECT_FALSE(resource.isDetached());
    EXPECT_EQ(norm.masterRecord(pfnResID).id(), resource.id());
}

// Removes a resource from one unit while others still use it. The project's row must keep its
// code, price and submitted figures, and afterwards no line may be pointed at the deleted row.
TEST_F(Editing, AResourceDeletedAfterItsLinesKeepsItsProjectResourceAndNoRowLinksToIt)
{
    generate();
    const ORBRecord resource = table(ptnFBFXLMMDetail)[0].masterRecord(pfnResID);
    const ORBRecord projectResource = businessTable(project(), ptnResource).locate(pfnCode, resource.asString(pfnCode));
    // The audited quantity and amount are left out, since they rightly change when this unit stops
    // using the resource.
    const auto shown = [&] {
        QStringList texts;
        for (const QString& field : {pfnCode, pfnMarketRate, pfn_SS_MarketRate, pfn_SS_Quantity, pfn_SS_Amount})
            texts << projectResource.asString(field);
        return texts;
    };
    const QStringList before = shown();
    ORBRecordList lines;
    for (const QString& name : {ptnFBFXLMMDetail, ptnCSXMLMMDetail}) {
        for (const ORBRecord& line : rowsLinkedTo(table(name), pfnResID, resource.id()))
            lines.add(line);
    }
    // Repriced here alone, then no longer used here: the lines come back on the empty resource.
    setValue(service(), resource, pfnMarketRate, resource.asFloat(pfnMarketRate) / 2);
    m_session->save(path("edited.kav5"));
    deleteRows(service(), lines);
    // The lines have to go first, because a resource that lines use is refused.
    deleteRows(service(), {resource});
    const ORBRecord deleted = table(ptnResource).findByID(resource.id());
    ASSERT_TRUE(deleted.asBoolean(pfnIsRealDel));
    // The other units still use it at its price.
    m_session->save(path("edited.kav5"));
    EXPECT_EQ(shown(), before);
    EXPECT_GT(projectResource.asFloat(pfnAmount), 0);

    // Takes a line that is still live and tries to link it to the deleted resource. The refusal
    // must also undo the change, so link, node amount and IsRefered are checked after it.
    const ORBRecord line = table(ptnFBFXLMMDetail).locateEx("not IsRealDel");
    const int formerResource = line.asInteger(pfnResID);
    const double amount = unitNodes()[0].asFloat(pfnAmount);
    EXPECT_THROW_WITH(
        setValue(service(), line, pfnResID, deleted.id()), VELException,
        QString("the field ResID in row %1 of FBFX:LMMDetail would point at a deleted row").arg(line.id()));
    EXPECT_EQ(line.asInteger(pfnResID), formerResource);
    EXPECT_EQ(unitNodes()[0].asFloat(pfnAmount), amount);
    EXPECT_FALSE(deleted.asBoolean(pfnIsRefered));
}

// Checks that the services can be cast to the audit's interfaces and that the facade can still
// create plain ones without them.
TEST_F(Editing, TheServicesOfferTheAuditsOwnOperations)
{
    generate();
    auto& bid = dynamic_cast<IKAVBidService&>(*m_session->project());
    const auto pendingAfter = [&](const char* name) {
        setValue(*m_session->project(), unitNodes()[0], pfnNodeName, name);
        return project().fetchCommand();
    };
    // The flag holds for a single command: after the first rename fetchCommand gives 0, and after
    // the second more than 0, with no call in between to set it back.
    bid.setRestoreCommandFetched(false);
    EXPECT_EQ(pendingAfter("甲"), 0);
    EXPECT_GT(pendingAfter("乙"), 0);

    EXPECT_TRUE(findBusinessTable(dynamic_cast<IKAVLMMDetailOperator&>(service()).getLMMDetailTmpModel(), ptnResource));

    auto& plain = dynamic_cast<IDVServiceFacade&>(m_host->facade());
    // The temporary unique_ptr owns the new service until the end of the statement, so the cast
    // sees a live object and nothing leaks.
    EXPECT_FALSE(dynamic_cast<IKAVService*>(std::unique_ptr<IVELBidService>(plain.dvCreateBidService()).get()));
    EXPECT_FALSE(dynamic_cast<IKAVService*>(std::unique_ptr<IVELJobService>(plain.dvCreateJobService({}, {})).get()));
}

// By default a basis text survives saving and opening. With the switch off it must be gone once
// the unit is opened.
TEST_F(Editing, BasisTextsAreClearedOnOpeningOnlyWhereTheyAreSwitchedOff)
{
    generate();
    setValue(service(), table(ptnFBFXBQItem)[0], pfnAuditingBasis, "签证单");
    m_session->save(path("edited.kav5"));
    open(path("edited.kav5"));
    EXPECT_EQ(table(ptnFBFXBQItem)[0].asString(pfnAuditingBasis), "签证单");

    // The unit was already opened with the texts switched on, so the file is opened anew. The
    // switch has to be written before the first call that opens the unit, which is the table call
    // in the last check.
    open(path("edited.kav5"));
    m_session->project()->getBidDataProvider()->getBidConfigIni()->writeString("Basis", "Visible", "false");
    EXPECT_TRUE(table(ptnFBFXBQItem)[0].isNull(pfnAuditingBasis));
}

} // namespace
