#include "../Build/BuildFixtures.h"
#include "Bid/KAVYSBidProjectReader.h"
#include "Build/KAVJobModelBuilder.h"
#include "Sample.h"
#include "UnitComposer.h"

namespace {

class BidReader : public BuildTest
{
protected:
    KAVYSBidProjectReader m_reader{nullptr, nullptr, &m_context, nullptr};
};

} // namespace

TEST_F(BidReader, NumbersItsOpenMessagesWhenThereAreSeveral)
{
    EXPECT_EQ(m_reader.getOpenMessageText(), "");
    EXPECT_EQ(formatOpenMessages({"a"}), "a");
    EXPECT_EQ(formatOpenMessages({"a", "5%1", "c"}), "@@1. a<br/>2. 5%1<br/>3. c");
}

TEST_F(BidReader, FiltersOutTheSubmittedCopy)
{
    QStringList files{"b", "x/EditorSHFile/1", "x/EditorSHFile/2", "editorshfile/3", "a"};
    m_reader.filterEditorFiles(files);
    EXPECT_EQ(files, QStringList({"b", "editorshfile/3", "a"}));
}

TEST_F(BidReader, SynchronisesAUnitIntoItsNode)
{
    ORBModel priced = makeSampleUnit(Template::BillUnit, {.bills = 3});
    const ORBModel unit =
        KAVJobModelBuilder(nullptr, &m_context, KAVProductType::Budget, KAVTransData::Standard, {}, nullptr, {})
            .buildModel(priced, true, true, {});
    const ORBRecord bill = businessTable(unit, ptnFBFXBQItem)[0];
    bill.setExpression(pfnQuantityExpr, "0");
    bill.setAsBoolean(pfnIsRealDel, true);
    const ORBRecord node = appendRow(businessTable(loadAuditTemplate(Template::Project), ptnBidNode),
                                     {{pfnNodeType, static_cast<int>(NodeType::Unit)}});

    m_reader.syncModelToBid(node, unit);

    EXPECT_DOUBLE_EQ(node.asFloat(pfnAmount), totalCost(unit));
    EXPECT_EQ(node.asInteger(pfnBQItemCount_Del), 1);
}
