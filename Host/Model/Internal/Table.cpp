/*
 * Lays rows out in memory and carries out the changes to a table, keeping ids, parent trees,
 * indexes, ascending columns, undo steps and epochs in step. The public setters and insert check
 * first and change afterwards, so a refused change leaves the cells and rows as they were. Rows
 * join through place, except in setRows, and cells are written through change. Undo steps call
 * back into the same methods but mostly below the checks, since they restore a state that was
 * valid before.
 */
#include "Store.h"

#include "Exceptions.h"

#include <algorithm>

namespace orb {

namespace {

// Tables can keep a nested shape alive after the shape that owned it is gone, so the pointers
// upwards must be cleared first. Shape::bind also climbs along them.
void forgetOwners(Shape& shape)
{
    for (const Column& column : shape.columns) {
        if (column.nested) {
            column.nested->owner = nullptr;
            forgetOwners(*column.nested);
        }
    }
}

} // namespace

// One block holds the Row, then its numbers, then its texts. With 3 numbers and 2 texts, the texts
// begin 24 bytes after the numbers. The falling alignments make padding between the parts
// needless.
void* Row::operator new(size_t size, const Shape& shape)
{
    static_assert(alignof(Row) >= alignof(double) && alignof(double) >= alignof(QString));
    return ::operator new(size + shape.defaultNumbers.size() * sizeof(double) +
                          shape.defaultTexts.size() * sizeof(QString));
}

Ref<Row> Row::create(Table* home, int rowId)
{
    const Shape& shape = *home->shape;
    // The array is allocated before the row, because the destructor reads a slot for each nested
    // table and would meet a null array if this allocation failed with the row already made.
    auto nestedTables = shape.nestedCount > 0 ? std::make_unique<Ref<Table>[]>(shape.nestedCount) : nullptr;
    Ref<Row> row(new (shape) Row(home, rowId));
    row->nested = std::move(nestedTables);
    return row;
}

// The cells start right behind the object, at this + 1. The start of texts is worked out from
// numbers, which must stay declared before it.
Row::Row(Table* home, int rowId) noexcept
    : id(rowId), table(home), numbers(reinterpret_cast<double*>(this + 1)),
      texts(reinterpret_cast<QString*>(numbers + home->shape->defaultNumbers.size()))
{
    std::ranges::copy(shape().defaultNumbers, numbers);
    QString* cell = texts;
    for (const QString& text : shape().defaultTexts)
        std::construct_at(cell++, text);
}

// The members are still alive while this body runs, so the shape can be reached through table. The
// nested tables are retired because their rows hold references back to them. The texts were
// constructed in place and must be destroyed by hand.
Row::~Row()
{
    for (int slot = 0; slot < shape().nestedCount; ++slot) {
        if (nested[slot])
            nested[slot]->retire();
    }
    std::destroy_n(texts, shape().defaultTexts.size());
}

Table& Row::nestedTable(int field)
{
    const Column& column = shape().columns[field];
    if (column.storage != Storage::Table)
        shape().fail(field, QStringLiteral("not a nested table"));
    // The new table gets a plain pointer to this row, which retire clears when the row dies.
    if (!nested[column.slot])
        nested[column.slot] = Ref<Table>(new Table(column.nested, this));
    return *nested[column.slot];
}

Table::Table(std::shared_ptr<Shape> tableShape, Row* ownerRow) : shape(std::move(tableShape)), owner(ownerRow)
{
    m_ascending.reset(*shape);
}

// The caller must hold a reference to the table, since the rows released here may hold the others.
void Table::retire()
{
    m_indexes.clear();
    m_rows.clear();
    owner = nullptr;
    // True only for a table that is not nested. The shape of a nested table is shared with its
    // siblings and must stay as it is.
    if (shape->table == this) {
        shape->table = nullptr;
        forgetOwners(*shape);
    }
    // From now on checkNewId refuses rows, so nobody can rebuild the cycle of references through
    // an old handle.
    m_retired = true;
}

// Built on first need, and stored only when complete, so a failure on the way leaves no partial
// index.
Index& Table::index(int field)
{
    m_indexes.resize(shape->columns.size());
    if (!m_indexes[field]) {
        auto built = std::make_unique<Index>(shape->columns[field]);
        for (int position = 0; position < m_rows.size(); ++position)
            built->add(*m_rows[position]);
        m_indexes[field] = std::move(built);
    }
    return *m_indexes[field];
}

RowRun Table::rowsHolding(int field, const WYNData& value)
{
    return shape->columns[field].storage == Storage::Text ? index(field).find(value.asString())
                                                          : rowsHolding(field, value.asFloat());
}

RowRun Table::rowsHolding(int field, double number)
{
    // No value means that m_ascending cannot answer for this field, which is different from an
    // empty run.
    const std::optional<RowRun> run = m_ascending.find(m_rows, field, number);
    return run ? *run : index(field).find(number);
}

Row* Table::findById(int id)
{
    // m_highestId never sinks when rows leave, so it is an upper bound. Adding rows with rising
    // ids thus needs no search for duplicates.
    if (m_rows.size() == 0 || id > m_highestId)
        return nullptr;
    // A table whose ids run without a gap needs no search.
    const qint64 guess = qint64(id) - m_rows[0]->id;
    // With a first id of 10, id 14 is tried at position 4. If row 11 was removed, position 4 holds
    // 15 and the search below takes over.
    if (guess >= 0 && guess < m_rows.size() && m_rows[static_cast<int>(guess)]->id == id)
        return m_rows[static_cast<int>(guess)];
    const RowRun found = rowsHolding(shape->keyField, id);
    return found.size() > 0 ? found[0] : nullptr;
}

void Table::checkNewId(int id)
{
    if (m_retired)
        shape->fail(shape->keyField, QStringLiteral("the table no longer belongs to the model"));
    if (findById(id))
        shape->fail(shape->keyField, QStringLiteral("duplicate id %1").arg(id));
}

/// The level, from 1, of the row `id` under `parent`. Refuses a parent that is the row itself, lies below it or lies
/// too deep.
int Table::levelUnder(int id, int link, double parent)
{
    const int slot = shape->columns[link].slot;
    int depth = 1;
    // For row 3 under 2 under 1 the parent runs through 2, 1 and null, and the result is 3. A null
    // parent gives 1 at once.
    for (; !std::isnan(parent); ++depth) {
        if (parent == id)
            shape->fail(link, QStringLiteral("row %1 would close a cycle of parents").arg(id));
        // Loaded rows may contain a cycle that does not pass through this row. Without this limit
        // the loop would never end.
        if (depth >= maxTreeDepth)
            shape->fail(link, QStringLiteral("row %1 lies too deep, or below a cycle of parents").arg(id));
        const Row* ancestor = findById(static_cast<int>(parent));
        // A parent id without a row ends the chain but still counts as one level.
        parent = ancestor ? ancestor->numbers[slot] : nullNumber;
    }
    return depth;
}

// Gives 0 for a row without children and 2 for a row with a child and a grandchild. Children are
// found by id, so they count even when the row itself is not in the table yet.
int Table::levelsBelow(int id, int link)
{
    int levels = 0;
    const RowRun children = rowsHolding(link, id);
    for (int at = 0; at < children.size(); ++at)
        levels = std::max(levels, 1 + levelsBelow(children[at]->id, link));
    return levels;
}

/// The rows below count too: a tree that grew too deep from its top could be saved but never loaded again.
void Table::checkParent(int id, int link, double parent)
{
    // A row at level 98 with 2 levels below it just fits into 100, and with 3 it is refused.
    const int level = levelUnder(id, link, parent);
    if (level + levelsBelow(id, link) > maxTreeDepth)
        shape->fail(link, QStringLiteral("the rows below row %1 would lie too deep").arg(id));
}

// Runs after loading because a child may come before its parent in the file. Each row's own level
// is checked, so levelsBelow is not needed.
void Table::checkTrees()
{
    for (const int link : shape->treeLinks) {
        for (int position = 0; position < m_rows.size(); ++position)
            levelUnder(m_rows[position]->id, link, m_rows[position]->numbers[shape->columns[link].slot]);
    }
}

void Table::changedRows()
{
    ++shape->model->pendingChanges;
    if (shape->watched)
        ++shape->model->valueEpoch;
}

// Neither checks nor records anything, which is left to its callers. The undo of remove uses it
// too.
void Table::place(int position, Row& row)
{
    m_rows.insert(position, &row);
    m_ascending.check(m_rows, position);
    // Stays set after removal, so that writes to a removed row are still recorded for undo.
    row.everAttached = true;
    m_highestId = std::max<qint64>(m_highestId, row.id);
    shape->noteId(row.id);
    for (const auto& index : m_indexes) {
        if (index)
            index->add(row);
    }
    changedRows();
}

void Table::appendLoaded(Row& row)
{
    checkNewId(row.id);
    place(m_rows.size(), row);
}

void Table::insert(int position, Row& row)
{
    checkNewId(row.id);
    // A detached row's parent links were never checked, so they are checked here, before anything
    // changes.
    for (const int link : shape->treeLinks)
        checkParent(row.id, link, row.numbers[shape->columns[link].slot]);
    place(position, row);
    if (shape->model->journal.isRecording())
        shape->model->journal.record([added = Ref<Row>(&row)] { added->table->remove(*added); });
}

void Table::remove(Row& row)
{
    if (!row.attached)
        return;
    // The table may hold the last reference, and the row is still needed below and for undo.
    const Ref<Row> removed(&row);
    const int position = m_rows.positionOf(row);
    for (const auto& index : m_indexes) {
        if (index)
            index->remove(row);
    }
    // Taking a row out cannot break an ascending order, so m_ascending needs no check.
    m_rows.remove(position);
    changedRows();
    // If this is a nested table, the owner row is kept alive too, because its end would retire the
    // table before the undo could put the row back.
    shape->model->journal.record(
        [removed, position, keptOwner = Ref<Row>(owner)] { removed->table->place(position, *removed); });
}

// Ids and parents are not checked, so the caller must pass rows that fit together. Indexes are
// dropped and come back on demand.
void Table::setRows(const std::vector<Ref<Row>>& rows)
{
    if (shape->model->journal.isRecording()) {
        shape->model->journal.record([table = Ref<Table>(this), before = m_rows.toVector(),
                                      keptOwner = Ref<Row>(owner)] { table->setRows(before); });
    }
    m_indexes.clear();
    m_rows.clear();
    m_ascending.reset(*shape);
    for (const Ref<Row>& row : rows) {
        m_rows.insert(m_rows.size(), row.get());
        m_ascending.check(m_rows, m_rows.size() - 1);
    }
    changedRows();
}

template <class Value>
void Table::change(Row& row, int field, Value& cell, Value value)
{
    Model& model = *shape->model;
    if (row.everAttached && model.journal.isRecording()) {
        // The reference to the cell stays valid because the captured Ref keeps the row alive and
        // rows never move.
        model.journal.record([changed = Ref<Row>(&row), field, &cell, before = cell] {
            changed->table->change(*changed, field, cell, before);
        });
    }
    // The index finds the row by its present value, so it must let go before the cell changes and
    // take the row back afterwards.
    Index* index = row.attached && !m_indexes.empty() ? m_indexes[field].get() : nullptr;
    if (index)
        index->remove(row);
    cell = std::move(value);
    if (index)
        index->add(row);
    if (row.attached && isAscending(field))
        m_ascending.check(m_rows, m_rows.positionOf(row));

    if (!row.attached) {
        row.memos.reset();
        // Its nested rows and its details may have read it all the same.
        if (!row.everAttached && !row.nested)
            return;
    }
    ++model.pendingChanges;
    // Links find a row by its id, whether or not a formula names the key.
    if (shape->columns[field].watched || (field == shape->keyField && shape->watched))
        ++model.valueEpoch;
}

// Links in other rows keep the old id. A detached row skips the checks, which insert makes later.
void Table::setId(Row& row, int id)
{
    if (row.id == id)
        return;
    if (row.attached) {
        checkNewId(id);
        for (const int link : shape->treeLinks)
            checkParent(id, link, row.numbers[shape->columns[link].slot]);
        m_highestId = std::max<qint64>(m_highestId, id);
    }
    // Also done for a detached row, so that takeId does not hand out the same id meanwhile.
    shape->noteId(id);
    change(row, shape->keyField, row.id, id);
}

void Table::setNumber(Row& row, int field, double number)
{
    const Column& column = shape->columns[field];
    double& cell = row.numbers[column.slot];
    // NaN is unequal to itself, so null over null needs its own test. Without it such a write
    // would record an undo step and count as a change.
    if (cell == number || (std::isnan(cell) && std::isnan(number)))
        return;
    if (column.isTreeLink && row.attached)
        checkParent(row.id, field, number);
    change(row, field, cell, number);
}

void Table::setText(Row& row, int field, const QString& text)
{
    QString& cell = row.texts[shape->columns[field].slot];
    if (cell.size() != text.size() || cell != text)
        change(row, field, cell, text);
}

} // namespace orb
