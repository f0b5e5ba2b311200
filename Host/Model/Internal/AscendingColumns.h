#pragma once

#include "RowSequence.h"

#include <QVarLengthArray>

#include <optional>

namespace orb {

struct Shape;

/// The key and link fields of a table whose values never fall in table order, null being the lowest.
///
/// Most are like that, since rows are made in the order of their masters. The rows of one value then lie together and
/// are found in the table itself, starting from the last find, so neither a walk over a unit nor a single edit has to
/// pay for an index. A field that falls out of order, or is searched all over, is given up until the next `reset`.
class AscendingColumns
{
public:
    /// For a table without rows.
    void reset(const Shape& shape);
    /// Gives up the fields in which the new or changed row at `position` is out of order.
    void check(const RowSequence& rows, int position);
    bool contains(int field) const;
    /// None when the field needs an index.
    std::optional<RowRun> find(const RowSequence& rows, int field, double value);

private:
    struct Entry
    {
        double valueIn(const Row* row) const;

        int field;
        int slot; ///< negative for the key
        int lastFound = 0;
        int lastCount = 0;
        int farSearches = 0;
    };

    QVarLengthArray<Entry, 4> m_entries;
};

} // namespace orb
