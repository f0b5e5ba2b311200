// A text of the expression language: evaluated for a row, used as a filter, and stored as a quantity.

#include "Fuzzer.h"
#include "Models.h"
#include "ORBScopes.h"
#include "Vocabulary.h"

#include <set>

namespace {

// One model serves all inputs, so whatever an input changes has to be undone before the next.
const ORBModel& unit()
{
    static const ORBModel model = makeSmallAudit();
    return model;
}

void useAsFilter(const ORBTable& table, const QString& text)
{
    ORBRecordList rows;
    // locateEx stands outside the attempt: a text accepted for the list must not be refused here.
    // When no row passes, it has to return the null record.
    if (attempt([&] { rows = table.createRecordList(text); }))
        require(table.locateEx(text) == (rows.isEmpty() ? ORBRecord() : rows[0]), "the first row that passes is found");
}

void useAsQuantity(const ORBRecord& norm, const QString& text)
{
    const ORBRecord bill = businessTable(unit(), ptnFBFXBQItem)[0];
    const double amount = bill.asFloat(pfnAmount);
    {
        // Leaving the block ends the scope with nothing having confirmed the edit, which takes it
        // back, even if the text was refused halfway.
        const UpdateScope cancelled(unit());
        attempt([&] {
            norm.setExpression(pfnQuantityExpr, text);
            // Reads the bill's amount while the edit is in force, so that what follows from the
            // new quantity is calculated as well.
            bill.asFloat(pfnAmount);
        });
    }
    require(bill.asFloat(pfnAmount) == amount, "a cancelled edit leaves no trace");
}

} // namespace

QByteArrayList seeds()
{
    // A set, because many fields can share a formula and each text is needed only once.
    std::set<QByteArray> texts{
        "not (Code in ['1-1', 'it''s', NULL] or Quantity >= 1e3) and IsNull(Description) <> true",
        "NormItemID = 1 and Code = '1-1'",
        "RMBNum(FRound(-1200.505 * QDL / 3, 2))",
        "FloatToStr(ListValue('1=12.5;2=7', 2))",
    };
    for (const ORBTable& table : unit()[0].tables()) {
        for (const ORBFieldSchema& field : table.tableSchema())
            texts.insert(field.formula.toUtf8());
    }
    return {texts.begin(), texts.end()};
}

void fuzz(const QByteArray& input)
{
    const QString text = QString::fromUtf8(input);
    for (const QString& name : {ptnFBFXBQItem, ptnFBFXNormItem, ptnFBFXLMMDetail, ptnResource}) {
        const ORBTable table = businessTable(unit(), name);
        const ORBRecord row = table[0];
        attempt([&] { row.evalExpr(text); });
        useAsFilter(table, text);
    }
    useAsQuantity(businessTable(unit(), ptnFBFXNormItem)[0], text);
}
