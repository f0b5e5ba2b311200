/*
 * Implements the table handle and the index handles over a shared store. Methods that need rows or
 * schema reach them through `store()`, which throws for an empty handle, so they make no such
 * check themselves. Lookups by value walk the rows through `forEachHolding` and lookups by filter
 * through a compiled filter; both hand back handles to the stored rows, not copies. Inserting
 * checks the position and the row's table before the store is changed, while clearing and sorting
 * replace the whole row list at once.
 */
#include "ORBTable.h"

#include "Exceptions.h"
#include "Internal/Language.h"
#include "MIRStrings.h"

#include <algorithm>

namespace {

// Shared by reading and inserting, whose ranges differ: a table of 3 rows can be read at 0 to 2,
// but inserted into at -1 to 3.
[[noreturn]] void failPosition(const ORBTable& table, int position)
{
    throw ORBException(QStringLiteral("table %1 has no row at position %2").arg(table.fullName(), intToStr(position)));
}

/// Calls `visit` with each row whose field equals the value, in table order, until it returns false.
template <class Visit>
void forEachHolding(orb::Table& table, int field, const QVariant& sought, Visit visit)
{
    const WYNData value = WYNData::fromVariant(sought);
    // Whether an index can answer depends on the column and on the value sought; otherwise the run
    // is the whole table.
    const bool isIndexed = orb::Index::serves(table.shape->columns[field], value);
    const orb::RowRun rows = isIndexed ? table.rowsHolding(field, value) : table.rows().all();
    for (int at = 0; at < rows.size(); ++at) {
        // Rows from the index count as matches without a comparison. A scanned row must first
        // equal the value, and one that does not never reaches `visit`, so only a match can end
        // the walk.
        if ((isIndexed || orb::equal(orb::read(*rows[at], field), value)) && !visit(*rows[at]))
            return;
    }
}

} // namespace

// The shape is read only for a non-null table, so a null pointer gives an empty handle instead of
// a crash.
ORBTable::ORBTable(orb::Table* table) : m_table(table ? table->shape->model : nullptr, table) {}

orb::Table& ORBTable::store() const
{
    if (!m_table.get())
        throw ORBException(QStringLiteral("an empty table handle was used"));
    return *m_table.get();
}

const ORBTableSchema& ORBTable::tableSchema() const
{
    return store().shape->schema;
}

bool ORBTable::isSelfName(const QString& fullName) const
{
    // Comparing the lengths first rejects most other names before the comparison that ignores
    // case.
    return this->fullName().size() == fullName.size() && orb::NameEqual()(this->fullName(), fullName);
}

ORBDatabase ORBTable::database() const
{
    return ORBDatabase(store().shape->database);
}

ORBModel ORBTable::model() const
{
    return ORBModel(store().shape->model);
}

ORBField ORBTable::ownerField() const
{
    return store().owner ? ORBField(ORBRecord(store().owner), store().shape->ownerField) : ORBField();
}

int ORBTable::recordCount() const
{
    return store().rows().size();
}

ORBRecord ORBTable::operator[](int position) const
{
    if (position < 0 || position >= recordCount())
        failPosition(*this, position);
    return ORBRecord(store().rows()[position]);
}

ORBRecord ORBTable::findByID(int id) const
{
    return ORBRecord(store().findById(id));
}

ORBRecord ORBTable::locate(const QString& field, const QVariant& value) const
{
    return ORBIndexFile(*this, ORBFieldRef(field).positionIn(tableSchema())).find(value);
}

ORBRecord ORBTable::locateEx(const QString& filter, int firstPosition) const
{
    orb::Row* found = nullptr;
    orb::compileFilter(filter, *store().shape).forEach(store(), nullptr, [&](orb::Row& row) {
        // The start is inclusive: with matches at 0 and 3, a start of 1 gives row 3, and so does a
        // start of 3. To go on after a hit, pass its position plus one. Without a positive start
        // the position is not looked up at all.
        if (firstPosition <= 0 || store().rows().positionOf(row) >= firstPosition)
            found = &row;
        // Returning false ends the walk at the first accepted row.
        return !found;
    });
    return ORBRecord(found);
}

ORBRecordList ORBTable::createRecordList(const QString& filter) const
{
    ORBRecordList rows;
    orb::compileFilter(filter, *store().shape).forEach(store(), nullptr, [&](orb::Row& row) {
        rows.add(ORBRecord(&row));
        return true;
    });
    return rows;
}

ORBIndexFiles ORBTable::indexFiles() const
{
    return ORBIndexFiles(*this);
}

ORBRecord ORBTable::newRecord() const
{
    return ORBRecord(store().newRow().get());
}

void ORBTable::insert(int position, const ORBRecord& row) const
{
    // The row count itself is valid here, as it means the place after the last row.
    if (position < -1 || position > recordCount())
        failPosition(*this, position);
    // The stores are compared by address, so a row of another table is refused even if both have
    // the same fields. Such rows go through `appendFrom`, which copies them.
    if (row.row().table.get() != &store() || !row.isDetached())
        throw ORBException(QStringLiteral("table %1 takes only detached rows of its own").arg(fullName()));
    store().insert(position < 0 ? recordCount() : position, row.row());
}

void ORBTable::appendFrom(const ORBTable& source) const
{
    orb::appendCopies(store(), source.store());
}

void ORBTable::appendFrom(const ORBRecordList& rows) const
{
    for (const ORBRecord& row : rows) {
        // The same condition that `insert` demands, so a row that passes is taken as it is and any
        // other is copied.
        if (row.row().table.get() == &store() && row.isDetached()) {
            append(row);
        } else {
            const ORBRecord copy = newRecord();
            // The copy is filled while still detached, so that it enters the table with its values
            // in place.
            copy.assign(row);
            append(copy);
        }
    }
}

void ORBTable::clear() const
{
    store().setRows({});
}

void ORBTable::sort(const QString& key) const
{
    // -1 stands for the tag, which is no column; `keyOf` tells the two cases apart by the sign.
    const int field = key == tagSortKey ? -1 : ORBFieldRef(key).positionIn(tableSchema());
    const auto keyOf = [field](const orb::Ref<orb::Row>& row) {
        // The tag is wrapped as a number so that tags and field values share one comparison.
        return field < 0 ? WYNData(static_cast<double>(row->tag)) : orb::read(*row, field);
    };
    const auto before = [&](const auto& a, const auto& b) { return orb::compare(keyOf(a), keyOf(b)) < 0; };

    auto rows = store().rows().toVector();
    // Rows already in order leave the store untouched. Equal neighbours count as ordered, so keys
    // 1, 2, 2 return here.
    if (std::is_sorted(rows.begin(), rows.end(), before))
        return;
    // Rows with equal keys keep their order: rows a, b, c with keys 2, 1, 2 become b, a, c.
    std::stable_sort(rows.begin(), rows.end(), before);
    store().setRows(rows);
}

ORBRecordList ORBIndexFile::records(const QVariant& value) const
{
    ORBRecordList rows;
    forEachHolding(m_table.store(), m_field, value, [&](orb::Row& row) {
        rows.add(ORBRecord(&row));
        return true;
    });
    return rows;
}

ORBRecord ORBIndexFile::find(const QVariant& value) const
{
    orb::Row* found = nullptr;
    forEachHolding(m_table.store(), m_field, value, [&](orb::Row& row) {
        found = &row;
        // Stops at the first match, where `records` goes on to gather them all.
        return false;
    });
    return ORBRecord(found);
}

ORBIndexFile ORBIndexFiles::find(const QString& field) const
{
    const int position = m_table.tableSchema().indexOf(field);
    // A missing field gives an empty handle that callers can test, not an index on field -1.
    return position < 0 ? ORBIndexFile() : ORBIndexFile(m_table, position);
}

// The handle is tested first because asking an empty one for its kind or count throws. Only the
// first row is used.
ORBPropTable::ORBPropTable(const ORBTable& table)
    : ORBRecord(table && table.tableKind() == TableKind::Properties && table.recordCount() > 0 ? table[0] : ORBRecord())
{}
