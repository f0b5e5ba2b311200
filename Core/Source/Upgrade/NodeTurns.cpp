/*
 * Keeps a cursor over the listed nodes, which passes a node only when it and all those before it
 * have ended.
 */
#include "NodeTurns.h"

void NodeTurns::append(int nodeID)
{
    const std::lock_guard lock(m_mutex);
    m_positions.insert(nodeID, static_cast<int>(m_order.size()));
    m_order.append(nodeID);
}

void NodeTurns::waitForTurn(int nodeID)
{
    std::unique_lock lock(m_mutex);
    const auto position = m_positions.constFind(nodeID);
    if (position == m_positions.cend())
        return;
    m_moved.wait(lock, [&] { return m_next >= *position; });
}

void NodeTurns::endTurn(int nodeID)
{
    {
        const std::lock_guard lock(m_mutex);
        m_ended.insert(nodeID);
        // With nodes 7, 8 and 9, the end of 8 alone leaves the cursor at 0; when 7 ends it moves
        // to 2, and 9 may go.
        while (m_next < m_order.size() && m_ended.contains(m_order[m_next]))
            ++m_next;
    }
    m_moved.notify_all();
}
