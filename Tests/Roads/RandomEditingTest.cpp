/*
 * Edits a unit of a generated audit at random, for hundreds or thousands of commands, and checks
 * that the submitted side stays as it was. An Auditor draws each command and its rows from one
 * seeded SampleDice and carries it out through the job service, alone, in a group, or in a group
 * that is made to fail. The test draws from the same dice, so the seed governs both what is edited
 * and how. At the end the project is saved and opened again, and its submitted figures are
 * compared with those read before the first edit.
 */
#include "Editing.h"
#include "Exceptions.h"
#include "KAVCacheEvents.h"
#include "ORBJson.h"
#include "SampleDice.h"
#include "VELORBUtils.h"
#include "VELTempModel.h"

namespace {

// A type of its own, so that ASSERT_THROW tells the failure that was asked for from a real error
// in an edit.
struct PlannedFailure
{};

/// An auditor who does anything at all.
class Auditor
{
public:
    Auditor(IVELJobService& service, quint32 seed) : m_service(service), m_unit(service.getProjModel()), m_dice{seed} {}

    SampleDice& dice() { return m_dice; }

    void act()
    {
        const bool onMeasures = m_dice.between(0, 3) == 0;
        const bool hasBills = m_service.getEstiType() == VELEstiType::BillList;
        const QString items = onMeasures ? ptnCSXMMeasureItem : hasBills ? ptnFBFXBQItem : ptnFBFXNormItemTitle;
        const QString titles = onMeasures ? ptnCSXMMeasureItemTitle : hasBills ? ptnFBFXBQItemTitle : items;
        const QString norms = onMeasures ? ptnCSXMNormItem : ptnFBFXNormItem;
        const QString lines = onMeasures ? ptnCSXMLMMDetail : ptnFBFXLMMDetail;
        // Used in the last branch alone: a measure is replaced, or taken as a source, only where
        // its EstiStyle is 2 or 3.
        const QString priced = onMeasures ? "(EstiStyle = 2 or EstiStyle = 3)" : "true";
        const QString live = "not IsRealDel";
        // Deleted rows come back only at the end of the command, so until then a table may be empty.
        if (!any(lines))
            return;

        // The limits below are running percentages: 50 to 69, a fifth of the draws, enters a norm
        // again. Where the items are not bills, 38 to 41 fall through and enter a norm under an
        // item, as 42 to 45 do.
        const int choice = m_dice.between(0, 99);
        // Of these 25 draws, 1 removes titles, 4 items, 9 norms and 11 lines: the more a row has
        // below it, the seldomer it goes.
        if (choice < 25)
            remove(choice < 1 ? titles : choice < 5 ? items : choice < 14 ? norms : lines);
        else if (choice < 26)
            removeResourceOf(any(lines));
        else if (choice < 33)
            set(any(norms, live), pfnQuantityExpr, m_dice.between(1, 50));
        else if (choice < 38)
            set(any(lines, live), pfnUsage, m_dice.between(1, 50) / 10.0);
        else if (choice < 42 && items == ptnFBFXBQItem)
            m_service.execute("add", [&] { enter(m_unit.addBill(any(titles), "01B", "补充清单", "3"), any(norms)); });
        else if (choice < 50)
            m_service.execute("add", [&] { enter(choice < 46 ? any(items) : any(norms), any(norms)); });
        else if (choice < 70)
            enterAgain(any(norms));
        else if (choice < 88 || items == ptnFBFXNormItemTitle)
            replace(any(norms, live), any(norms, live));
        else
            replace(any(items, priced + " and " + live), any(items, priced + " and " + live));
    }

private:
    ORBRecord any(const QString& table, const QString& filter = {})
    {
        // An empty result gives a null record, which set() and replace() pass over. between()
        // includes both bounds, hence the - 1.
        const ORBRecordList rows = businessTable(m_unit.model(), table).createRecordList(filter);
        return rows.isEmpty() ? ORBRecord() : rows[m_dice.between(0, rows.count() - 1)];
    }

    void remove(const QString& table)
    {
        // Up to three draws from the whole table, so a row may come twice or be deleted already.
        const ORBRecordList rows;
        for (int count = m_dice.between(1, 3); count > 0; --count)
            rows.add(any(table));
        VELEditCommands::deleteRows(m_service, rows);
    }

    /// The edit command refuses a resource that lines use; a command of the host may still delete one.
    void removeResourceOf(const ORBRecord& line)
    {
        const ORBRecord resource = line.masterRecord(pfnResID);
        if (resource && !resource.asBoolean(pfnIsEmptyRes) &&
            resource.detailRecords(ptnMixResLMMDetail, u'~' + pfnMasterResID, false).isEmpty())
            m_service.execute("delete", [&] { resource.Delete(); });
    }

    /// Among the live rows there may be none.
    void set(const ORBRecord& row, const QString& field, const QVariant& value)
    {
        if (row)
            VELEditCommands::setValue(m_service, row, field, value);
    }

    void replace(const ORBRecord& row, const ORBRecord& source)
    {
        if (row && source && row != source)
            VELEditCommands::replaceRow(m_service, row, source);
    }

    /// A norm of the model's submitted code, with some of its submitted resources and some others.
    ORBRecord enter(const ORBRecord& parent, const ORBRecord& model, const ORBRecordList& lines = {})
    {
        const QString code = model.asString(model.isNull(pfn_SS_Code) ? pfnCode : pfn_SS_Code);
        ORBRecord norm = m_unit.addNorm(parent, code, model.asString(pfnDescription), "2");
        for (const ORBRecord& line : lines) {
            const ORBRecord resource =
                businessTable(m_unit.model(), ptnResource).locate(pfnCode, line.asString(pfn_SS_Code));
            if (resource && m_dice.between(0, 2) > 0)
                m_unit.addLine(norm, resource, line.asFloat(pfn_SS_Usage));
        }
        // This line does not depend on `lines`, so a norm that is entered without any, such as a
        // sub-norm, gets one too.
        m_unit.addLine(norm, any(ptnResource, "not IsEmptyRes"), 0.5);
        return norm;
    }

    void enterAgain(const ORBRecord& norm)
    {
        // The first link that leads to a row wins. PID stands first, so a sub-norm goes back under
        // its norm, not under the bill or measure that it may name as well.
        ORBRecord parent;
        for (const QString& link : {pfnPID, pfnBQItemID, pfnMeasureItemID, pfnNormItemTitleID})
            parent = parent || !norm.hasField(link) ? parent : norm.masterRecord(link);
        // Collected before Delete(). Within the same command enter() then reads codes and usages
        // from these records, and from the deleted norm itself.
        const ORBRecordList lines = linesOf(norm);
        const ORBRecordList subNorms = childrenOf(norm);
        m_service.execute("enter again", [&] {
            norm.Delete();
            const ORBRecord entered = enter(parent, norm, lines);
            for (const ORBRecord& subNorm : subNorms) {
                if (m_dice.between(0, 1) == 0)
                    enter(entered, subNorm);
            }
        });
    }

    IVELJobService& m_service;
    UnitComposer m_unit;
    SampleDice m_dice;
};

struct Sitting
{
    // PrintToStringParamName() makes the test's name from this text, so it may hold only letters,
    // digits and underscores, and no two sittings may share one.
    friend void PrintTo(const Sitting& sitting, std::ostream* out) { *out << sitting.name; }

    const char* name;
    int unit;
    KAVTransData process;
    int commands;
};

class RandomEditing : public Editing, public testing::WithParamInterface<Sitting>
{};

/// COSTAUDIT_TEST_SEED gives another run, which is checked after every command.
TEST_P(RandomEditing, LeavesTheSubmittedSideWhole)
{
    generate({.bills = 8}, GetParam().process);
    IVELJobService& job = service(GetParam().unit);
    const ORBModel model = job.getProjModel();
    const SubmittedSide submitted = submittedSideOf(model);
    const SubmittedSide submittedProject = submittedSideOf(project());
    const double submittedTotal = businessTable(project(), ptnBidNode).findByID(rootNodeID).asFloat(pfn_SS_Amount);
    const QString submittedCosts = job.getBidNode().asString(pfn_SS_CostList);

    // Failures strike in the middle of a replacement or a restore, at its end, or after all the work.
    int eventsBeforeFailure = -1;
    // Counts down to a single failure: from 2, two events pass and the third throws, which leaves
    // -1. From there the count only falls, so no later event throws.
    const auto countDown = [&](auto&&...) {
        if (eventsBeforeFailure-- == 0)
            throw PlannedFailure();
    };
    TEF::subscribe<VELAfterResumeLMMInfoEvent>(*job.plugins(), countDown);
    TEF::subscribe<AfterKAVRestorChaeDataEvent>(*job.plugins(), countDown);

    // An unset variable counts as 0, which gives seed 1. A text that is no number gives seed 1
    // too, but has the run checked after every command.
    Auditor auditor(job, 1 + qEnvironmentVariableIntValue("COSTAUDIT_TEST_SEED"));
    const auto actSeveralTimes = [&] {
        for (int count = auditor.dice().between(2, 4); count > 0; --count)
            auditor.act();
    };
    for (int command = 1; command <= GetParam().commands; ++command) {
        SCOPED_TRACE(command);
        const int manner = auditor.dice().between(0, 19);
        if (manner == 0) {
            const QJsonObject before = modelToJson(model);
            eventsBeforeFailure = auditor.dice().between(0, 4);
            const auto failingWork = [&] {
                actSeveralTimes();
                throw PlannedFailure();
            };
            // Odd commands go through execute(), even ones through runWhole(). Both have to let
            // the exception out and undo all that the inner commands did.
            ASSERT_THROW(command % 2 ? job.execute("fail", failingWork) : job.runWhole(failingWork), PlannedFailure);
            eventsBeforeFailure = -1;
            // Compared as a bool, since ASSERT_EQ would print both models in full.
            ASSERT_TRUE(modelToJson(model) == before);
        } else if (manner < 5) {
            job.execute("several", actSeveralTimes);
        } else {
            auditor.act();
        }
        if (command % 25 == 0 || qEnvironmentVariableIsSet("COSTAUDIT_TEST_SEED")) {
            ASSERT_TRUE(isWhole(model, submitted));
        }
    }

    m_session->save(path("edited.kav5"));
    open(path("edited.kav5"));
    // Asks for the service again, as `job` and `model` date from before the file was opened.
    EXPECT_TRUE(isWhole(service(GetParam().unit).getProjModel(), submitted));
    EXPECT_TRUE(isWhole(project(), submittedProject));
    EXPECT_EQ(unitNodes()[GetParam().unit].asString(pfn_SS_CostList), submittedCosts);
    EXPECT_EQ(businessTable(project(), ptnBidNode).findByID(rootNodeID).asFloat(pfn_SS_Amount), submittedTotal);
}

INSTANTIATE_TEST_SUITE_P(, RandomEditing,
                         testing::Values(Sitting{"Bills", 0, KAVTransData::Standard, 2000},
                                         Sitting{"LockedRates", 1, KAVTransData::RateLock, 400},
                                         Sitting{"Norms", 2, KAVTransData::Standard, 400}),
                         testing::PrintToStringParamName());

} // namespace
