#include "Vocabulary.h"

#include "MIRStrings.h"

#include <QUuid>

#include <algorithm>

namespace {

constexpr int prefixLength = 3;

ORBField fieldIfPresent(const ORBRecord& row, const QString& field)
{
    return row ? row.findField(field) : ORBField();
}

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

ORBRecord findBusinessRow(const ORBModel& model, const QString& fullName, int id)
{
    const ORBTable table = model ? findBusinessTable(model, fullName) : ORBTable();
    return table ? table.findByID(id) : ORBRecord();
}

ORBPropTable optionOf(const ORBModel& model)
{
    return ORBPropTable(findBusinessTable(model, ptnOption));
}

ORBField findOption(const ORBModel& model, const QString& field)
{
    return fieldIfPresent(optionOf(model), field);
}

QVariant optionValue(const ORBModel& model, const QString& field)
{
    const ORBField option = findOption(model, field);
    return option ? option.asVariant() : QVariant();
}

void setOption(const ORBModel& model, const QString& field, const QVariant& value)
{
    setIfPresent(optionOf(model), field, value);
}

bool isByMarketRate(const ORBModel& model)
{
    const ORBField option = findOption(model, pfnEstiByMarketRate);
    return !option || option.asBoolean();
}

bool isContrastAudit(const ORBModel& model)
{
    return optionEnum<AuditingProjType>(model, pfnAuditingProjType) == AuditingProjType::Contrast;
}

bool flagIfPresent(const ORBRecord& row, const QString& field)
{
    const ORBField cell = fieldIfPresent(row, field);
    return cell && cell.asBoolean();
}

int integerIfPresent(const ORBRecord& row, const QString& field)
{
    const ORBField cell = fieldIfPresent(row, field);
    return cell ? cell.asInteger() : 0;
}

QString textIfPresent(const ORBRecord& row, const QString& field)
{
    const ORBField cell = fieldIfPresent(row, field);
    return cell ? cell.asString() : QString();
}

void setIfPresent(const ORBRecord& row, const QString& field, const QVariant& value)
{
    if (const ORBField cell = fieldIfPresent(row, field))
        cell.setAsVariant(value);
}

bool isSubmittedOnly(const ORBRecord& row)
{
    return flagIfPresent(row, pfnIsRealDel);
}

void renewGUID(const ORBRecord& row)
{
    if (const ORBField guid = row.findField(pfnGUID))
        guid.setAsString(QUuid::createUuid().toString());
}

ORBRecordList rowsLinkedTo(const ORBTable& table, const QString& field, int id)
{
    return ORBIndexFile(table, ORBFieldRef(field).positionIn(table.tableSchema())).records(id);
}

ORBRecordList childrenOf(const ORBRecord& row)
{
    return row.hasField(pfnPID) ? rowsLinkedTo(row.table(), pfnPID, row.id()) : ORBRecordList();
}

ORBRecordList nodesOfType(const ORBModel& bid, NodeType type)
{
    return rowsLinkedTo(businessTable(bid, ptnBidNode), pfnNodeType, static_cast<int>(type));
}

ORBRecord firstNodeOfType(const ORBModel& bid, NodeType type)
{
    return businessTable(bid, ptnBidNode).locate(pfnNodeType, static_cast<int>(type));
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
