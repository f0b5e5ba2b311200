#include "DeletedRowCache.h"

#include "CacheFormat.h"
#include "KAVConvStorage.h"
#include "KAVDeleteHandleUtils.h"
#include "KAVResourceUtils.h"
#include "MIRStrings.h"

#include <algorithm>

using namespace cacheFormat;

namespace {

int ownerIDOf(const ORBRecord& nestedRow)
{
    return nestedRow.table().ownerField().record().id();
}

/// The audited value that a business row needs to come back where it was; empty for most tables.
QString extraFieldOf(const ORBTableSchema& table)
{
    static const orb::NameMap<QString> byPlainName{
        {ptnNormItem, pfnNormItemType},          {ptnResource, pfnOriginalResID},
        {ptnSummary, pfnTradeSummaryID},         {ptnMeasureItemTitle, pfnTradeSummaryID},
        {ptnMeasureItem, pfnAutoTradeSummaryID},
    };
    const auto found = byPlainName.find(table.name());
    return found == byPlainName.end() ? QString() : found->second;
}

} // namespace

DeletedRowCache::DeletedRowCache(IKAVService* service)
    : m_model(createCacheModel()), m_log(businessTable(m_model, logTable)), m_service(service)
{}

ORBModel DeletedRowCache::createCacheModel()
{
    ORBTableSchema log(logTable);
    log.addField(ORBFieldSchema::key(logKey));
    log.addField(ORBFieldSchema::data(logDatabase, DataType::Text));
    log.addField(ORBFieldSchema::data(pfnTableName, DataType::Text));
    log.addField(ORBFieldSchema::data(logRowID, DataType::Integer));

    ORBModel model = orbEngine({}).createModel(false, createWYNEngine());
    const ModeScope schemaChange(model, ModelMode::SchemaChange, ModelMode::Normal);
    model.addDatabase(dbnBusinessDB).addTable(log);
    model.addDatabase(dbnAuditingDB);
    return model;
}

bool DeletedRowCache::needCacheRecord(const ORBRecord& row) const
{
    return isCacheable(row.tableSchema().fullName()) &&
           (!isBusinessDBRecord(row) || KAVDeleteHandleUtils::needCacheDataCenter(row, m_service));
}

bool DeletedRowCache::needCacheTitleRecord(const ORBRecord& row) const
{
    return isCacheable(row.tableSchema().fullName()) && hasCachedChildOfTitle(row);
}

bool DeletedRowCache::hasCachedChildOfTitle(const ORBRecord& title) const
{
    return std::ranges::any_of(m_ownerLinks, [&](const OwnerLink& link) {
        return title.table().isSelfName(link.ownerTable) && link.cachedRows.find(title.id());
    });
}

void DeletedRowCache::cacheDeletedRow(const ORBRecord& row)
{
    const QString& ownName = row.tableSchema().fullName();
    const NestedTwinTable* nested = row.table().ownerField() ? findNestedTwinOf(ownName) : nullptr;
    ORBTable table = cacheTableNamed(nested ? cacheTableNameOf(*nested) : ownName, row, nested);
    if (const ORBRecord namesake = nested ? table.findByID(row.id()) : ORBRecord();
        namesake && namesake.asInteger(nested->ownerField) != ownerIDOf(row))
        table = cacheTableNamed(table.fullName() + ownerMark + intToStr(ownerIDOf(row)), row, nested);

    const ORBRecord cached = copyRowToCache(table, row, nested);
    if (cached && isBusinessDBRecord(row) && (isDetailLine(row) || KAVConvStorage::isNormItem(row)))
        resetCachedResID(cached, row);
}

ORBTable DeletedRowCache::cacheTableNamed(const QString& name, const ORBRecord& row, const NestedTwinTable* nested)
{
    const ORBTable table = m_model.findTable(row.database().name(), name);
    return table ? table : createCacheTable(name, row, nested);
}

ORBTable DeletedRowCache::createCacheTable(const QString& name, const ORBRecord& row, const NestedTwinTable* nested)
{
    const ORBTableSchema& source = row.tableSchema();
    const bool isBusiness = isBusinessDBRecord(row);
    const QString prefix = isAuditingDBRecord(row) ? QString() : c_sSSPrefix;

    ORBTableSchema schema(name, nested ? TableKind::Rows : source.kind());
    addCacheField(schema, ORBFieldSchema::data(pfnRecNo, DataType::Integer));
    for (const ORBFieldSchema& field : source) {
        if (needCacheField(field, isBusiness, prefix))
            addCacheField(schema, field.kind == FieldKind::Key ? ORBFieldSchema::key(field.name)
                                                               : ORBFieldSchema::data(field.name, field.dataType));
    }
    if (const QString extra = nested ? nested->ownerField : extraFieldOf(source); isBusiness && !extra.isEmpty())
        addCacheField(schema, ORBFieldSchema::data(extra, DataType::Integer));
    addCacheField(schema, ORBFieldSchema::data(pfnIsRealDel, DataType::Boolean, QStringLiteral("true")));

    const ModeScope schemaChange(m_model, ModelMode::SchemaChange, ModelMode::Normal);
    ORBTable table = m_model.find(row.database().name()).addTable(schema);
    for (const ORBFieldSchema& field : source) {
        if (isBusiness && field.owning && table.hasField(field.name))
            m_ownerLinks.push_back({field.masterTableName, table.indexFiles().find(field.name)});
    }
    return table;
}

void DeletedRowCache::addCacheField(ORBTableSchema& schema, ORBFieldSchema field)
{
    if (!schema.findFieldSchema(field.name))
        schema.addField(std::move(field));
}

bool DeletedRowCache::needCacheField(const ORBFieldSchema& field, bool isBusiness, const QString& prefix)
{
    static const QStringList alwaysKept{pfnIsVisible, pfn_GrossRateTempletID, pfnExtraExpenseID, pfnHashCodeInNormDB,
                                        pfnOtherHSETitleID};
    if (isBusiness && alwaysKept.contains(field.name))
        return true;
    if (field.kind == FieldKind::Calculated)
        return false;
    // A row comes back below the owner it had, even one that is never cached, such as a project summary's node.
    if (field.kind == FieldKind::Link)
        return !isBusiness || field.owning || field.name == pfnPID || isCacheable(field.masterTableName);
    // A twin keeps all its values, the contract's figures too.
    return field.kind == FieldKind::Key || field.name.startsWith(prefix);
}

ORBRecord DeletedRowCache::copyRowToCache(const ORBTable& table, const ORBRecord& row,
                                          const NestedTwinTable* nested) const
{
    if (table.findByID(row.id()))
        return {};
    ORBRecord cached = table.newRecord();
    cached.assign(row);
    cached.setAsInteger(pfnRecNo, row.recNo());
    if (nested)
        cached.setAsInteger(nested->ownerField, ownerIDOf(row));
    else if (table.isSelfName(ptnResource) && isBusinessDBRecord(row))
        cached.setAsInteger(pfnOriginalResID, row.id());
    cached.setAsBoolean(pfnIsRealDel, true);
    table.append(cached);
    logDeletedRow(cached);
    return cached;
}

void DeletedRowCache::logDeletedRow(const ORBRecord& cached) const
{
    const ORBRecord entry = m_log.newRecord();
    entry.setAsString(logDatabase, cached.database().name());
    entry.setAsString(pfnTableName, cached.tableSchema().fullName());
    entry.setAsInteger(logRowID, cached.id());
    m_log.append(entry);
}

void DeletedRowCache::resetCachedResID(const ORBRecord& cached, const ORBRecord& row)
{
    if (!row.hasField(pfnResID) || !row.masterRecord(pfnResID))
        return;
    if (const ORBRecord empty = KAVResourceUtils::findEmptyRecord(row.database()))
        cached.setAsInteger(pfnResID, empty.id());
}

void DeletedRowCache::clear()
{
    m_log.clear();
    m_ownerLinks.clear();
    const ModeScope schemaChange(m_model, ModelMode::SchemaChange, ModelMode::Normal);
    for (const ORBDatabase& database : m_model.databases()) {
        for (const ORBTable& table : database.tables()) {
            if (table != m_log)
                database.removeTable(table.fullName());
        }
    }
}
