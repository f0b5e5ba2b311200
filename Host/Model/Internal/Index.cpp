/*
 * Maps the values of one column to the rows that hold them, so that an equality test need not walk
 * the table. Numbers and ids share one hash, texts have another, and each bucket is kept sorted by
 * row.order. Null numbers and empty texts are left out, and serves tells whether a lookup can
 * answer for a given value. A row must be removed while it still has the value and order it was
 * added with.
 */
#include "Store.h"

#include "MIRStrings.h"

#include <algorithm>
#include <bit>

namespace orb {

namespace {

template <class Bucket>
auto placeOf(Bucket& bucket, const Row& row)
{
    return std::lower_bound(bucket.begin(), bucket.end(), row.order,
                            [](const Row* entry, qint64 order) { return entry->order < order; });
}

template <class Buckets, class Key>
RowRun rowsOf(const Buckets& buckets, const Key& key)
{
    const auto found = buckets.constFind(key);
    if (found == buckets.constEnd())
        return {};
    return {found->constData(), found->size()};
}

} // namespace

bool Index::serves(const Column& column, const WYNData& value)
{
    if (column.memo >= 0 || column.storage == Storage::Table)
        return false;
    // A text equals a number that it reads as, so the number 7 could match both "7" and "7.0",
    // which lie in different buckets.
    if (column.storage == Storage::Text)
        return value.type() == WYNData::Type::Text;
    // False also equals null, which no index holds.
    if (column.schema->dataType == DataType::Boolean || value.type() == WYNData::Type::Boolean)
        return value.type() != WYNData::Type::Text && value.asBoolean();
    return value.type() == WYNData::Type::Number || parseNumber(value.asString());
}

/// Integers are their own keys, which keeps neighbouring ids close in memory.
qint64 Index::keyOf(double number) const
{
    // Adding 0.0 turns -0.0 into 0.0, so that the two zeros, equal but different in their bits,
    // share a key.
    return m_column.schema->dataType == DataType::Integer ? static_cast<qint64>(number)
                                                          : std::bit_cast<qint64>(number + 0.0);
}

template <class Visit>
void Index::withKey(const Row& row, Visit visit)
{
    if (m_column.storage == Storage::Id)
        visit(m_numbers, qint64(row.id));
    else if (m_column.storage == Storage::Number && !std::isnan(row.numbers[m_column.slot]))
        visit(m_numbers, keyOf(row.numbers[m_column.slot]));
    else if (m_column.storage == Storage::Text && !row.texts[m_column.slot].isEmpty())
        visit(m_texts, row.texts[m_column.slot]);
}

void Index::add(Row& row)
{
    withKey(row, [&](auto& buckets, const auto& key) {
        Bucket& bucket = buckets[key];
        if (bucket.isEmpty() || bucket.last()->order < row.order) {
            bucket.append(&row);
            return;
        }
        // Appending first lets the bucket grow geometrically, which its insert does not.
        const auto place = placeOf(bucket, row) - bucket.begin();
        // With orders 1, 4, 7 and a new 5, place is 2: the append gives 1, 4, 7, 5 and the
        // rotation 1, 4, 5, 7. The place is an offset because appending may move the bucket in
        // memory.
        bucket.append(&row);
        std::rotate(bucket.begin() + place, bucket.end() - 1, bucket.end());
    });
}

void Index::remove(Row& row)
{
    withKey(row, [&](auto& buckets, const auto& key) {
        const auto bucket = buckets.find(key);
        bucket->erase(placeOf(*bucket, row));
        // Not by iterator: that would walk over all empty slots to the next entry.
        if (bucket->isEmpty())
            buckets.remove(key);
    });
}

RowRun Index::find(const QString& text) const
{
    return rowsOf(m_texts, text);
}

RowRun Index::find(double number) const
{
    constexpr double beyondAnyInteger = 1e10;
    // The range test comes first because casting a huge number or NaN to qint64 is undefined. In
    // an integer column 2.5 then finds nothing, instead of being cut to key 2.
    const bool isInteger = std::abs(number) < beyondAnyInteger && number == static_cast<double>(qint64(number));
    if (m_column.schema->dataType == DataType::Integer && !isInteger)
        return {};
    return rowsOf(m_numbers, keyOf(number));
}

} // namespace orb
