#include "VELBidSyncUtils.h"

#include "MIRStrings.h"
#include "VELResourceUtils.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

using VELBidSyncUtils::holdsSubmittedValues;

namespace {

QStringList identityFields()
{
    return {pfnCode, pfnDescription, pfnSpec, pfnUnit, pfnCostTypeID, pfnBudgetRate, pfnMarketRate};
}

QStringList pricingFields()
{
    return {pfnQuantity,
            pfnAmount,
            pfnTaxRatio,
            pfnBudgetTaxRate,
            pfnMarketTaxRate,
            pfnVATResFactor,
            pfnLimitRate,
            pfnSaveCostRatio,
            pfnSupplyTypeID,
            pfnIsProvisional,
            pfnJS_AdjustMarketRate,
            pfnJS_ContractTaxRatio};
}

/// A field's position in a unit's resource, in a detail row and in a project resource.
struct Column
{
    QString name;
    int inUnit;
    int inDetail;
    int inProject;
    bool isSubmitted;
};
using Columns = std::vector<Column>;

/// The stored fields of these names that all three tables have, each once.
Columns sharedColumns(const QStringList& names, const ORBTableSchema& unit, const ORBTableSchema& project)
{
    const ORBTableSchema& detail = *project.findFieldSchema(pfnResourceDetail)->nestedTableSchema;
    Columns columns;
    QSet<int> taken;
    for (const QString& name : names) {
        const int position = detail.indexOf(name);
        if (position < 0 || !detail[position].isData() || taken.contains(position))
            continue;
        taken.insert(position);
        const QString& spelled = detail[position].name;
        const Column column{spelled, unit.indexOf(name), position, project.indexOf(name),
                            spelled.startsWith(c_sSSPrefix)};
        if (column.inUnit >= 0 && column.inProject >= 0 && project[column.inProject].kind != FieldKind::Key)
            columns.push_back(column);
    }
    return columns;
}

void copyColumns(const Columns& columns, const ORBRecord& target, int Column::*to, const ORBRecord& source,
                 int Column::*from)
{
    for (const Column& column : columns) {
        if (!column.isSubmitted || !source.isNull(column.*from))
            target.copyValue(column.*to, source, column.*from);
    }
}

bool isInUse(const ORBRecord& resource)
{
    return resource.asFloat(pfnQuantity) != 0 ||
           (resource.hasField(pfn_SS_Quantity) && resource.asFloat(pfn_SS_Quantity) != 0);
}

bool isAudited(const ORBRecord& detail)
{
    return detail.asFloat(pfnQuantity) != 0;
}

/// The first detail row that its unit uses, or else the first of all.
ORBRecord firstAudited(const ORBTable& details)
{
    for (const ORBRecord& detail : details) {
        if (isAudited(detail))
            return detail;
    }
    return details[0];
}

/// A project resource's submitted total, which unlike the audited one is stored.
void sumUpSubmitted(const ORBRecord& resource, const QString& field, int digits)
{
    const ORBTable details = resource.asTable(pfnResourceDetail);
    if (!resource.hasField(field) || !details.hasField(field))
        return;
    std::optional<double> total;
    for (const ORBRecord& detail : details) {
        if (!detail.isNull(field))
            total = total.value_or(0) + detail.asFloat(field);
    }
    resource.setValue(field, total ? QVariant(roundHalfAway(*total, digits)) : QVariant());
}

/// One synchronisation of a node's share in the project's resources.
class ResourceSync
{
public:
    ResourceSync(ORBTable summary, int nodeID, ORBTable unitResources, const QStringList& regionFields,
                 const QStringList& mergeFields);

    void run();

private:
    enum class KeyPart { Whole, Submitted };
    QStringList keyOf(const ORBRecord& row, int Column::*position, KeyPart part = KeyPart::Whole) const;
    void add(const ORBRecord& unitResource);
    void refresh(const ORBRecord& detail, const ORBRecord& unitResource);
    void retire(const ORBRecord& detail);
    ORBRecord newDetailUnder(const QStringList& key, const ORBRecord& formerResource);
    void settle(const ORBRecord& detail);
    void remove(const ORBRecord& detail);
    void finishTouchedResources();

    ORBTable m_summary;
    int m_nodeID;
    ORBTable m_unitResources;
    Columns m_key;
    Columns m_carried;
    Columns m_shownSubmitted; ///< those that a project resource takes from its first detail row
    Columns m_shownAudited;   ///< those that it takes from the first detail row that its unit uses
    QHash<QStringList, ORBRecord> m_resourceOfKey;
    std::multimap<int, ORBRecord> m_unclaimedDetails; ///< by the id of the unit's resource
    std::map<int, bool> m_touched; ///< id of a project resource: whether submitted values came, went or were refreshed
};

ORBRecord resourceOf(const ORBRecord& detail)
{
    return detail.table().ownerField().record();
}

ResourceSync::ResourceSync(ORBTable summary, int nodeID, ORBTable unitResources, const QStringList& regionFields,
                           const QStringList& mergeFields)
    : m_summary(std::move(summary)), m_nodeID(nodeID), m_unitResources(std::move(unitResources))
{
    const QStringList keyFields = identityFields() + mergeFields;
    m_key = sharedColumns(keyFields, m_unitResources.tableSchema(), m_summary.tableSchema());
    m_carried = sharedColumns(keyFields + pricingFields() + regionFields, m_unitResources.tableSchema(),
                              m_summary.tableSchema());
    // The totals are sums, and the remark on a project resource is the auditor's own.
    const QStringList notShown{pfnQuantity, pfnAmount, pfn_SS_Quantity, pfn_SS_Amount, pfnAuditingDeltaRemark};
    for (const Column& column : m_carried) {
        if (!notShown.contains(column.name))
            (column.isSubmitted ? m_shownSubmitted : m_shownAudited).push_back(column);
    }

    for (const ORBRecord& resource : m_summary) {
        if (const QStringList key = keyOf(resource, &Column::inProject); !m_resourceOfKey.contains(key))
            m_resourceOfKey.insert(key, resource);
        for (const ORBRecord& detail : VELBidSyncUtils::resourceDetailsOf(resource, nodeID))
            m_unclaimedDetails.emplace(detail.asInteger(pfnResID), detail);
    }
}

void ResourceSync::run()
{
    for (const ORBRecord& resource : m_unitResources) {
        const auto known = m_unclaimedDetails.find(resource.id());
        if (known == m_unclaimedDetails.end()) {
            if (isInUse(resource))
                add(resource);
        } else if (isInUse(resource)) {
            refresh(m_unclaimedDetails.extract(known).mapped(), resource);
        }
    }
    for (const auto& [id, detail] : m_unclaimedDetails)
        retire(detail);
    finishTouchedResources();
}

/// A settlement's project resource shows the root of its submitted code, so roots are what is compared.
QStringList ResourceSync::keyOf(const ORBRecord& row, int Column::*position, KeyPart part) const
{
    QStringList key;
    for (const Column& column : m_key) {
        if (part == KeyPart::Submitted && !column.isSubmitted)
            continue;
        const QString text = row.asString(column.*position);
        key.append(column.name == pfn_SS_Code ? VELResourceUtils::getRootCode(text) : text);
    }
    return key;
}

void ResourceSync::add(const ORBRecord& unitResource)
{
    const ORBRecord detail = newDetailUnder(keyOf(unitResource, &Column::inUnit), {});
    detail.setAsInteger(pfnBidNodeID, m_nodeID);
    detail.setAsInteger(pfnResID, unitResource.id());
    copyColumns(m_carried, detail, &Column::inDetail, unitResource, &Column::inUnit);
    settle(detail);
}

void ResourceSync::refresh(const ORBRecord& detail, const ORBRecord& unitResource)
{
    copyColumns(m_carried, detail, &Column::inDetail, unitResource, &Column::inUnit);
    const ORBRecord resource = resourceOf(detail);
    const QStringList key = keyOf(detail, &Column::inDetail);
    const QStringList formerKey = keyOf(resource, &Column::inProject);
    if (key == formerKey)
        return settle(detail);

    // A resource of this node alone changes in place, so that rows which refer to it still find it.
    if (detail.table().recordCount() == 1 && !m_resourceOfKey.contains(key)) {
        if (m_resourceOfKey.value(formerKey) == resource)
            m_resourceOfKey.remove(formerKey);
        m_resourceOfKey.insert(key, resource);
        return settle(detail);
    }
    // Submitted figures stay with the resource they were submitted as: an audited code, name or price takes none of
    // them to another row.
    if (holdsSubmittedValues(detail) &&
        keyOf(detail, &Column::inDetail, KeyPart::Submitted) == keyOf(resource, &Column::inProject, KeyPart::Submitted))
        return settle(detail);
    const ORBRecord moved = newDetailUnder(key, resource);
    moved.copyFrom(detail, sameNamedFields);
    remove(detail);
    settle(moved);
}

void ResourceSync::retire(const ORBRecord& detail)
{
    if (!holdsSubmittedValues(detail))
        return remove(detail);
    detail.setAsFloat(pfnQuantity, 0);
    detail.setAsFloat(pfnAmount, 0);
}

ORBRecord ResourceSync::newDetailUnder(const QStringList& key, const ORBRecord& formerResource)
{
    ORBRecord& resource = m_resourceOfKey[key];
    if (!resource) {
        resource = m_summary.newRecord();
        if (formerResource && resource.hasField(pfn_SS_ResID))
            resource.copyValue(pfn_SS_ResID, formerResource, pfn_SS_ResID);
        m_summary.append(resource);
    }
    const ORBTable details = resource.asTable(pfnResourceDetail);
    ORBRecord detail = details.newRecord();
    details.append(detail);
    return detail;
}

void ResourceSync::settle(const ORBRecord& detail)
{
    const ORBRecord resource = resourceOf(detail);
    if (detail.recNo() == 0)
        copyColumns(m_shownSubmitted, resource, &Column::inProject, detail, &Column::inDetail);
    // A detail that its unit no longer uses stays only for its submitted figures, and shows no price: a deleted
    // resource has none. The units that still use the resource show what it is audited as.
    const ORBTable details = resource.asTable(pfnResourceDetail);
    if (detail.recNo() == 0 || !isAudited(details[0]))
        copyColumns(m_shownAudited, resource, &Column::inProject, firstAudited(details), &Column::inDetail);
    m_touched[resource.id()] |= holdsSubmittedValues(detail);
}

void ResourceSync::remove(const ORBRecord& detail)
{
    m_touched[resourceOf(detail).id()] |= holdsSubmittedValues(detail);
    detail.Delete();
}

void ResourceSync::finishTouchedResources()
{
    for (const auto& [id, submittedChanged] : m_touched) {
        const ORBRecord resource = m_summary.findByID(id);
        if (submittedChanged) {
            sumUpSubmitted(resource, pfn_SS_Quantity, quantityDecimals);
            sumUpSubmitted(resource, pfn_SS_Amount, amountDecimals);
        }
        const bool hasSubmittedTotal = resource.hasField(pfn_SS_Quantity) && !resource.isNull(pfn_SS_Quantity);
        if (resource.asTable(pfnResourceDetail).recordCount() == 0 && !hasSubmittedTotal)
            resource.Delete();
    }
}

} // namespace

void VELBidSyncUtils::syncResources(const ORBRecord& node, const ORBModel& unit, const QString& regionFields,
                                    const QString& mergeFields)
{
    const ORBTable summary = findBusinessTable(node.model(), ptnResource);
    const ORBTable resources = findBusinessTable(unit, ptnResource);
    if (!summary || !resources || !summary.hasField(pfnResourceDetail))
        return;
    // These rows are derived: their removal is no user's deletion, and nothing may cache and restore them.
    const LockObserversScope unobserved(node.model());
    ResourceSync(summary, node.id(), resources, regionFields.split(SSemicolonDelimiter),
                 mergeFields.split(SSemicolonDelimiter))
        .run();
}

ORBRecordList VELBidSyncUtils::resourceDetailsOf(const ORBRecord& projectResource, int nodeID)
{
    if (!projectResource.hasField(pfnResourceDetail))
        return {};
    return rowsLinkedTo(projectResource.asTable(pfnResourceDetail), pfnBidNodeID, nodeID);
}

bool VELBidSyncUtils::holdsSubmittedValues(const ORBRecord& row)
{
    const ORBTableSchema& schema = row.tableSchema();
    for (int position = 0; position < schema.fieldCount(); ++position) {
        if (schema[position].name.startsWith(c_sSSPrefix) && !row.isNull(position))
            return true;
    }
    return false;
}
