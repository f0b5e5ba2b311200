#pragma once

#include "ORBRef.h"

#include <vector>

namespace orb {

/// Some rows of a table, in table order; good until the table changes.
class RowRun
{
public:
    RowRun() = default;
    /// `count` rows from `first` on, which skip `gapSize` slots from position `gapStart` on.
    RowRun(Row* const* first, int count, int gapStart = 0, int gapSize = 0)
        : m_first(first), m_count(count), m_gapStart(gapStart), m_gapSize(gapSize)
    {}

    int size() const { return m_count; }
    Row* operator[](int at) const { return m_first[at < m_gapStart ? at : at + m_gapSize]; }

private:
    Row* const* m_first = nullptr;
    int m_count = 0;
    int m_gapStart = 0;
    int m_gapSize = 0;
};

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
    RowRun run(int first, int count) const { return {m_slots.data() + first, count, m_gapStart - first, m_gapSize}; }
    RowRun all() const { return run(0, size()); }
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
