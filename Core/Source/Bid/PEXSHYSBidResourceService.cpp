/*
 * Carries the change remark through the host's resource summary: the service adds the field to the
 * temporary model and creates the trigger, which listens to the field and creates the observer
 * that handles it.
 */
#include "PEXSHYSBidResourceService.h"

namespace {

ORBTableSchema withChangeRemark(ORBTableSchema schema)
{
    // A schema that already has the field comes back unchanged, so no table gets it twice.
    if (!schema.findFieldSchema(pfnAuditingDeltaRemark)) {
        ORBFieldSchema remark = ORBFieldSchema::data(pfnAuditingDeltaRemark, DataType::LongText);
        remark.displayName = QStringLiteral("增减说明");
        remark.trimSpace = true;
        schema.addField(std::move(remark));
    }
    return schema;
}

} // namespace

VELBidResourceTempModelTrigger* PEXSHYSBidResourceService::getBidResourceTempModelTrigger()
{
    return new PEXSHBidResourceTempModelTrigger(m_service);
}

void PEXSHYSBidResourceService::dealAddFields(ORBModel tempModel)
{
    const ORBTable resources = businessTable(tempModel, ptnResource);
    // The field on the resource table stands for the whole reshaping: once it is there, the
    // details and the comparison table are not looked at again.
    if (resources.hasField(pfnAuditingDeltaRemark))
        return;
    const ModeScope reshaping(tempModel, ModelMode::SchemaChange);
    const ORBDatabase business = resources.database();

    ORBTableSchema schema = withChangeRemark(resources.tableSchema());
    // The details are a table nested in a field, so that field is replaced within the same schema
    // and one reshaping covers both levels.
    if (const ORBFieldSchema* details = resources.tableSchema().findFieldSchema(pfnResourceDetail))
        schema.replaceField(ORBFieldSchema::nestedTable(details->name, withChangeRemark(*details->nestedTableSchema)));
    business.reshapeTable(schema);
    if (const ORBTable comparison = business.findTable(ptnResCompare))
        business.reshapeTable(withChangeRemark(comparison.tableSchema()));
}

void PEXSHBidResourceTempModelTrigger::dealListenFields(QStringList& fields)
{
    fields.append(pfnAuditingDeltaRemark);
}

VELTempRescourceTableObserver* PEXSHBidResourceTempModelTrigger::getTableObserver()
{
    return new PEXSHTempRescourceTableObserver(this, getBidService());
}

void PEXSHTempRescourceTableObserver::dealOtherFields(QSet<QString>& fields)
{
    // The host's fields are kept, and the remark joins them.
    VELTempRescourceTableObserver::dealOtherFields(fields);
    fields.insert(pfnAuditingDeltaRemark);
}
