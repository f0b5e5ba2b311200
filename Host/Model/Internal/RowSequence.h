#pragma once

#include "ORBRef.h"

#include <vector>

namespace orb {

/// The rows of a table in order; it holds a reference to each.
///
/// It is a gap buffer, so a run of edits at one place costs no more than the rows edited. Every row carries a sparse
/// order label, so its position is found by bisection and indexes can keep table order without being renumbered.
class RowSequence
{
public:
    RowSequence() = default;
    RowSequence(const RowSequence&) = delete;
    RowSequence& operator=(const RowSequence&) = delete;
    ~RowSequence() { clear(); }

    int size() const { return static_cast<int>(m_slots.size()) - m_gapSize; }
    Row* operator[](int position) const { return m_slots[position < m_gapStart ? position : position + m_gapSize]; }
    int positionOf(const Row& row) const;
    std::vector<Ref<Row>> toVector() const;

    void insert(int position, Row* row);
    void remove(int position);
    void clear();

private:
    void moveGapTo(int position);
    void label(int position);

    std::vector<Row*> m_slots;
    int m_gapStart = 0;
    int m_gapSize = 0;
};

} // namespace orb
