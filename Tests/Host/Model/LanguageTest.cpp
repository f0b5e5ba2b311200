/*
 * Checks the language of filters and cell formulas: the rows or values that texts give, the texts
 * that are refused, and the errors that arise on evaluation. Most tests run a list of texts with
 * their expected outcome against the filled unit. Faults of syntax and unknown names are refused
 * as soon as a formula is set, while circular, overflowing or too deeply chained formulas fail
 * when the cell is read.
 */
#include "SmallUnit.h"

using Language = FilledUnitTest;

TEST_F(Language, FiltersPickRowsInTableOrder)
{
    // A missing number is not equal to 0, but counts as 0 in a sum: bill 1 has no PID, and its
    // Kind 1 matches PID + 1. An empty text and NULL are the same for Code. And binds more tightly
    // than or, so the case with Done keeps bill 2, which is not done. Names ignore case, texts do
    // not.
    const std::pair<QString, Ids> cases[] = {
        {"", {3, 1, 4, 2}},
        {"Kind=2", {3, 4}},
        {"2 = kind", {3, 4}},
        {"Kind = '2'", {3, 4}},
        {"Kind = 'two'", {}},
        {"Kind = 2.5", {}},
        {"Kind <> 2", {1, 2}},
        {"Value = 0", {}},
        {"Value >= 1.5 and Value < 4", {3}},
        {"(Kind = 2) And (PID = 1)", {3}},
        {"(Kind = 2) and (PID = NULL) and (Code = NULL)", {4}},
        {"Kind = 0 OR Kind = 2 and Done", {3, 2}},
        {"not Kind = 2", {1, 2}},
        {"IsNull(PID)", {1, 4}},
        {"Code = ''", {4}},
        {"(Kind=2) and (Code = 'O''Neil')", {3}},
        {"Code = '土方'", {2}},
        {"Code = '10'", {}},
        {"Code = 'o''neil'", {}},
        {"Kind in [0, 1, -3]", {1, 2}},
        {"Kind in []", {}},
        {"Done and (BillID in [3,4])", {3}},
        {"Done = True", {3}},
        {"Done = False", {1, 4, 2}},
        {"not Done", {1, 4, 2}},
        {"Quantity = 8", {1}},
        {"Amount = 7", {4}},
        {"Kind = PID + 1", {3, 1}},
        {"PID.Kind = 1", {3, 2}},
    };
    for (const auto& [filter, ids] : cases)
        EXPECT_EQ(idsOf(bills.createRecordList(filter)), ids) << filter;

    EXPECT_EQ(bills.locateEx("Kind = 2").id(), 3);
    // The second argument is the position to start from: the rows stand as 3, 1, 4, 2, so the
    // search from 1 passes over bill 3.
    EXPECT_EQ(bills.locateEx("Kind = 2", 1).id(), 4);
    EXPECT_FALSE(bills.locateEx("Kind = 2", 3));
}

TEST_F(Language, ExpressionsGiveTheirValues)
{
    // Three rules are easy to break here. IIF works out the chosen branch alone, otherwise 'x' + 1
    // would fail. FRound goes by the decimal figure and rounds halves away from zero, so 1.005
    // gives 1.01 although its double lies slightly below. A chain of 50,000 additions must not
    // count as nesting.
    const std::pair<QString, QString> cases[] = {
        {"1 + 2 * 3 - 8 / 4 / 2", "6"},
        {"-(1 - 3) * -.5e1", "-10"},
        {QString("1+").repeated(50'000) + "1", "50001"},
        {"Value + 1", "1"},
        {"1 / Value * 100", ""},
        {"IIF(1 < 2, 'yes', 'x' + 1)", "yes"},
        {"FRound(1.005, 2)", "1.01"},
        {"fround(-2.5, 0)", "-3"},
        {"ListValue('11=4;1=12.5', 1)", "12.5"},
        {"BillID.PID.Quantity", "8"},
        {"BillID.PID.PID.Code", ""},
        {"Steps.Value.SUM", "0.75"},
        {"Steps.Value[StepID = 2]", "0.5"},
        {"Line.Amount[NormID = Self.NormID].SUM", "20"},
        {"Line.Value[LineID = 9]", ""},
        {"Line.Value[LineID = 9].sum", "0"},
        {"A:Bill.Code[BillID = Norm.BillID[NormID = Self.NormID]]", "土方"},
        {"Self.BillID.PID.Amount", "20.75"},
        {"FloatToStr(FRound((Bill.Value[Kind = 1].SUM - Bill.Value[Kind = 2].SUM - Res.Value[ResID = 1]), 2))", "-7.5"},
        {"RMBNum(Total)", "壹仟贰佰元伍角整"},
        {"RMBNum(100010000.05)", "壹亿零壹万元零伍分"},
        {"RMBNum(-1005.995)", "负壹仟零陆元整"},
        {"RMBNum(0)", "零元整"},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(norms[0].evalExpr(text).asString(), value) << text.left(80);
}

TEST_F(Language, BadTextsAreRefusedWithTheirCause)
{
    const std::pair<QString, QString> cases[] = {
        {"1 +", "a value or a name expected"},
        {"(1", "')' expected"},
        {"1 2", "an operator expected"},
        {"Kind in [1, 2", "',' expected"},
        {"'open", "closing quote"},
        {"1e999", "out of range"},
        {"Nothing", "table A:Bill has no field Nothing"},
        {"Nowhere.Value", "unknown table Nowhere"},
        {"Code.Value", "Code leads to no table"},
        {"Norm.Value.AVG", "SUM expected"},
        {"Sqrt(4)", "unknown function Sqrt"},
        {"FRound(1)", "takes 2 arguments"},
        {QString("(").repeated(100'000), "nested too deeply"},
        {QString("-").repeated(100'000), "nested too deeply"},
        {QString("not ").repeated(100'000), "nested too deeply"},
        {"Res.Value[Res.Value[Res.Value[true]]]", "filters are nested too deeply"},
    };
    const ORBRecord bill = bills.findByID(1);
    for (const auto& [text, cause] : cases) {
        const QString bad = text;
        EXPECT_THROW_WITH(bill.setExpression("Quantity", bad), ORBException, cause);
        // A filter must refuse the same text as a cell formula does, though here the cause is not
        // compared.
        EXPECT_THROW(bills.createRecordList(bad), ORBException) << cause;
    }
    // None of the refused texts may have replaced the formula that was there before.
    EXPECT_EQ(bill.expression("Quantity"), "Value * 2");
    // The text is well formed, so this error depends on the row: the code of the first bill is no
    // number.
    EXPECT_THROW_WITH(bills[0].evalExpr("Code + 1"), ORBException, "'O'Neil' is not a number");

    // A message quotes a line or so of the text, however long the text and the name that it lacks.
    for (const QString& name : {QString(1'000'000, 'a'), "Value +\n" + QString(1'000'000, 'b')}) {
        try {
            bill.setExpression("Quantity", name);
            ADD_FAILURE() << "accepted";
        } catch (const ORBException& failure) {
            EXPECT_LT(failure.message().size(), 400) << failure.message().left(400);
            EXPECT_FALSE(failure.message().contains('\n'));
        }
    }
}

TEST_F(Language, AValueBehindALinkFollowsAnIdChangeAndItsRollback)
{
    {
        const TransactionScope undone(model);
        resources[0].setID(99);
        // The figure is 30 only while a resource has the id 99, so a remembered value must be
        // dropped at the change and again at the rollback.
        EXPECT_EQ(lines[1].asFloat("Amount"), 30);
    }
    EXPECT_EQ(lines[1].asFloat("Amount"), 0);
}

TEST_F(Language, ACircularFormulaIsAnErrorUntilItIsBroken)
{
    const ORBRecord child = bills.findByID(2);
    child.setExpression("Quantity", "PID.Quantity + 1");
    EXPECT_EQ(child.asFloat("Quantity"), 9);

    // Bill 2 is among the children summed here and itself reads bill 1, which closes the circle.
    bills.findByID(1).setExpression("Quantity", "Bill.Quantity[PID = 1].SUM");
    EXPECT_THROW_WITH(child.asFloat("Quantity"), ORBException, "A:Bill, row 2, field Quantity: circular formula");
    EXPECT_TRUE(child.isInvalid("Quantity"));

    bills.findByID(1).setAsFloat("Quantity", -0.5);
    // The earlier error must not stick: with a plain figure in bill 1 the child gives -0.5 + 1 =
    // 0.5.
    EXPECT_EQ(child.asFloat("Quantity"), 0.5);
}

TEST_F(Language, AFigureThatOverflowsOrIsTooLargeIsAnErrorNotNull)
{
    const ORBRecord bill = bills.findByID(1);
    // An overflow halfway is an error even if later terms would bring the figure back into range
    // or a division by zero would give null.
    const std::pair<QString, QString> cases[] = {
        {"1e300 * 1e300", "row 1, field Quantity: a figure overflows"},
        {"-1e308 - 1e308 + 1e308", "a figure overflows"},
        {"1e300 * 1e300 / 0", "a figure overflows"},
        {"1e15", "row 1, field Quantity: 1000000000000000 is beyond the largest figure, 1e+15"},
        {"Value * -2.5e14", "-1000000000000000 is beyond"},
    };
    for (const auto& [text, cause] : cases) {
        bill.setExpression("Quantity", text);
        EXPECT_THROW_WITH(bill.asFloat("Quantity"), ORBException, cause);
    }
    // Value is 4, so the product reaches 1e15 on the way and the result is one less. The limit
    // therefore applies to the final figure, not to the steps before it.
    bill.setExpression("Quantity", "Value * 2.5e14 - 1");
    EXPECT_EQ(bill.asFloat("Quantity"), 999'999'999'999'999);

    // Stored figures are taken as they are, but their sum is a formula's.
    norms.findByID(1).asTable("Steps")[0].setAsFloat("Value", 1.7e308);
    norms.findByID(1).asTable("Steps")[1].setAsFloat("Value", 1.7e308);
    EXPECT_THROW_WITH(norms.findByID(1).asFloat("Amount"), ORBException, "field Amount: a figure overflows");
}

TEST_F(Language, AnEndlessChainOfFormulasDoesNotOverflowTheStack)
{
    // Each row reads the next id. Row 19,999 finds no successor and gives 1, so row 19,990 gives
    // 10, while row 10 would need 19,990 levels.
    for (int id = 10; id < 20'000; ++id)
        add(bills, id, {{"Quantity", "Bill.Quantity[BillID = Self.BillID + 1] + 1"}});
    EXPECT_THROW_WITH(bills.findByID(10).asFloat("Quantity"), ORBException, "nested too deeply");
    // A short chain must still work after the long one has failed.
    EXPECT_EQ(bills.findByID(19'990).asFloat("Quantity"), 10);
}

TEST_F(Language, ASumOverScatteredRowsFailsOnlyForAFaultyRowOfItsOwn)
{
    const SmallUnit unit;
    // Kinds 1 to 4 take turns, 500 rows each. Row 1001 has 1 + 1001 % 4 = 2 as its Kind and a
    // Quantity that refers to itself.
    for (int id = 0; id < 2000; ++id)
        SmallUnit::add(unit.bills, id, {{"Kind", 1 + id % 4}, {"Quantity", id == 1001 ? "Quantity + 1" : "Kind * 2"}});
    const auto total = [&](int kind) {
        return unit.bills[0].evalExpr(QStringLiteral("Bill.Quantity[Kind = %1].SUM").arg(kind)).asFloat();
    };
    EXPECT_EQ(total(1), 500 * 2);
    EXPECT_THROW(total(2), ORBException);
    // Each row of Kind 3 gives 3 * 2 = 6. The faulty row must not spoil this sum, even though it
    // fails the one for Kind 2 just before.
    EXPECT_EQ(total(3), 500 * 6);
}
