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

/// Whether a unit resource or a detail row holds an audited share.
bool isAudited(const ORBRecord& row)
{
    return row.asFloat(pfnQuantity) != 0;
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

ORBRecord resourceOf(const ORBRecord& detail)
{
    return detail.table().ownerField().record();
}

QString submittedName(const QString& name)
{
    return name.startsWith(c_sSSPrefix) ? name : c_sSSPrefix + name;
}

QString auditedName(const QString& name)
{
    return name.startsWith(c_sSSPrefix) ? name.mid(c_sSSPrefix.size()) : name;
}

bool isBlank(const QStringList& key)
{
    return std::all_of(key.begin(), key.end(), [](const QString& part) { return part.isEmpty(); });
}

/// One synchronisation of a node's share in the project's resources.
///
/// A project resource has two faces: the submitted one, its `_SS_` fields, and the audited one. A unit resource has
/// a key of each side, and each of its two shares lies under the project resource whose face of that side has that
/// key: its submitted values in one detail row, its audited quantity and amount in another, or in the same row where
/// both keys lead to one project resource. So an auditor's change of a code or a price moves the audited share
/// alone, and every project resource keeps its submitted figures whole. A face is that of the first detail row that
/// holds a share of its side; with none, it stays as it was.
class ResourceSync
{
public:
    ResourceSync(ORBTable summary, int nodeID, ORBTable unitResources, const QStringList& regionFields,
                 const QStringList& mergeFields);

    void run();

private:
    enum Side { Submitted, Audited };
    static Side opposite(Side side) { return side == Submitted ? Audited : Submitted; }
    using Key = QStringList;
    /// The node's detail rows of one unit resource.
    struct Shares
    {
        ORBRecord submitted; ///< holds its submitted values, and its audited share where both keys agree
        ORBRecord audited;   ///< holds its audited share alone
    };

    Key keyOf(const ORBRecord& row, Side side, int Column::*position) const;
    Key faceOf(const ORBRecord& resource, Side side) const { return keyOf(resource, side, &Column::inProject); }
    bool carriesSubmitted(const ORBRecord& unitResource) const;
    void placeSubmitted(const ORBRecord& unitResource, Shares& shares);
    void placeAudited(const ORBRecord& unitResource, const Shares& shares);
    ORBRecord chooseResource(Side side, const Key& key, const ORBRecordList& current, const Shares& shares,
                             const ORBRecord& unitResource);
    ORBRecord findOneSided(Side shown, const Key& key) const;
    bool holdsOtherShare(const ORBRecord& resource, Side side, const Shares& shares) const;
    ORBRecord newResource(const ORBRecord& unitResource, Side side);
    ORBRecord newDetail(const ORBRecord& resource, const ORBRecord& unitResource);
    ORBRecord moveDetail(const ORBRecord& detail, const ORBRecord& resource);
    void dropAuditedShare(const ORBRecord& detail);
    void retire(const Shares& shares);
    void remove(const ORBRecord& detail);
    void touch(const ORBRecord& resource, bool submittedChanged);
    void index(const ORBRecord& resource, Side side);
    void finishTouchedResources();

    ORBTable m_summary;
    int m_nodeID;
    ORBTable m_unitResources;
    Columns m_key[2];
    bool m_keysAlike; ///< whether the two keys name the same fields, so that a key of one side fits a face of the other
    Columns m_carried[2];
    Columns m_shown[2];                                  ///< those of a face, beside its key
    QHash<Key, std::vector<ORBRecord>> m_resourcesOf[2]; ///< by the face of that side, in table order
    std::map<int, Shares> m_unclaimed;                   ///< by the id of the unit's resource
    std::vector<Shares> m_strays;                        ///< second rows of one share, which older files may hold
    std::map<int, bool> m_touched; ///< id of a project resource: whether submitted values came, went or were refreshed
};

ResourceSync::ResourceSync(ORBTable summary, int nodeID, ORBTable unitResources, const QStringList& regionFields,
                           const QStringList& mergeFields)
    : m_summary(std::move(summary)), m_nodeID(nodeID), m_unitResources(std::move(unitResources))
{
    // The host merges resources of one identity and the same values of the merge fields; each side does so on its
    // own fields.
    QStringList keyNames[2];
    for (const QString& name : identityFields() + mergeFields) {
        keyNames[Submitted].append(submittedName(name));
        keyNames[Audited].append(auditedName(name));
    }
    const ORBTableSchema& unit = m_unitResources.tableSchema();
    const ORBTableSchema& project = m_summary.tableSchema();
    for (const Side side : {Submitted, Audited})
        m_key[side] = sharedColumns(keyNames[side], unit, project);
    m_keysAlike = std::equal(
        m_key[Submitted].begin(), m_key[Submitted].end(), m_key[Audited].begin(), m_key[Audited].end(),
        [](const Column& submitted, const Column& audited) { return submitted.name == c_sSSPrefix + audited.name; });
    // The totals are sums, and the remark on a project resource is the auditor's own.
    const QStringList notShown{pfnQuantity, pfnAmount, pfn_SS_Quantity, pfn_SS_Amount, pfnAuditingDeltaRemark};
    const QStringList carriedNames = keyNames[Submitted] + keyNames[Audited] + pricingFields() + regionFields;
    for (const Column& column : sharedColumns(carriedNames, unit, project)) {
        const Side side = column.isSubmitted ? Submitted : Audited;
        m_carried[side].push_back(column);
        if (!notShown.contains(column.name))
            m_shown[side].push_back(column);
    }

    for (const ORBRecord& resource : m_summary) {
        for (const Side side : {Submitted, Audited})
            index(resource, side);
        for (const ORBRecord& detail : VELBidSyncUtils::resourceDetailsOf(resource, nodeID)) {
            Shares& shares = m_unclaimed[detail.asInteger(pfnResID)];
            ORBRecord& slot = holdsSubmittedValues(detail) ? shares.submitted : shares.audited;
            if (!slot)
                slot = detail;
            else
                m_strays.push_back(holdsSubmittedValues(detail) ? Shares{detail, {}} : Shares{{}, detail});
        }
    }
}

void ResourceSync::run()
{
    for (const ORBRecord& resource : m_unitResources) {
        if (!isInUse(resource))
            continue;
        auto known = m_unclaimed.extract(resource.id());
        Shares shares = known ? known.mapped() : Shares{};
        if (carriesSubmitted(resource))
            placeSubmitted(resource, shares);
        placeAudited(resource, shares);
    }
    for (const auto& [id, shares] : m_unclaimed)
        retire(shares);
    for (const Shares& shares : m_strays)
        retire(shares);
    finishTouchedResources();
}

/// A settlement's project resource shows the root of its submitted code, so roots are what is compared.
ResourceSync::Key ResourceSync::keyOf(const ORBRecord& row, Side side, int Column::*position) const
{
    Key key;
    for (const Column& column : m_key[side]) {
        const QString text = row.asString(column.*position);
        key.append(column.name == pfn_SS_Code ? VELResourceUtils::getRootCode(text) : text);
    }
    return key;
}

bool ResourceSync::carriesSubmitted(const ORBRecord& unitResource) const
{
    const Columns& columns = m_carried[Submitted];
    return std::any_of(columns.begin(), columns.end(),
                       [&](const Column& column) { return !unitResource.isNull(column.inUnit); });
}

void ResourceSync::placeSubmitted(const ORBRecord& unitResource, Shares& shares)
{
    ORBRecordList current;
    if (shares.submitted)
        current.add(resourceOf(shares.submitted));
    const ORBRecord resource =
        chooseResource(Submitted, keyOf(unitResource, Submitted, &Column::inUnit), current, shares, unitResource);
    if (!shares.submitted)
        shares.submitted = newDetail(resource, unitResource);
    else if (resourceOf(shares.submitted) != resource)
        shares.submitted = moveDetail(shares.submitted, resource);
    // Submitted values are never replaced by null.
    copyColumns(m_carried[Submitted], shares.submitted, &Column::inDetail, unitResource, &Column::inUnit);
    touch(resource, true);
}

void ResourceSync::placeAudited(const ORBRecord& unitResource, const Shares& shares)
{
    if (!isAudited(unitResource)) {
        if (shares.audited)
            remove(shares.audited);
        if (shares.submitted)
            dropAuditedShare(shares.submitted);
        return;
    }
    ORBRecordList current;
    for (const ORBRecord& detail : {shares.submitted, shares.audited}) {
        if (detail)
            current.add(resourceOf(detail));
    }
    const ORBRecord resource =
        chooseResource(Audited, keyOf(unitResource, Audited, &Column::inUnit), current, shares, unitResource);
    ORBRecord holder;
    if (shares.submitted && resourceOf(shares.submitted) == resource) {
        holder = shares.submitted;
        if (shares.audited)
            remove(shares.audited);
    } else {
        if (shares.submitted)
            dropAuditedShare(shares.submitted);
        if (shares.audited && resourceOf(shares.audited) == resource) {
            holder = shares.audited;
        } else {
            if (shares.audited)
                remove(shares.audited);
            holder = newDetail(resource, unitResource);
        }
    }
    copyColumns(m_carried[Audited], holder, &Column::inDetail, unitResource, &Column::inUnit);
    touch(resource, false);
}

/// The project resource of the key: one that holds the share already and shows it, else the first that shows it,
/// else one that shows it on the other side alone, else one that holds the share alone on that side and so changes
/// its face, else a new one.
ORBRecord ResourceSync::chooseResource(Side side, const Key& key, const ORBRecordList& current, const Shares& shares,
                                       const ORBRecord& unitResource)
{
    for (const ORBRecord& resource : current) {
        if (faceOf(resource, side) == key)
            return resource;
    }
    if (const auto found = m_resourcesOf[side].constFind(key); found != m_resourcesOf[side].cend() && !found->empty())
        return found->front();
    if (ORBRecord resource = findOneSided(opposite(side), key))
        return resource;
    for (const ORBRecord& resource : current) {
        if (!holdsOtherShare(resource, side, shares))
            return resource;
    }
    return newResource(unitResource, side);
}

/// The first resource that shows the key on the given side and nothing on the other: the same resource, which the
/// other side lacks so far.
ORBRecord ResourceSync::findOneSided(Side shown, const Key& key) const
{
    const auto found = m_resourcesOf[shown].constFind(key);
    if (!m_keysAlike || found == m_resourcesOf[shown].cend())
        return {};
    for (const ORBRecord& resource : *found) {
        if (isBlank(faceOf(resource, opposite(shown))))
            return resource;
    }
    return {};
}

bool ResourceSync::holdsOtherShare(const ORBRecord& resource, Side side, const Shares& shares) const
{
    for (const ORBRecord& detail : resource.asTable(pfnResourceDetail)) {
        if (detail != shares.submitted && detail != shares.audited &&
            (side == Submitted ? holdsSubmittedValues(detail) : isAudited(detail)))
            return true;
    }
    return false;
}

/// It shows one side alone: a resource made for an audited share holds no submitted value.
ORBRecord ResourceSync::newResource(const ORBRecord& unitResource, Side side)
{
    ORBRecord resource = m_summary.newRecord();
    copyColumns(m_shown[side], resource, &Column::inProject, unitResource, &Column::inUnit);
    m_summary.append(resource);
    index(resource, side);
    return resource;
}

ORBRecord ResourceSync::newDetail(const ORBRecord& resource, const ORBRecord& unitResource)
{
    const ORBTable details = resource.asTable(pfnResourceDetail);
    ORBRecord detail = details.newRecord();
    detail.setAsInteger(pfnBidNodeID, m_nodeID);
    detail.setAsInteger(pfnResID, unitResource.id());
    details.append(detail);
    return detail;
}

ORBRecord ResourceSync::moveDetail(const ORBRecord& detail, const ORBRecord& resource)
{
    const ORBTable details = resource.asTable(pfnResourceDetail);
    ORBRecord moved = details.newRecord();
    details.append(moved);
    moved.copyFrom(detail, sameNamedFields);
    remove(detail);
    return moved;
}

void ResourceSync::dropAuditedShare(const ORBRecord& detail)
{
    detail.setAsFloat(pfnQuantity, 0);
    detail.setAsFloat(pfnAmount, 0);
    touch(resourceOf(detail), false);
}

/// A detail row that holds submitted values stays, with no audited share, when its unit no longer uses the resource.
void ResourceSync::retire(const Shares& shares)
{
    if (shares.submitted)
        dropAuditedShare(shares.submitted);
    if (shares.audited)
        remove(shares.audited);
}

void ResourceSync::remove(const ORBRecord& detail)
{
    const ORBRecord resource = resourceOf(detail);
    const bool heldSubmitted = holdsSubmittedValues(detail);
    detail.Delete();
    touch(resource, heldSubmitted);
}

/// A row that shows a submitted face stands for a submitted resource, as every row of a generated audit does, so its
/// submitted id is its own; without one the audit's marks would call it added.
void markSubmitted(const ORBRecord& resource)
{
    if (resource.hasField(pfn_SS_ResID) && resource.isNull(pfn_SS_ResID))
        resource.setAsInteger(pfn_SS_ResID, resource.id());
}

/// Brings each face of the resource in line with its first detail row that holds a share of that side.
void ResourceSync::touch(const ORBRecord& resource, bool submittedChanged)
{
    m_touched[resource.id()] |= submittedChanged;
    const ORBTable details = resource.asTable(pfnResourceDetail);
    for (const Side side : {Submitted, Audited}) {
        const auto holder = std::find_if(details.begin(), details.end(), [&](const ORBRecord& detail) {
            return side == Submitted ? holdsSubmittedValues(detail) : isAudited(detail);
        });
        if (holder == details.end())
            continue;
        const Key former = faceOf(resource, side);
        copyColumns(m_shown[side], resource, &Column::inProject, *holder, &Column::inDetail);
        if (side == Submitted)
            markSubmitted(resource);
        if (faceOf(resource, side) == former)
            continue;
        if (const auto rows = m_resourcesOf[side].find(former); rows != m_resourcesOf[side].end())
            std::erase(*rows, resource);
        index(resource, side);
    }
}

void ResourceSync::index(const ORBRecord& resource, Side side)
{
    if (Key key = faceOf(resource, side); !isBlank(key))
        m_resourcesOf[side][key].push_back(resource);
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
