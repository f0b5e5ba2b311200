/*
 * Checks how handles to models, tables, rows and fields behave at the edges of their lives: empty,
 * detached, deleted, left over from an older schema or read on another thread. Misuse must raise
 * an ORBException that names the place and must leave the data unchanged. The tests work on the
 * filled unit, where bill 1 is the parent of bills 3 and 2, and norm 1 under bill 2 gives both it
 * and bill 1 the Amount 20.75.
 */
#include "ORBView.h"
#include "SmallUnit.h"
#include "VELORBUtils.h"

#include <atomic>
#include <thread>

using Handles = FilledUnitTest;

TEST_F(Handles, MisuseThrowsAndChangesNothing)
{
    const ORBRecord bill = bills.findByID(1);
    EXPECT_THROW_WITH(ORBRecord().asString("Code"), ORBException, "field Code");
    EXPECT_THROW_WITH(ORBTable().recordCount(), ORBException, "empty table handle");
    EXPECT_THROW_WITH(model.find("None").tableCount(), ORBException, "empty database handle");
    EXPECT_THROW_WITH(ORBModel().beginUpdate(), ORBException, "empty model handle");
    EXPECT_THROW(bill.findField("None").asFloat(), ORBException);
    EXPECT_THROW(bills.indexFiles().find("None").records(1), ORBException);
    EXPECT_THROW_WITH(bill.asFloat("None"), ORBException, "table A:Bill has no field None");
    EXPECT_THROW_WITH(bill[99], ORBException, "position 99");
    EXPECT_THROW_WITH(bills[4], ORBException, "A:Bill has no row at position 4");
    EXPECT_THROW_WITH(bills.insert(5, bills.newRecord()), ORBException, "position 5");
    EXPECT_THROW_WITH(bills.createRecordList()[-1], ORBException, "position -1");
    // A table accepts just detached rows that it made itself, so both a row already in place and a
    // new row of another table are turned away.
    EXPECT_THROW_WITH(bills.append(bill), ORBException, "detached rows of its own");
    EXPECT_THROW_WITH(bills.append(norms.newRecord()), ORBException, "detached rows of its own");
    EXPECT_THROW_WITH(add(bills, 2), ORBException, "duplicate id 2");
    EXPECT_THROW_WITH(bill.setAsString("Value", "much"), ORBException, "field Value: 'much' is not a number");
    EXPECT_THROW_WITH(bill.setAsFloat("Kind", 3e9), ORBException, "field Kind");
    EXPECT_THROW_WITH(bill.setAsFloat("Amount", 1), ORBException, "cannot be written");
    EXPECT_THROW_WITH(bill.asTable("Code"), ORBException, "not a nested table");
    EXPECT_THROW_WITH(bill.masterRecord("Kind"), ORBException, "not a link");
    EXPECT_THROW_WITH(model.rollback(), ORBException, "no update or transaction");
    EXPECT_THROW_WITH(model[0].removeTable("Res"), ORBException, "schema mode only");
    // Order and values are compared after the whole series of refused calls, so a partial change
    // by one of them shows up here.
    EXPECT_EQ(idsOf(bills), (Ids{3, 1, 4, 2}));
    EXPECT_EQ(bill.asFloat("Quantity"), 8);
}

TEST_F(Handles, ATreeCannotGrowTooDeepToBeLoadedFromEitherEnd)
{
    // With step -1 each row hangs below the one before it and the chain grows at its leaf. With
    // step 1 each row names a parent that comes next, so the chain grows at its root.
    for (const int step : {-1, 1}) {
        const auto grow = [&] {
            for (int id = 1000; id < 1200; ++id)
                add(bills, id, {{"PID", id + step}});
        };
        bills.clear();
        EXPECT_THROW_WITH(grow(), ORBException, "too deep");
        // Rows accepted before the refusal stay in the table, and the tree they form must still be
        // shallow enough to be copied.
        EXPECT_NO_THROW(bills.model().clone());
    }
}

TEST_F(Handles, ARowKeepsItsModelAliveAndOutlivesItsDeletion)
{
    ORBRecord step;
    ORBRecord bill;
    {
        const SmallUnit unit;
        unit.fill();
        unit.model.beginUpdate(); // left open: the journal must not keep the model alive
        step = unit.norms[0].asTable("Steps")[1];
        bill = unit.bills.findByID(4);
        unit.bills.findByID(1).Delete();
    }
    // The step went with bill 1, through bill 2 and norm 1. It has no position any more, but its
    // values can still be read.
    EXPECT_EQ(step.recNo(), -1);
    EXPECT_EQ(step.asFloat("Value"), 0.5);
    // The unit is gone by now, so this formula can be worked out only if the row handle keeps the
    // model alive.
    EXPECT_EQ(bill.asFloat("Amount"), 7);

    // The new norm is a temporary that dies with this statement and leaves its nested table
    // without an owner.
    const ORBTable orphan = norms.newRecord().asTable("Steps");
    EXPECT_FALSE(orphan.ownerField());
    EXPECT_THROW_WITH(add(orphan, 1), ORBException, "no longer belongs");
}

TEST_F(Handles, CopiesGoByNameAndShareNothing)
{
    const ORBRecord norm = norms.newRecord();
    norm.assign(norms[0]);
    // The id is copied too, which causes no duplicate as long as the row is detached.
    EXPECT_EQ(norm.id(), 1);
    EXPECT_EQ(norm.asFloat("Amount"), 20.75);
    // The first step rises from 0.25 to 1.25, so the copy's Amount grows by 1 while the original
    // keeps its own steps.
    norm.asTable("Steps")[0].setAsFloat("Value", 1.25);
    EXPECT_EQ(norm.asFloat("Amount"), 21.75);
    EXPECT_EQ(norms[0].asFloat("Amount"), 20.75);

    const ORBRecord source = bills.findByID(1);
    const ORBRecord target = bills.findByID(2);
    // The key and the link keep their values: bill 2 stays bill 2 and a child of bill 1, although
    // the source has no parent.
    for (const char* field : {"BillID", "PID", "Quantity"})
        VELShareORBUtils::assignFieldOnlyValue(target.findField(field), source.findField(field));
    target.copyValue("Value", source, "Quantity");
    EXPECT_EQ(target.id(), 2);
    EXPECT_EQ(target.masterRecord("PID"), source);
    // Quantity came over as its formula Value * 2, and Value then took the source's 8, hence 16.
    EXPECT_EQ(target.asFloat("Quantity"), 16);
}

TEST_F(Handles, FormulasAndOldHandlesSurviveSchemaChanges)
{
    // Reshaping and removing tables is allowed in schema mode only.
    const ModeScope schemaChange(model, ModelMode::SchemaChange);
    const ORBRecord bill = bills.findByID(1);
    const ORBRecord oldNorm = norms[0];
    const int usedId = norms.newRecord().id();
    ASSERT_EQ(bill.asFloat("Amount"), 20.75);

    ORBTableSchema schema = norms.tableSchema();
    schema.removeField("Value");
    schema.addField(Field::data("Factor", DataType::Float, "2"));
    schema.replaceField(Field::calculated("Amount", DataType::Float, "Steps.Value.SUM * Factor"));
    const ORBTable reshaped = model[0].reshapeTable(schema);
    // The formula finds the new Norm table by name: steps of 0.25 + 0.5 times the default Factor 2
    // give 1.5.
    EXPECT_EQ(bill.asFloat("Amount"), 1.5);
    EXPECT_GT(reshaped.newRecord().id(), usedId);
    // An old row handle goes on with the schema and formula it was made with, whereas the old
    // table handle takes no more rows.
    EXPECT_EQ(oldNorm.asFloat("Amount"), 20.75);
    EXPECT_THROW_WITH(add(norms, 9), ORBException, "no longer belongs");
    bills.findByID(4).Delete();
    // Deleting bill 4 must reach norm 2 in the reshaped table and, through its step, twin 6.
    EXPECT_EQ(idsOf(stepTwins), Ids{5});

    ORBTableSchema lossy = bills.tableSchema();
    lossy.replaceField(Field::data("Code", DataType::Float));
    // Codes such as O'Neil cannot become numbers, so the change is refused and the table stays as
    // it was.
    EXPECT_THROW_WITH(model[0].reshapeTable(lossy), ORBException, "field Code");
    EXPECT_EQ(model.findTable("business", "a:bill"), bills);

    model[0].removeTable("A:Norm");
    EXPECT_THROW_WITH(bill.asFloat("Amount"), ORBException, "unknown table Norm");
    const ORBRecord twin = billTwins[0];
    model.removeDatabase("Business");
    EXPECT_FALSE(twin.masterRecord("BillID"));
    EXPECT_EQ(bill.asFloat("Quantity"), 8);
    EXPECT_TRUE(oldNorm.isInvalid("Amount"));
}

TEST_F(Handles, TreesComeParentsFirst)
{
    add(bills, 5, {{"PID", 3}});
    // No bill 99 exists, so this row has no parent to hang from and becomes a root of the tree
    // below.
    add(bills, 6, {{"PID", 99}});
    EXPECT_EQ(idsOf(bills.findByID(1).detailRecords("A:Bill", "~PID", false)), (Ids{3, 2}));
    EXPECT_EQ(idsOf(bills.findByID(1).detailRecords("A:Bill", "~PID", true)), (Ids{3, 5, 2}));

    add(norms, 10, {{"BillID", 1}});
    const ORBDataSource source(model[0], {"A:Bill", "Absent", "A:Norm"});
    QStringList rows;
    for (const ORBRecord& row : source.records())
        rows << row.table().name() + QString::number(row.id());
    // Each bill is followed by its child bills with their subtrees and then by its norms, in the
    // order the tables are listed. The unknown table Absent is passed over.
    EXPECT_EQ(rows.join(' '), "Bill1 Bill3 Bill5 Bill2 Norm1 Norm10 Bill4 Norm2 Bill6");
    EXPECT_EQ(source.rootNode()->children().size(), 3);
}

TEST_F(Handles, AWorkerReadsItsOwnRowWhileAnotherThreadWritesTheRest)
{
    std::atomic<int> reads = 0;
    // The worker holds its own row handle by value. The counter is declared before the thread,
    // whose destructor asks for a stop and joins, so the reference to it stays valid.
    const std::jthread worker([&reads, own = bills.findByID(3)](const std::stop_token& stop) {
        for (; !stop.stop_requested(); reads.fetch_add(1, std::memory_order_relaxed)) {
            const ORBRecord row = own.findField("Code").record();
            EXPECT_TRUE(row.id() == 3 && row.asString("Code") == "O'Neil" && row.asInteger("PID") == 1 &&
                        row.asBoolean("Done") && row.value("Value") == 1.5 && row.isNull("Quantity"));
        }
    });
    // The loop runs until both 300 rounds and 300 reads are done, so a slow start of the worker
    // cannot let the test pass without overlap.
    for (int round = 0; round < 300 || reads.load(std::memory_order_relaxed) < 300; ++round) {
        UpdateScope update(model);
        bills.insert(0, bills.newRecord());
        bills.findByID(4).setAsString("Code", QString::number(round));
        bills.sort("Kind");
        // This figure needs norm 1 under bill 2, which is deleted at the end of each round, so
        // leaving the update scope has to bring both back.
        EXPECT_EQ(bills.locate("Code", "010").asFloat("Amount"), 20.75);
        bills.findByID(2).Delete();
    }
}
