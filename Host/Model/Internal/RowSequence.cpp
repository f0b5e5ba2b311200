/*
 * Keeps the rows of a table in a gap buffer and gives them rising order labels. Insertion and
 * removal first move the gap to the place of the edit; an insertion then labels the new row from
 * its neighbours. Finding a row's position relies on those labels rising strictly along the
 * sequence.
 */
#include "RowSequence.h"

#include "Store.h"

#include <algorithm>

namespace orb {

namespace {

constexpr qint64 wideSpacing = qint64(1) << 32;
// After a spread, a gap of 65536 can be halved 16 times before the next spread at the same spot.
constexpr qint64 leastSpacingAfterSpread = qint64(1) << 16;

} // namespace

// The row must belong to this sequence; for another one the result is merely where its label would
// fit.
int RowSequence::positionOf(const Row& row) const
{
    // Groups are deleted from their last row to their first.
    if (m_gapStart > 0 && m_slots[m_gapStart - 1] == &row)
        return m_gapStart - 1;
    int low = 0;
    for (int high = size(); low < high;) {
        const int middle = low + (high - low) / 2;
        if ((*this)[middle]->order < row.order)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

std::vector<Ref<Row>> RowSequence::toVector() const
{
    std::vector<Ref<Row>> rows;
    rows.reserve(size());
    for (int position = 0; position < size(); ++position)
        rows.emplace_back((*this)[position]);
    return rows;
}

void RowSequence::insert(int position, Row* row)
{
    // A full buffer grows by half, but by at least 4 slots: 10 rows get 5 more. The new slots lie
    // at the end, so the gap starts there.
    if (m_gapSize == 0) {
        const int count = size();
        const int growth = std::max(4, count / 2);
        m_slots.reserve(count + growth);
        m_slots.resize(count + growth);
        m_gapStart = count;
        m_gapSize = growth;
    }
    moveGapTo(position);
    m_slots[m_gapStart++] = row;
    --m_gapSize;
    retain(row);
    row->attached = true;
    // The label comes last, since it reads the sequence with the new row in place.
    label(position);
}

void RowSequence::remove(int position)
{
    moveGapTo(position);
    // The row just behind the gap is swallowed by widening the gap; its slot keeps a stale pointer
    // that is not read again.
    Row* row = m_slots[m_gapStart + m_gapSize++];
    row->attached = false;
    release(row);
}

void RowSequence::clear()
{
    // Going from the end, each removal after the first shifts just one slot.
    while (size() > 0)
        remove(size() - 1);
}

void RowSequence::moveGapTo(int position)
{
    const auto slots = m_slots.begin();
    if (position < m_gapStart)
        std::copy_backward(slots + position, slots + m_gapStart, slots + m_gapStart + m_gapSize);
    else if (position > m_gapStart && m_gapSize > 0)
        std::copy(slots + m_gapStart + m_gapSize, slots + position + m_gapSize, slots + m_gapStart);
    m_gapStart = position;
}

/// Labels the new row at `position`. Where its neighbours leave no room, an ever wider window is spread out.
void RowSequence::label(int position)
{
    for (int reach = 0;; reach = reach * 2 + 1) {
        const int first = std::max(0, position - reach);
        const int last = std::min(size() - 1, position + reach);
        // One more than the rows in the window, counting the distances on both sides: a single row
        // between labels 8 and 10 has 2 steps of 1 and gets 9.
        const int steps = last - first + 2;
        const bool openBelow = first == 0;
        const bool openAbove = last == size() - 1;

        qint64 spacing = wideSpacing;
        qint64 order = openBelow ? 0 : (*this)[first - 1]->order;
        if (!openAbove && openBelow)
            order = (*this)[last + 1]->order - spacing * steps;
        else if (!openAbove)
            spacing = ((*this)[last + 1]->order - order) / steps;

        // Between 8 and 9 the spacing is 0, so the window widens to 3, 7, 15 rows and so on. It
        // ends at the latest when the window covers the whole sequence, where the spacing is wide.
        if (spacing >= (reach == 0 ? 1 : leastSpacingAfterSpread)) {
            for (int at = first; at <= last; ++at)
                (*this)[at]->order = order += spacing;
            return;
        }
    }
}

} // namespace orb
