#pragma once

#include "ORB.h"

#include <QHash>

#include <vector>

/// The audited rows that still wait for a partner, by key. Rows of one key leave in the order they came, and taking
/// one costs the same however many share its key.
class Candidates
{
public:
    Candidates() = default;
    /// All `rows`, each under the text that `keyOf` gives for it.
    template <class Rows, class KeyOf>
    Candidates(const Rows& rows, KeyOf keyOf)
    {
        for (const ORBRecord& row : rows)
            add(keyOf(row), row);
    }

    void add(const QString& key, const ORBRecord& row) { m_queues[key].rows.push_back(row); }
    bool contains(const QString& key) const { return m_queues.contains(key); }

    /// Removes and returns the first row of the key; empty when none is left.
    ORBRecord take(const QString& key)
    {
        const auto queue = m_queues.find(key);
        if (queue == m_queues.end())
            return {};
        ORBRecord row = std::move(queue->rows[queue->taken++]);
        if (queue->taken == queue->rows.size())
            m_queues.erase(queue);
        return row;
    }

private:
    struct Queue
    {
        std::vector<ORBRecord> rows;
        size_t taken = 0;
    };
    QHash<QString, Queue> m_queues;
};
