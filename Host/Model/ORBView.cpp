/*
 * Builds one tree from the rows of several tables and flattens it into lists. The constructor
 * takes the tables in the given order, makes the nodes of a table and then hangs each under a
 * parent from the same or an earlier table, or under the root. The data source holds the nodes,
 * and the child lists merely point to them.
 */
#include "ORBView.h"

#include "Internal/Store.h"

#include <QHash>

namespace {

/// The links that can give a row of `table` its parent, the tree's own link first.
std::vector<int> parentLinks(const ORBTable& table, const QStringList& earlierTables)
{
    std::vector<int> links = table.store().shape->treeLinks;
    const ORBTableSchema& schema = table.tableSchema();
    for (int field = 0; field < schema.fieldCount(); ++field) {
        // Only earlier tables qualify, since their nodes exist by the time this table is linked.
        if (schema[field].owning && earlierTables.contains(schema[field].masterTableName, Qt::CaseInsensitive))
            links.push_back(field);
    }
    return links;
}

} // namespace

QList<ORBCustomRowNode*> ORBCustomRowNode::allRowNodes() const
{
    QList<ORBCustomRowNode*> nodes;
    for (ORBCustomRowNode* child : m_children) {
        // A node comes before its descendants: A with child B, followed by sibling C, gives A, B,
        // C.
        nodes.append(child);
        nodes.append(child->allRowNodes());
    }
    return nodes;
}

ORBDataSource::ORBDataSource(const ORBDatabase& database, const QStringList& tables)
{
    QHash<const orb::Row*, ORBCustomRowNode*> nodeOf;
    QStringList earlierTables;
    for (const QString& name : tables) {
        const ORBTable table = database.findTable(name);
        if (!table)
            continue;
        // All nodes of the table are made before any is linked, as a parent may stand after its
        // child. Appending to a deque leaves the addresses of its elements valid, which the map
        // and the child lists rely on.
        for (const ORBRecord& row : table)
            nodeOf.insert(&row.row(), &m_nodes.emplace_back(row));

        const std::vector<int> links = parentLinks(table, earlierTables);
        const auto parentOf = [&](orb::Row& row) {
            for (const int link : links) {
                // A master without a node yields null, and the next link is tried.
                if (ORBCustomRowNode* parent = nodeOf.value(orb::masterOf(row, link)))
                    return parent;
            }
            return &m_root;
        };
        for (const ORBRecord& row : table)
            parentOf(row.row())->m_children.append(nodeOf.value(&row.row()));
        earlierTables.append(name);
    }
}

ORBRecordList ORBDataSource::records() const
{
    ORBRecordList rows;
    for (const ORBCustomRowNode* node : m_root.allRowNodes())
        rows.add(node->record());
    return rows;
}
