#include "KAVConvStorage.h"

#include "CacheFormat.h"
#include "ConvCacheCleaner.h"
#include "IVELService.h"
#include "KAVAuditingDBUtils.h"
#include "KAVCacheEvents.h"
#include "KAVResourceUtils.h"
#include "MIRStrings.h"
#include "Matching/MatchingRows.h"
#include "VELORBUtils.h"
#include "VELResourceUtils.h"

#include <algorithm>

namespace {

std::unique_ptr<KAVConvStorage> pending;

bool isPending(const QString& tag)
{
    return pending && pending->getExecTag() == tag;
}

bool isSubmittedField(const ORBFieldSchema& field)
{
    return field.kind != FieldKind::Calculated && field.name.startsWith(c_sSSPrefix);
}

MIRList<KAVLMMInfo> infosOf(const ORBRecordList& lines)
{
    MIRList<KAVLMMInfo> infos;
    for (const ORBRecord& line : lines) {
        if (!line.hasField(pfn_SS_Code) || line.isNull(pfn_SS_Code))
            continue;
        infos.append({.id = line.id(),
                      .resID = line.asInteger(pfnResID),
                      .rootCode = VELResourceUtils::getRootCode(line.asString(pfn_SS_Code)),
                      .usage = line.asFloat(pfn_SS_Usage),
                      .ssValues = KAVConvStorage::storeSSInfo(line),
                      .audiValues = KAVConvStorage::storeAudiFieldInfo(line)});
    }
    return infos;
}

/// A stored line that is still among `lines` needs neither a new row nor its cached copy.
void dropSurvivors(MIRList<KAVLMMInfo>& stored, const ORBRecordList& lines, const ORBModel& cache,
                   const QString& tableName)
{
    for (int position = stored.size() - 1; position >= 0; --position) {
        if (KAVConvStorage::needDelLMMInfoData(lines, stored[position]))
            KAVConvStorage::deleteCacheInfo(cache, stored.takeAt(position).id, tableName);
    }
}

/// The position in `candidates`; -1 when none fits.
int bestCandidate(const ORBRecordList& candidates, const KAVLMMInfo& line)
{
    int fallback = -1;
    for (int position = 0; position < candidates.count(); ++position) {
        const ORBRecord candidate = candidates[position];
        if (KAVConvStorage::isNormItemResource(candidate.masterRecord(pfnNormItemID)))
            return position;
        const ORBRecord resource = matching::resourceOf(candidate);
        if (!resource || VELResourceUtils::getRootCode(resource.asString(pfnCode)) != line.rootCode)
            continue;
        if (sameValue(candidate.asFloat(pfnUsage), line.usage))
            return position;
        if (fallback < 0)
            fallback = position;
    }
    return fallback;
}

/// A detached row that exists for the submitted values alone.
ORBRecord newSubmittedRow(const ORBTable& table, const KAVSSValues& values)
{
    ORBRecord row = table.newRecord();
    KAVConvStorage::resumeSSInfo(row, values);
    matching::markSubmittedOnly(row);
    return row;
}

ORBRecord appendSubNorm(const ORBRecord& parent, const KAVSSValues& values)
{
    ORBRecord norm = newSubmittedRow(parent.table(), values);
    norm.copyValue(pfnCode, norm, pfn_SS_Code);
    norm.copyValue(pfnDescription, norm, pfn_SS_Description);
    norm.copyValue(pfn_Code, norm, pfn_SS_Code);
    norm.copyValue(pfnUnit, norm, pfn_SS_Unit);
    norm.setExpression(pfnQuantityExpr, QStringLiteral("0"));
    // A sub-norm belongs to its parent's bill, title or measure item too.
    matching::copyFields(norm, parent, {pfnBQItemID, pfnNormItemTitleID, pfnMeasureItemID});
    norm.setAsInteger(pfnPID, parent.id());
    parent.table().append(norm);
    return norm;
}

} // namespace

KAVConvStorage::~KAVConvStorage() = default;

KAVConvStorage* KAVConvStorage::getInstance(const QString& tag)
{
    if (!pending)
        pending = std::make_unique<KAVConvStorage>(tag);
    return pending.get();
}

void KAVConvStorage::freeInstance()
{
    pending.reset();
}

void KAVConvStorage::execStoreLMMInfo(const ORBRecordList& lines, const QString& tag)
{
    if (pending)
        return;
    auto store = std::make_unique<KAVConvStorage>(tag);
    store->storeLMMInfo(lines);
    pending = std::move(store);
}

void KAVConvStorage::execStoreNormInfo(const ORBRecord& norm, const ORBRecordList& lines, const QString& /*tag*/)
{
    if (pending)
        pending->storeNormInfo(norm, lines);
}

void KAVConvStorage::execResumeLMMInfo(const ORBModel& cache, const ORBRecord& norm, const QString& tag,
                                       IVELJobService* service)
{
    if (isPending(tag))
        std::exchange(pending, nullptr)->resumeLMMInfo(cache, norm, service);
}

void KAVConvStorage::execResumeNormInfo(const ORBModel& cache, const ORBRecord& parent, const QString& tag)
{
    if (isPending(tag))
        pending->resumeNormInfo(cache, parent);
}

void KAVConvStorage::storeLMMInfo(const ORBRecordList& lines)
{
    m_norms.clear();
    m_lines = infosOf(lines);
}

void KAVConvStorage::storeNormInfo(const ORBRecord& norm, const ORBRecordList& lines)
{
    if (!isHaveSSInfo(norm))
        return;
    const ORBRecord parent = norm.masterRecord(pfnPID);
    m_norms.append({.parentCode = parent ? parent.asString(pfnCode) : QString(),
                    .code = norm.asString(pfnCode),
                    .ssValues = storeSSInfo(norm),
                    .audiValues = storeAudiFieldInfo(norm),
                    .lines = infosOf(lines),
                    .id = norm.id()});
}

void KAVConvStorage::resumeLMMInfo(const ORBModel& cache, const ORBRecord& norm, IVELJobService* service)
{
    MIRList<KAVLMMInfo> lines = std::exchange(m_lines, {});
    UpdateScope update(norm.model());
    resumeNormLMMInfos(cache, norm, VELORBUtils::getTableInSameNameSpace(norm, ptnLMMDetail), lines);
    update.commit();
    if (service)
        TEF::raise<VELAfterResumeLMMInfoEvent>(service->plugins(), norm);
}

void KAVConvStorage::resumeNormLMMInfos(const ORBModel& cache, const ORBRecord& norm, const ORBTable& table,
                                        MIRList<KAVLMMInfo>& lines)
{
    const ORBRecordList candidates = rowsLinkedTo(table, pfnNormItemID, norm.id());
    const ORBRecord emptyResource = KAVResourceUtils::assureFindEmptyRecord(table.database());
    delLMMInfoData(candidates, cache, table.fullName());
    dropSurvivors(lines, candidates, cache, table.fullName());
    excludeHaveSSInfoLMM(candidates);

    // From the last stored line to the first, each new one goes right before the line placed just before it, so
    // that the lines keep their order; the first placed, when it is new, is appended.
    int insertPosition = -1;
    for (auto stored = lines.crbegin(); stored != lines.crend(); ++stored) {
        ORBRecord line = getMatchedLMM(candidates, *stored);
        if (!line) {
            line = newSubmittedRow(table, stored->ssValues);
            line.setAsInteger(pfnResID, emptyResource.id());
            line.setAsInteger(pfnNormItemID, norm.id());
            line.setAsFloat(pfnFactor1, 0);
            table.insert(insertPosition, line);
        }
        insertPosition = line.recNo();
        resumeAudiFieldInfo(line, stored->audiValues);
        deleteCacheInfo(cache, stored->id, table.fullName());
    }
}

void KAVConvStorage::resumeNormInfo(const ORBModel& cache, const ORBRecord& parent)
{
    MIRList<KAVNormInfo> norms = std::exchange(m_norms, {});
    if (norms.isEmpty())
        return;
    UpdateScope update(parent.model());
    const ORBRecordList candidates = childrenOf(parent);
    const ORBTable lineTable = VELORBUtils::getTableInSameNameSpace(parent, ptnLMMDetail);
    MIRHash<QString, ORBRecord> placed;
    for (KAVNormInfo& stored : norms) {
        ORBRecord norm = parent.table().findByID(stored.id);
        if (!norm || !isHaveSSInfo(norm))
            norm = recurGetMatchedNorm(candidates, stored.code);
        if (norm)
            resumeSSInfo(norm, stored.ssValues);
        else
            norm = appendSubNorm(findParentNorm(placed, stored.parentCode, parent), stored.ssValues);
        resumeAudiFieldInfo(norm, stored.audiValues);
        resumeNormLMMInfos(cache, norm, lineTable, stored.lines);
        ConvCacheCleaner::removeCachedNorm(parent.table().fullName(), stored.id, cache);
        placed.insert(stored.code, norm);
    }
    update.commit();
}

KAVSSValues KAVConvStorage::storeSSInfo(const ORBRecord& row)
{
    KAVSSValues values;
    const ORBTableSchema& schema = row.tableSchema();
    for (int field = 0; field < schema.fieldCount(); ++field) {
        if (isSubmittedField(schema[field]) && !row.isNull(field))
            values.insert(schema[field].name, row.asString(field));
    }
    return values;
}

KAVAudiValues KAVConvStorage::storeAudiFieldInfo(const ORBRecord& row)
{
    KAVAudiValues values;
    const ORBRecord twin = TwinSlot(row).find();
    for (int position = 0; twin && position < twin.fieldCount(); ++position) {
        if (const ORBField field = twin[position]; needStoreAudiFieldInfo(field, row.tableSchema().primaryKey()))
            values.insert(field.fieldName(), field.asVariant());
    }
    return values;
}

bool KAVConvStorage::needStoreAudiFieldInfo(const ORBField& field, const QString& keyName)
{
    return field.fieldKind() != FieldKind::Calculated && field.fieldKind() != FieldKind::Key &&
           field.fieldName() != keyName;
}

void KAVConvStorage::resumeSSInfo(const ORBRecord& row, const KAVSSValues& values)
{
    const ORBTableSchema& schema = row.tableSchema();
    for (int field = 0; field < schema.fieldCount(); ++field) {
        if (isSubmittedField(schema[field]) && !values.contains(schema[field].name))
            row.setIsNull(field);
    }
    for (auto value = values.begin(); value != values.end(); ++value)
        row.setAsString(value.key(), value.value());
}

void KAVConvStorage::resumeAudiFieldInfo(const ORBRecord& row, const KAVAudiValues& values)
{
    const ORBRecord twin = KAVAuditingDBUtils::getAudiRecByBusRec(row, true);
    for (auto value = values.begin(); twin && value != values.end(); ++value) {
        if (const ORBField field = twin.findField(value.key()))
            field.setAsVariant(value.value());
    }
}

ORBRecord KAVConvStorage::getMatchedLMM(const ORBRecordList& candidates, const KAVLMMInfo& line)
{
    const int position = bestCandidate(candidates, line);
    if (position < 0)
        return {};
    ORBRecord match = candidates[position];
    resumeSSInfo(match, line.ssValues);
    candidates.Delete(position);
    return match;
}

bool KAVConvStorage::isNormItem(const ORBRecord& row)
{
    return row && sameText(row.tableSchema().name(), ptnNormItem);
}

bool KAVConvStorage::isNormItemResource(const ORBRecord& row)
{
    return isNormItem(row) && row.asEnum<NormItemType>(pfnNormItemType) == NormItemType::Resource &&
           !row.isNull(pfnResID);
}

bool KAVConvStorage::isHaveSSInfo(const ORBRecord& row, const ORBRecord& /*other*/)
{
    return !row.isNull(pfn_SS_Code);
}

void KAVConvStorage::excludeHaveSSInfoLMM(const ORBRecordList& candidates)
{
    for (int position = candidates.count() - 1; position >= 0; --position) {
        if (cacheFormat::isSubmitted(candidates[position]))
            candidates.Delete(position);
    }
}

void KAVConvStorage::delLMMInfoData(const ORBRecordList& lines, const ORBModel& cache, const QString& tableName)
{
    dropSurvivors(m_lines, lines, cache, tableName);
}

bool KAVConvStorage::needDelLMMInfoData(const ORBRecordList& lines, const KAVLMMInfo& line)
{
    return std::ranges::any_of(lines, [&](const ORBRecord& row) { return row.id() == line.id && isHaveSSInfo(row); });
}

void KAVConvStorage::deleteCacheInfo(const ORBModel& cache, int id, const QString& tableName)
{
    ConvCacheCleaner::removeCachedLine(tableName, id, cache);
}

ORBRecord KAVConvStorage::recurGetMatchedNorm(const ORBRecordList& candidates, const QString& code)
{
    for (const ORBRecord& candidate : candidates) {
        if (candidate.asString(pfnCode) == code && !cacheFormat::isSubmitted(candidate))
            return candidate;
        if (ORBRecord below = recurGetMatchedNorm(childrenOf(candidate), code))
            return below;
    }
    return {};
}

ORBRecord KAVConvStorage::findParentNorm(const MIRHash<QString, ORBRecord>& placed, const QString& parentCode,
                                         const ORBRecord& fallback)
{
    return parentCode.isEmpty() ? fallback : placed.value(parentCode, fallback);
}
