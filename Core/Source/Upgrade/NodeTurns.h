#pragma once

#include <QHash>
#include <QSet>

#include <condition_variable>
#include <mutex>

/// Lets the workers of one batch write their units into the project one at a time, in the order of their nodes,
/// whatever the order in which their own work ends: the rows and ids that they add then come out the same for the same
/// input. Workers start in that order, so a turn never waits for a worker that has not started. Any thread may call.
class NodeTurns
{
public:
    /// Lists the next node, before any worker starts.
    void append(int nodeID);
    /// Blocks until every node listed before this one has ended its turn. A node that is not listed waits for none.
    void waitForTurn(int nodeID);
    /// Ends the node's turn, or gives it up when the node takes none. Ending it again does nothing.
    void endTurn(int nodeID);

private:
    std::mutex m_mutex;
    std::condition_variable m_moved;
    QList<int> m_order;
    QHash<int, int> m_positions;
    QSet<int> m_ended;
    int m_next = 0; ///< the position whose turn it is
};

/// The turn of one node for as long as it lives; without turns it waits for nothing.
class [[nodiscard]] NodeTurn
{
public:
    NodeTurn(NodeTurns* turns, int nodeID) : m_turns(turns), m_nodeID(nodeID)
    {
        if (m_turns)
            m_turns->waitForTurn(m_nodeID);
    }
    ~NodeTurn()
    {
        if (m_turns)
            m_turns->endTurn(m_nodeID);
    }
    NodeTurn(const NodeTurn&) = delete;
    NodeTurn& operator=(const NodeTurn&) = delete;

private:
    NodeTurns* m_turns;
    int m_nodeID;
};
