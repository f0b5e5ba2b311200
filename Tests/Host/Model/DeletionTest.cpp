/*
 * Deletes rows from the filled unit and checks which rows a before-delete observer hears of, in
 * what order, and when it hears nothing. A Listener attaches itself on construction, notes table
 * and id of each row it is told about, then runs a hook that a test may replace to look at the
 * model or to throw.
 */
#include "SmallUnit.h"

#include <functional>

namespace {

class Listener : public ORBBeforeDeleteRecordImpl
{
public:
    explicit Listener(const ORBModel& model, const QString& table = {}, bool first = false) : m_model(model)
    {
        m_model.recordEventContainer().beforeDeleteEventList().attach(this, table, first);
    }
    ~Listener() override { m_model.recordEventContainer().beforeDeleteEventList().detach(this); }
    Q_DISABLE_COPY_MOVE(Listener)

    QStringList heard;
    std::function<void()> then = [] {};

private:
    void doBeforeDeleteRecord(ORBRecord row) override
    {
        // Rows of the Audit database are noted as twin whatever their table, so twins of bills and
        // of steps differ by id alone.
        const QString table = row.database().name() == "Audit" ? "twin" : row.table().name();
        heard << table + ' ' + QString::number(row.id());
        then();
    }

    ORBModel m_model;
};

} // namespace

using Deletion = FilledUnitTest;

TEST_F(Deletion, ObserversHearTwinsThenDetailsThenMastersWhileAllIsInPlace)
{
    Listener all(model);
    all.then = [&] {
        EXPECT_EQ(bills.findByID(1).asFloat("Amount"), 20.75);
        // 4 bills, 2 bill twins and 2 step twins: the sum stays 8 at each call, so no row may
        // leave before the last one is heard.
        EXPECT_EQ(bills.recordCount() + billTwins.recordCount() + stepTwins.recordCount(), 8);
    };
    bills.findByID(1).Delete();

    EXPECT_EQ(all.heard, QStringList({"twin 5", "twin 7", "Step 2", "Step 1", "Line 2", "Line 1", "Norm 1", "Bill 2",
                                      "Bill 1", "Bill 3"}));
    EXPECT_EQ(idsOf(bills), Ids{4});
    EXPECT_EQ(idsOf(stepTwins), Ids{6});
    EXPECT_EQ(idsOf(resources), Ids{1});
}

TEST_F(Deletion, ATableWithTwoMastersIsHeardBeforeBoth)
{
    // Emptied before the listener attaches, so neither the steps nor twin 5 can show up in the
    // list.
    norms[0].asTable("Steps").clear();
    Listener all(model);
    bills.findByID(2).Delete();
    EXPECT_EQ(all.heard, QStringList({"twin 7", "Line 2", "Line 1", "Norm 1", "Bill 2"}));
}

TEST_F(Deletion, ASelectionGoesOneGroupAtATimeFromFirstToLast)
{
    Listener billsOnly(model, "a:bill");
    // Bill 2 is a child of bill 1 and goes with it, so its own turn at the end adds nothing. The
    // filter also lets bill twins through.
    model.batchRemoveRecord({bills.findByID(4), bills.findByID(3), bills.findByID(1), bills.findByID(2)});
    EXPECT_EQ(billsOnly.heard, QStringList({"twin 8", "Bill 4", "Bill 3", "twin 7", "Bill 2", "Bill 1"}));
}

TEST_F(Deletion, AnObserverThatThrowsKeepsTheGroupAndSilencesThoseAfterIt)
{
    const Listener later(model, "A:Norm");
    // Attached second but called ahead of the other because of the flag, so its throw leaves the
    // other with nothing.
    Listener first(model, "A:Norm", true);
    first.then = [] { throw ORBException("refused"); };
    EXPECT_THROW_WITH(bills.findByID(1).Delete(), ORBException, "refused");
    EXPECT_EQ(later.heard, QStringList());
    EXPECT_EQ(bills.findByID(1).asFloat("Amount"), 20.75);
    EXPECT_EQ(stepTwins.recordCount(), 2);
}

TEST_F(Deletion, NobodyHearsWhilePausedLockedLoadingOrClearing)
{
    const Listener all(model);
    {
        const PauseEventsScope paused(model);
        bills.findByID(3).Delete();
    }
    {
        const LockObserversScope locked(model);
        bills.findByID(4).Delete();
    }
    {
        const LoadStateScope loading(model);
        lines[0].Delete();
    }
    bills.clear();
    // Norm 2 went with bill 4 although observers were locked, while clear() leaves details in
    // place, so norm 1 outlives its bill.
    EXPECT_EQ(idsOf(norms), Ids{1});
    resources[0].Delete();
    // The one entry proves that the listener was still attached throughout the silent deletions.
    EXPECT_EQ(all.heard, QStringList("Res 1"));
}
