#include "KAVNormRestore.h"

#include "CacheFormat.h"
#include "ConvCacheCleaner.h"
#include "IKAVService.h"
#include "IVELService.h"
#include "KAVAuditingDBUtils.h"
#include "KAVChangeExplain.h"
#include "KAVDeleteHandleUtils.h"
#include "KAVUtils.h"
#include "Matching/MatchingRows.h"
#include "VELORBUtils.h"

#include <QSet>

namespace {

std::unique_ptr<KAVNormRestore> instance;

/// The entry point owns the instance while it runs, so a subscriber that starts another restore cannot free it.
std::unique_ptr<KAVNormRestore> takeInstance(IKAVService* service)
{
    KAVNormRestore::getInstance(service);
    return std::move(instance);
}

/// The rows of a business table that point at `id`; none when the model is empty or lacks the table.
ORBRecordList linkedRows(const ORBModel& model, const QString& tableName, const QString& link, int id)
{
    const ORBTable table = model ? findBusinessTable(model, tableName) : ORBTable();
    return table ? rowsLinkedTo(table, link, id) : ORBRecordList();
}

void markDeleted(const ORBRecord& norm)
{
    KAVUtils::setIsRealDel(norm, true);
    norm.setExpression(pfnQuantityExpr, QStringLiteral("0"));
    for (const ORBRecord& subNorm : childrenOf(norm))
        markDeleted(subNorm);
}

} // namespace

KAVNormRestore* KAVNormRestore::getInstance(IKAVService* service)
{
    if (!instance)
        instance = std::make_unique<KAVNormRestore>();
    instance->m_service = service;
    return instance.get();
}

void KAVNormRestore::freeInstance()
{
    instance.reset();
}

void KAVNormRestore::execResumeNormInfos(const ORBModel& first, const ORBModel& second, IKAVService* service)
{
    takeInstance(service)->resumeNormInfos(first, second);
}

void KAVNormRestore::execResumeNormInfos(const ORBRecordList& parents, IKAVService* service)
{
    takeInstance(service)->resumeNormInfos(parents);
}

void KAVNormRestore::dealAppendExplain(const ORBRecord& row) const
{
    KAVChangeExplain::execAppendExplain(row, m_service);
}

void KAVNormRestore::setNormTable(const QString& fullName)
{
    m_normTable = fullName;
    m_lineTable = fullName == ptnCSXMNormItem ? ptnCSXMLMMDetail : ptnFBFXLMMDetail;
}

void KAVNormRestore::initialize(const ORBTable& normTable, const ORBModel& first, const ORBModel& second)
{
    m_firstModel = first;
    m_secondModel = second;
    const bool ofMeasures = normTable.isSelfName(ptnCSXMNormItem);
    setNormTable(ofMeasures ? ptnCSXMNormItem : ptnFBFXNormItem);
    std::tie(m_parentTable, m_parentLink) = ofMeasures ? std::tie(ptnCSXMMeasureItem, pfnMeasureItemID)
                                            : normTable.hasField(pfnBQItemID)
                                                ? std::tie(ptnFBFXBQItem, pfnBQItemID)
                                                : std::tie(ptnFBFXNormItemTitle, pfnNormItemTitleID);
}

void KAVNormRestore::initialize(const ORBTable& parentTable)
{
    m_secondModel = parentTable.model();
    m_parentTable = parentTable.fullName();
    m_parentLink = parentTable.tableSchema().primaryKey();
    if (parentTable.isSelfName(ptnFBFXBQItem) || parentTable.isSelfName(ptnFBFXNormItemTitle))
        setNormTable(ptnFBFXNormItem);
    else if (parentTable.isSelfName(ptnCSXMMeasureItem))
        setNormTable(ptnCSXMNormItem);
}

ORBRecordList KAVNormRestore::topLevelNorms(const ORBTable& norms, int parentID) const
{
    const ORBRecordList topLevel;
    for (const ORBRecord& norm : rowsLinkedTo(norms, m_parentLink, parentID)) {
        if (matching::isRoot(norm))
            topLevel.add(norm);
    }
    return topLevel;
}

void KAVNormRestore::resumeNormInfos(const ORBModel& first, const ORBModel& second)
{
    if (!first || !second)
        return;
    for (const QString& name : {ptnFBFXNormItem, ptnCSXMNormItem}) {
        if (const ORBTable oldNorms = findBusinessTable(first, name))
            resumeNormInfos(oldNorms, first, second);
    }
}

void KAVNormRestore::resumeNormInfos(const ORBTable& oldNorms, const ORBModel& first, const ORBModel& second)
{
    initialize(oldNorms, first, second);
    const ORBTable norms = businessTable(second, m_normTable);
    QSet<int> handledParents;
    for (const ORBRecord& oldNorm : oldNorms.createRecordList()) {
        const int parentID = oldNorm.asInteger(m_parentLink);
        if (!matching::isRoot(oldNorm) || handledParents.contains(parentID) || !needResume(oldNorm))
            continue;
        handledParents.insert(parentID);
        const ORBRecordList candidates = topLevelNorms(oldNorms, parentID);
        for (const ORBRecord& norm : topLevelNorms(norms, parentID))
            resumeNormInfo(norm, candidates, true);
    }
    clearData(oldNorms);
}

void KAVNormRestore::resumeNormInfos(const ORBRecordList& parents)
{
    if (parents.isEmpty())
        return;
    initialize(parents[0].table());
    const ORBTable norms = businessTable(m_secondModel, m_normTable);
    UpdateScope update(m_secondModel);
    for (const ORBRecord& parent : parents) {
        const ORBRecordList topLevel = topLevelNorms(norms, parent.id());
        const ORBRecordList candidates;
        for (const ORBRecord& norm : topLevel) {
            if (norm.asEnum<Symbol>(pfnSymbol) == Symbol::Deleted)
                candidates.add(norm);
        }
        for (const ORBRecord& norm : topLevel)
            resumeNormInfo(norm, candidates, false);
    }
    clearData(norms);
    for (const ORBRecord& parent : parents)
        dealAppendExplain(parent);
    update.commit();
}

bool KAVNormRestore::needResume(const ORBRecord& oldNorm) const
{
    const ORBTable deletedParents = findBusinessTable(m_firstModel, m_parentTable);
    return !deletedParents || !deletedParents.findByID(oldNorm.asInteger(m_parentLink));
}

ORBRecord KAVNormRestore::getMatchedNorm(const ORBRecord& newNorm, const ORBRecordList& candidates) const
{
    const QString code = newNorm.asString(pfnCode);
    const int type = newNorm.asInteger(pfnNormItemType);
    ORBRecord fallback;
    for (int position = candidates.count() - 1; position >= 0; --position) {
        ORBRecord candidate = candidates[position];
        if (m_matched.contains(candidate.id()) || !KAVConvStorage::isHaveSSInfo(candidate) ||
            candidate.asInteger(pfn_SS_NormItemType) != type || candidate.asString(pfn_SS_Code) != code)
            continue;
        if (candidate.asString(pfn_SS_Description) == newNorm.asString(pfnDescription))
            return candidate;
        if (!fallback)
            fallback = candidate;
    }
    return fallback;
}

void KAVNormRestore::resumeNormInfo(const ORBRecord& newNorm, const ORBRecordList& candidates, bool fromFirstModel)
{
    // A norm that has submitted values, its own or received ones, must keep them.
    if (cacheFormat::isSubmitted(newNorm))
        return;
    const ORBRecord oldNorm = getMatchedNorm(newNorm, candidates);
    if (!oldNorm)
        return;
    const ORBModel& oldModel = fromFirstModel ? m_firstModel : m_secondModel;
    storeNormInfo(oldNorm, oldModel);
    doResumeNormInfo(newNorm, oldNorm);
    resumeLMMInfo(newNorm, oldNorm);
    m_matched.insert(oldNorm.id(), newNorm.id());
    dealAppendExplain(newNorm);

    const ORBRecordList oldSubNorms = childrenOf(oldNorm);
    for (const ORBRecord& subNorm : childrenOf(newNorm))
        resumeNormInfo(subNorm, oldSubNorms, fromFirstModel);
    resumeAudiNormInfo(newNorm, oldNorm, oldModel);

    if (!fromFirstModel) {
        adoptSubNorms(newNorm, oldNorm);
        ConvCacheCleaner::removeCachedNorm(m_normTable, oldNorm.id(), cacheModel());
    }
    redirectCachedRows(newNorm, oldNorm);
}

/// The old norm is about to be deleted unheard, with all below it.
void KAVNormRestore::adoptSubNorms(const ORBRecord& newNorm, const ORBRecord& oldNorm) const
{
    for (const ORBRecord& subNorm : childrenOf(oldNorm)) {
        if (m_matched.contains(subNorm.id()) || !KAVDeleteHandleUtils::needCacheNormItemData(subNorm))
            continue;
        subNorm.setAsInteger(pfnPID, newNorm.id());
        markDeleted(subNorm);
        dealAppendExplain(subNorm);
    }
}

/// What still waits in the cache for the old norm will come back below the new one.
void KAVNormRestore::redirectCachedRows(const ORBRecord& newNorm, const ORBRecord& oldNorm) const
{
    const ORBModel cache = cacheModel();
    for (const ORBRecord& subNorm : linkedRows(cache, m_normTable, pfnPID, oldNorm.id()))
        subNorm.setAsInteger(pfnPID, newNorm.id());
    for (const ORBRecord& line : linkedRows(cache, m_lineTable, pfnNormItemID, oldNorm.id()))
        line.setAsInteger(pfnNormItemID, newNorm.id());
}

ORBModel KAVNormRestore::cacheModel() const
{
    return m_firstModel || !m_service ? m_firstModel : m_service->getCacheModel();
}

void KAVNormRestore::storeNormInfo(const ORBRecord& oldNorm, const ORBModel& model)
{
    if (const ORBTable lines = findBusinessTable(model, m_lineTable))
        m_stores[oldNorm.id()].storeLMMInfo(
            cacheFormat::inFormerOrder(rowsLinkedTo(lines, pfnNormItemID, oldNorm.id())));
}

void KAVNormRestore::doResumeNormInfo(const ORBRecord& newNorm, const ORBRecord& oldNorm)
{
    copyRecordValue(newNorm, oldNorm, true);
}

void KAVNormRestore::resumeLMMInfo(const ORBRecord& newNorm, const ORBRecord& oldNorm)
{
    if (m_stores.contains(oldNorm.id()))
        m_stores.take(oldNorm.id()).resumeLMMInfo(cacheModel(), newNorm, dynamic_cast<IVELJobService*>(m_service));
}

void KAVNormRestore::resumeAudiNormInfo(const ORBRecord& newNorm, const ORBRecord& oldNorm, const ORBModel& model) const
{
    const ORBTable twins = findAuditingTable(model, m_normTable);
    const ORBRecord oldTwin = twins ? twins.locate(pfnNormItemID, oldNorm.id()) : ORBRecord();
    const ORBRecord newTwin = KAVAuditingDBUtils::getAudiRecByBusRec(newNorm, true);
    if (!oldTwin || !newTwin)
        return;
    copyRecordValue(newTwin, oldTwin, false);
    oldTwin.Delete();
}

void KAVNormRestore::copyRecordValue(const ORBRecord& target, const ORBRecord& source, bool onlySubmitted)
{
    for (int position = 0; target && source && position < target.fieldCount(); ++position) {
        const ORBField field = target[position];
        if (!onlySubmitted || field.fieldName().startsWith(c_sSSPrefix))
            VELShareORBUtils::assignFieldOnlyValue(field, source.findField(field.fieldName()));
    }
}

void KAVNormRestore::clearData(const ORBTable& table)
{
    const PauseEventsScope paused(table.model());
    for (auto pair = m_matched.cbegin(); pair != m_matched.cend(); ++pair) {
        if (const ORBRecord oldNorm = table.findByID(pair.key()))
            oldNorm.Delete();
    }
    m_matched.clear();
}
