#pragma once

#include "ORBRecord.h"

#include <iterator>

class ORBIndexFiles;

/// Sorts a table by the tags of its rows.
inline const QString tagSortKey = QStringLiteral("@Tag");

/// A table, iterable over its rows in table order. Loops that add or delete rows go over `createRecordList()`.
///
/// Lookups by a stored field use an index that is built on first use and kept up to date, so they may be made once
/// for each row. A filter uses one for an equality term joined to the rest by "and".
class ORBTable
{
public:
    class Iterator;

    ORBTable() = default;
    /// For the model's own use.
    explicit ORBTable(orb::Table* table);
    orb::Table& store() const;

    explicit operator bool() const { return m_table.get() != nullptr; }
    bool operator==(const ORBTable&) const = default;

    const ORBTableSchema& tableSchema() const;
    const QString& name() const { return tableSchema().name(); }
    const QString& nameSpace() const { return tableSchema().nameSpace(); }
    const QString& fullName() const { return tableSchema().fullName(); }
    const QString& displayName() const { return tableSchema().displayName(); }
    TableKind tableKind() const { return tableSchema().kind(); }
    /// The full name equals `fullName`, ignoring case.
    bool isSelfName(const QString& fullName) const;
    bool hasField(const QString& field) const { return tableSchema().indexOf(field) >= 0; }

    ORBDatabase database() const;
    ORBModel model() const;
    /// The cell that holds this nested table; empty for a table of a database.
    ORBField ownerField() const;

    int recordCount() const;
    ORBRecord operator[](int position) const;
    Iterator begin() const;
    Iterator end() const;

    /// The lookups give the first such row in table order, or an empty handle.
    ORBRecord findByID(int id) const;
    ORBRecord locate(const QString& field, const QVariant& value) const;
    ORBRecord locateEx(const QString& filter, int firstPosition = 0) const;
    /// The rows that pass the filter, in table order; all for the empty filter.
    ORBRecordList createRecordList(const QString& filter = {}) const;
    ORBIndexFiles indexFiles() const;

    /// A detached row with a new id and the schema's defaults.
    ORBRecord newRecord() const;
    /// Adds a detached row of this table. An id that is taken, or a parent link that closes a cycle, throws.
    void append(const ORBRecord& row) const { insert(-1, row); }
    /// As `append`, at a position; -1 appends.
    void insert(int position, const ORBRecord& row) const;
    /// Appends a copy of every row of `source`, with its id and its same-named values.
    void appendFrom(const ORBTable& source) const;
    /// Appends the detached rows of this table themselves, and a copy of every other row.
    void appendFrom(const ORBRecordList& rows) const;
    /// Removes all rows. It neither cascades nor tells the observers.
    void clear() const;
    /// Reorders the rows, stably and ascending, by a field or by `tagSortKey`.
    void sort(const QString& key) const;

private:
    orb::Handle<orb::Table> m_table;
};

class ORBTable::Iterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = ORBRecord;
    using difference_type = int;
    using pointer = void;
    using reference = ORBRecord;

    Iterator() = default;
    Iterator(const ORBTable* table, int position) : m_table(table), m_position(position) {}

    ORBRecord operator*() const { return (*m_table)[m_position]; }
    Iterator& operator++()
    {
        ++m_position;
        return *this;
    }
    Iterator operator++(int) { return {m_table, m_position++}; }
    bool operator==(const Iterator&) const = default;

private:
    const ORBTable* m_table = nullptr;
    int m_position = 0;
};

inline ORBTable::Iterator ORBTable::begin() const
{
    return {this, 0};
}

inline ORBTable::Iterator ORBTable::end() const
{
    return {this, recordCount()};
}

/// The index of one field. Index order is table order.
class ORBIndexFile
{
public:
    ORBIndexFile() = default;
    ORBIndexFile(ORBTable table, int field) : m_table(std::move(table)), m_field(field) {}

    explicit operator bool() const { return static_cast<bool>(m_table); }

    ORBRecordList records(const QVariant& value) const;
    /// The first row that holds the value, or an empty handle.
    ORBRecord find(const QVariant& value) const;

private:
    ORBTable m_table;
    int m_field = -1;
};

class ORBIndexFiles
{
public:
    explicit ORBIndexFiles(ORBTable table) : m_table(std::move(table)) {}

    /// Empty when the table lacks the field.
    ORBIndexFile find(const QString& field) const;

private:
    ORBTable m_table;
};

/// The one row of a property table, read and written by field name.
class ORBPropTable : public ORBRecord
{
public:
    ORBPropTable() = default;
    /// Empty when `table` is empty, no property table, or without its row.
    explicit ORBPropTable(const ORBTable& table);
};
