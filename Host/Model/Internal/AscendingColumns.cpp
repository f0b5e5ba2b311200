#include "AscendingColumns.h"

#include "Store.h"

#include <algorithm>

namespace orb {

namespace {

/// A search that ends more rows away than this from where it began is a far one.
constexpr int nearby = 64;
/// A far search costs about as much as indexing this many rows.
constexpr int rowsPerFarSearch = 16;

/// The first position below `count` that is not `before` the one sought, else `count`. It takes steps of doubling
/// length from `start`, so the cost goes by the distance and not by the size of the table.
template <class Before>
int searchFrom(int start, int count, Before before)
{
    int low = start;
    int high = start;
    for (int step = 1; high < count && before(high); step *= 2) {
        low = high + 1;
        high += std::min(step, count - high);
    }
    for (int step = 1; low > 0 && high <= start && !before(low - 1); step *= 2) {
        high = low - 1;
        low = std::max(0, low - step);
    }
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (before(middle))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

} // namespace

inline double AscendingColumns::Entry::valueIn(const Row* row) const
{
    const double value = slot < 0 ? row->id : row->numbers[slot];
    return std::isnan(value) ? -std::numeric_limits<double>::infinity() : value;
}

void AscendingColumns::reset(const Shape& shape)
{
    m_entries.clear();
    m_entries.append({shape.keyField, -1});
    for (const int link : shape.links)
        m_entries.append({link, shape.columns[link].slot});
}

void AscendingColumns::check(const RowSequence& rows, int position)
{
    const Row* row = rows[position];
    const Row* previous = position > 0 ? rows[position - 1] : nullptr;
    const Row* next = position + 1 < rows.size() ? rows[position + 1] : nullptr;
    for (int at = m_entries.size() - 1; at >= 0; --at) {
        const Entry& entry = m_entries[at];
        const double value = entry.valueIn(row);
        if ((previous && entry.valueIn(previous) > value) || (next && entry.valueIn(next) < value))
            m_entries.remove(at);
    }
}

bool AscendingColumns::contains(int field) const
{
    return std::ranges::find(m_entries, field, &Entry::field) != m_entries.end();
}

std::optional<RowRun> AscendingColumns::find(const RowSequence& rows, int field, double value)
{
    Entry* const entry = std::ranges::find(m_entries, field, &Entry::field);
    if (entry == m_entries.end())
        return std::nullopt;

    const int count = rows.size();
    const int first = searchFrom(std::min(entry->lastFound, count), count,
                                 [&](int position) { return entry->valueIn(rows[position]) < value; });
    const int end = searchFrom(first + std::min(entry->lastCount, count - first), count,
                               [&](int position) { return entry->valueIn(rows[position]) <= value; });
    entry->lastCount = end - first;
    const bool wasFar = std::abs(first - std::exchange(entry->lastFound, first)) > nearby;
    if (wasFar && ++entry->farSearches > count / rowsPerFarSearch)
        m_entries.erase(entry);
    return rows.run(first, end - first);
}

} // namespace orb
