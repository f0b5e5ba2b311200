/*
 * Builds scratch models from a unit's table schemas and copies rows into them. The schemas are
 * filtered first, so a copied row finds no field for a formula or for a value that belongs to its
 * original alone. Rows keep their ids, so the links between a copied norm, its lines and their
 * resources still fit.
 */
#include "VELTempModel.h"

#include "VELORBUtils.h"

namespace {

bool staysWithItsRow(const QString& field)
{
    return field.startsWith(c_sSSPrefix) || field.startsWith(c_sSDPrefix) || field == pfnGUID ||
           field == pfnAuditingBasis || field == pfnJS_ContractQuantity || field == pfnJS_ContractRate ||
           field == pfnJS_ContractAmount;
}

ORBTableSchema temporarySchema(const ORBTableSchema& original)
{
    ORBTableSchema schema(original.fullName());
    for (const ORBFieldSchema& field : original) {
        if (field.kind != FieldKind::Calculated && !staysWithItsRow(field.name))
            schema.addField(field);
    }
    return schema;
}

} // namespace

ORBModel VELTempModel::create(const ORBModel& unit, const QStringList& tables)
{
    ORBModel temp = ORBModel::create();
    const ModeScope reshaping(temp, ModelMode::SchemaChange);
    const ORBDatabase business = temp.addDatabase(dbnBusinessDB);
    for (const QString& name : tables) {
        if (const ORBTable table = findBusinessTable(unit, name))
            business.addTable(temporarySchema(table.tableSchema()));
    }
    return temp;
}

ORBModel VELTempModel::createForWork(const ORBModel& unit)
{
    return create(unit, {ptnFBFXBQItem, ptnFBFXNormItem, ptnFBFXLMMDetail, ptnCSXMMeasureItem, ptnCSXMNormItem,
                         ptnCSXMLMMDetail, ptnResource});
}

void VELTempModel::addRow(const ORBModel& temp, const ORBRecord& row)
{
    // The table is found by its full name, which temporarySchema keeps, so the model must have
    // been created with this table.
    const ORBTable table = businessTable(temp, row.tableSchema().fullName());
    // Two lines may share one resource; the second call then does nothing. A row already present
    // is not refreshed either.
    if (table.findByID(row.id()))
        return;
    const ORBRecord copy = table.newRecord();
    copy.assign(row);
    if (const ORBField remark = copy.findField(pfnAuditingDeltaRemark))
        remark.setIsNull();
    table.append(copy);
}

void VELTempModel::addNorm(const ORBModel& temp, const ORBRecord& norm)
{
    addRow(temp, norm);
    for (const ORBRecord& line : linesOf(norm)) {
        addRow(temp, line);
        // A line without a resource is copied alone.
        if (const ORBRecord resource = line.masterRecord(pfnResID))
            addRow(temp, resource);
    }
}

ORBRecordList linesOf(const ORBRecord& norm)
{
    // The detail table is looked up beside the norm's own table, so one function serves norms from
    // different namespaces.
    return rowsLinkedTo(VELORBUtils::getTableInSameNameSpace(norm, ptnLMMDetail), pfnNormItemID, norm.id());
}
