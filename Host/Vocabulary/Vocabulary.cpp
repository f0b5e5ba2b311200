#include "Vocabulary.h"

#include "MIRStrings.h"

#include <algorithm>

namespace {

constexpr int prefixLength = 3;

const NestedTwinTable* findNestedTwin(QString NestedTwinTable::*member, const QString& name)
{
    const auto& all = nestedTwinTables();
    const auto* const found =
        std::find_if(all.begin(), all.end(), [&](const NestedTwinTable& one) { return sameText(one.*member, name); });
    return found == all.end() ? nullptr : &*found;
}

} // namespace

#define NAME(constant) const QString constant = QString::fromLatin1(&#constant[prefixLength]);
#define SPELLED(constant, text) const QString constant = QString::fromUtf8(text);
#include "Fields.inc"
#include "Tables.inc"
#include "Texts.inc"

ORBTable findBusinessTable(const ORBModel& model, const QString& fullName)
{
    return model.findTable(dbnBusinessDB, fullName);
}

ORBTable findAuditingTable(const ORBModel& model, const QString& fullName)
{
    return model.findTable(dbnAuditingDB, fullName);
}

ORBTable businessTable(const ORBModel& model, const QString& fullName)
{
    return model.table(dbnBusinessDB, fullName);
}

ORBPropTable optionOf(const ORBModel& model)
{
    return ORBPropTable(findBusinessTable(model, ptnOption));
}

ORBField findOption(const ORBModel& model, const QString& field)
{
    const ORBPropTable option = optionOf(model);
    return option ? option.findField(field) : ORBField();
}

QVariant optionValue(const ORBModel& model, const QString& field)
{
    const ORBField option = findOption(model, field);
    return option ? option.asVariant() : QVariant();
}

ORBRecordList rowsLinkedTo(const ORBTable& table, const QString& field, int id)
{
    return ORBIndexFile(table, ORBFieldRef(field).positionIn(table.tableSchema())).records(id);
}

ORBRecordList childrenOf(const ORBRecord& row)
{
    return row.hasField(pfnPID) ? rowsLinkedTo(row.table(), pfnPID, row.id()) : ORBRecordList();
}

const QStringList& heBeiSpecialTables()
{
    static const QStringList tables{"JZUtilities",     "ZSUtilities", "AZUtilities", "SZUtilities",
                                    "YLLHFGUtilities", "YLUtilities", "FGUtilities", "GJXSUtilities"};
    return tables;
}

const std::array<NestedTwinTable, 6>& nestedTwinTables()
{
    static const std::array<NestedTwinTable, 6> tables{{
        {ptnTradeSummary_SummaryDetail, ptnAudiTradeSummary_SummaryDetail, ptnTradeSummary, pfnSummaryDetail,
         pfnSummaryID, pfnTradeSummaryID},
        {ptnBQTradeSummary_SummaryDetail, ptnAudiBQTradeSummary_SummaryDetail, ptnBQTradeSummary, pfnSummaryDetail,
         pfnSummaryID, pfnTradeSummaryID},
        {ptnBidNode_BuildingProvisionalAmountDetail, ptnAudiBidNode_BuildingProvisionalAmountDetail, ptnBidNode,
         pfnBuildingProvisionalAmountDetail, pfnProvisionalAmountDetailID, pfnBidNodeID},
        {ptnBidNode_BuildingProjectProvisionalResDetail, ptnAudiBidNode_BuildingProjectProvisionalResDetail, ptnBidNode,
         pfnBuildingProjectProvisionalResDetail, pfnProjectProvisionalResDetailID, pfnBidNodeID},
        {ptnBidNode_BuildingIncentiveFee, ptnAudiBidNode_BuildingIncentiveFee, ptnBidNode, pfnBuildingIncentiveFee,
         pfnIncentiveFeeID, pfnBidNodeID},
        {ptnBidNode_BuildingProjectSettlement, ptnAudiBidNode_BuildingProjectSettlement, ptnBidNode,
         pfnBuildingProjectSettlement, pfnProjectSettlementID, pfnBidNodeID},
    }};
    return tables;
}

const NestedTwinTable* findNestedTwinOf(const QString& table)
{
    return findNestedTwin(&NestedTwinTable::table, table);
}

const NestedTwinTable* findNestedTwinNamed(const QString& twinTable)
{
    return findNestedTwin(&NestedTwinTable::twinTable, twinTable);
}
