#pragma once

#include "ORBModel.h"

#include <QList>
#include <QStringList>

#include <deque>

/// The rows of a table that passed a filter when the view was made, in table order.
class ORBView : public ORBRecordList
{
public:
    ORBView(const ORBTable& table, const QString& filter) : ORBRecordList(table.createRecordList(filter)) {}
};

/// A row's place in the tree of a data source, which owns the node.
class ORBCustomRowNode
{
public:
    explicit ORBCustomRowNode(ORBRecord record = {}) : m_record(std::move(record)) {}

    /// Empty for the root.
    const ORBRecord& record() const { return m_record; }
    const QList<ORBCustomRowNode*>& children() const { return m_children; }
    /// Every node below this one, in tree order.
    QList<ORBCustomRowNode*> allRowNodes() const;

private:
    friend class ORBDataSource;

    ORBRecord m_record;
    QList<ORBCustomRowNode*> m_children;
};

/// A snapshot of some tables of a database as one tree. A row hangs under its parent in its own table, else under
/// the row that owns it in a table listed earlier, else under the root. Siblings follow the order of the tables,
/// then table order.
class ORBDataSource
{
public:
    /// Tables that the database lacks are passed over.
    ORBDataSource(const ORBDatabase& database, const QStringList& tables);
    ~ORBDataSource() = default;
    Q_DISABLE_COPY_MOVE(ORBDataSource)

    const ORBCustomRowNode* rootNode() const { return &m_root; }
    /// The rows of all nodes, in tree order.
    ORBRecordList records() const;

private:
    ORBCustomRowNode m_root;
    std::deque<ORBCustomRowNode> m_nodes;
};

namespace VELORBUtils {

inline ORBDataSource initDataSource(const ORBDatabase& database, const QStringList& tables)
{
    return {database, tables};
}

} // namespace VELORBUtils
