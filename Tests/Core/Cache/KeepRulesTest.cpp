/*
 * Checks the rules by which KAVDeleteHandleUtils::needCacheDataCenter decides whether a row has to
 * be kept when it is deleted. Each case describes a chain of rows from the top down; the test
 * builds it in a newly loaded audit template and has only the top row judged. The expected answers
 * show that the rules differ by table, by template and by how far below the row the submitted data
 * lies.
 */
#include "DataFolder.h"
#include "KAVDeleteHandleUtils.h"
#include "TestSupport.h"
#include "UnitComposer.h"

namespace {

/// A row below the one before it: by `PID` in the same table, else by the field named like that row's key.
struct Step
{
    QString table;
    QVariantMap values = {};
};

// The rows after the first matter only as descendants of it. The template is part of the case
// because it can change the answer: a bid fee with a submitted amount is kept in Project but not
// in SettlementProject.
struct Case
{
    const char* what;
    std::vector<Step> chain;
    bool keepsFirst;
    Template which = Template::BillUnit;
};

} // namespace

TEST(KeepRules, JudgeARowByItsOwnSubmittedDataAndByTheRowsBelowIt)
{
    // Which field counts depends on the table: a code keeps a line, while a description alone does
    // not.
    const QVariantMap coded{{pfn_SS_Code, "C"}};
    const QVariantMap described{{pfn_SS_Description, "D"}};
    // 0.01 counts as an amount, whereas the 1e-13 used in one case below has to be treated as 0.
    const QVariantMap priced{{pfn_SS_Amount, 0.01}};
    // These steps carry no submitted data, so where such a row is expected to be kept, the reason
    // lies further down its chain.
    const Step bill{ptnFBFXBQItem};
    const Step norm{ptnFBFXNormItem};
    const Step measure{ptnCSXMMeasureItem};
    const Step billTitle{ptnFBFXBQItemTitle};
    const Step expenseTitle{ptnExtraExpenseTitle};
    using enum Template;
    // clang-format off
    const std::vector<Case> cases{
        {"coded line", {{ptnCSXMLMMDetail, coded}}, true},
        {"described line", {{ptnFBFXLMMDetail, described}}, false},
        {"mix line, though never cached", {{ptnMixResLMMDetail, coded}}, true},
        {"priced other item", {{ptnOtherItem, priced}}, false},
        {"priced day work", {{ptnDayWorkItem, priced}}, true},
        {"day work of amount 0", {{ptnDayWorkItem, {{pfn_SS_Amount, 1e-13}}}}, false},
        {"table without a rule", {{ptnTaxTitle, described}}, false},
        {"resource with both codes", {{ptnResource, {{pfn_SS_Code, "C"}, {pfnCode, "C"}}}}, true},
        {"resource whose audited code was cleared", {{ptnResource, coded}}, true},
        {"resource of a project", {{ptnResource, {{pfn_SS_Code, "C"}, {pfnCode, "C"}}}}, false, Project},
        {"priced bid fee", {{ptnBidDLF, priced}}, true, Project},
        {"settled bid fee, by amount", {{ptnBidDLF, priced}}, false, SettlementProject},
        {"settled bid fee, by balance", {{ptnBidDLF, {{pfn_SS_JS_BalanceAmount, 1}}}}, true, SettlementProject},

        {"summary, two levels down", {{ptnSummary}, {ptnSummary}, {ptnSummary, described}}, true},
        {"summary above a priced one", {{ptnSummary}, {ptnSummary, priced}}, false},
        {"visa above a priced one", {{ptnVisaAndCompensationSummary}, {ptnVisaAndCompensationSummary, priced}}, true},
        {"equipment above a priced one", {{ptnEquipmentRateDetail}, {ptnEquipmentRateDetail, priced}}, true, Project},
        {"input VAT ignores children", {{ptnInputVATSummary}, {ptnInputVATSummary, described}}, false},

        {"bill title, at any depth", {billTitle, billTitle, billTitle, {ptnFBFXBQItem, described}}, true},
        {"bill title that the auditor added", {billTitle, bill}, false},
        {"submitted bill title without bills", {{ptnFBFXBQItemTitle, coded}}, true},
        {"measure title, by a sub-title's name", {{ptnCSXMMeasureItemTitle}, {ptnCSXMMeasureItemTitle, described}}, true},
        {"expense title, by its own name", {{ptnExtraExpenseTitle, described}}, true},
        {"norm title", {{ptnFBFXNormItemTitle}, {ptnFBFXNormItemTitle}, {ptnFBFXNormItem, coded}}, true, NormUnit},
        {"expense title, one level", {expenseTitle, expenseTitle, {ptnExtraExpense, described}}, true},
        {"expense title, two levels", {expenseTitle, expenseTitle, expenseTitle, {ptnExtraExpense, described}}, false},
        {"service title, by a cost's child",
         {{ptnOverallServiceCostTitle}, {ptnOverallServiceCost}, {ptnOverallServiceCost, described}}, true},
        {"day-work title, by its own amount", {{ptnDayWorkItemTitle, priced}}, true},

        {"bill, by a sub-norm's line", {bill, norm, norm, {ptnFBFXLMMDetail, coded}}, true},
        {"bill that the auditor added", {bill, norm, {ptnFBFXLMMDetail}}, false},
        {"described norm", {{ptnFBFXNormItem, described}}, false},
        {"measure, by a child's line", {measure, measure, {ptnCSXMNormItem}, {ptnCSXMLMMDetail, coded}}, true},
        {"measure norm above a bill norm's line", {{ptnCSXMNormItem}, {ptnFBFXLMMDetail, coded}}, false},
    };
    // clang-format on
    for (const Case& one : cases) {
        // A unit of its own for each case, so that no row of another case can be found below the
        // judged one.
        const UnitComposer unit(loadAuditTemplate(one.which));
        ORBRecord first;
        ORBRecord above;
        // A copy, since the link to the row above is added to its values and the cases are const.
        for (Step step : one.chain) {
            // The top row has nothing to link to. For bill, norm, norm, line the first norm gets
            // the key of the bill, the second the id of the first as PID, and the line the key of
            // the second norm.
            if (above)
                step.values.insert(above.table().isSelfName(step.table) ? pfnPID : above.tableSchema().primaryKey(),
                                   above.id());
            above = unit.add(step.table, step.values);
            // Set in the first round only, so it stays the top row while above moves down the
            // chain.
            first = first ? first : above;
        }
        // The text of the case is printed on failure, as all cases run within a single test.
        EXPECT_EQ(KAVDeleteHandleUtils::needCacheDataCenter(first, nullptr), one.keepsFirst) << one.what;
    }
}
