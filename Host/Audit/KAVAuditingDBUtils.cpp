#include "KAVAuditingDBUtils.h"

TwinSlot::TwinSlot(ORBRecord row)
    : m_row(std::move(row)), m_table(findAuditingTable(m_row.model(), m_row.tableSchema().fullName()))
{
    if (m_table)
        return;
    m_nested = findNestedTwinOf(m_row.tableSchema().fullName());
    if (m_nested)
        m_table = findAuditingTable(m_row.model(), m_nested->twinTable);
}

ORBRecord TwinSlot::find() const
{
    const ORBIndexFile links = m_table ? m_table.indexFiles().find(m_row.tableSchema().primaryKey()) : ORBIndexFile();
    if (!links)
        return {};
    if (!m_nested)
        return links.find(m_row.id());
    for (const ORBRecord& twin : links.records(m_row.id())) {
        if (twin.value(m_nested->ownerField) == ownerID())
            return twin;
    }
    return {};
}

void TwinSlot::attach(const ORBRecord& twin) const
{
    if (const ORBField link = twin.findField(m_row.tableSchema().primaryKey()))
        link.setAsInteger(m_row.id());
    if (m_nested)
        twin.setAsInteger(m_nested->ownerField, ownerID());
    if (twin.isDetached())
        m_table.append(twin);
}

int TwinSlot::ownerID() const
{
    return m_row.table().ownerField().record().id();
}

ORBRecord KAVAuditingDBUtils::getAudiRecByBusRec(const ORBRecord& row, bool create)
{
    const TwinSlot slot(row);
    ORBRecord twin = slot.find();
    if (!twin && create && slot.table()) {
        twin = slot.table().newRecord();
        slot.attach(twin);
    }
    return twin;
}

QString KAVAuditingDBUtils::getTableNameByBusiRec(const ORBRecord& row)
{
    const QString& name = row.tableSchema().fullName();
    const NestedTwinTable* nested = findNestedTwinOf(name);
    return nested ? nested->twinTable : name;
}
