/*
 * Keeps the data model's objects alive and its changes in order: reference counts for models,
 * tables and rows, lookup and creation of tables, and a journal of undo steps. The journal has one
 * list of steps and a stack of marks into it, so that updates can be nested. A schema change is
 * refused outside schema mode or while the journal is open, and otherwise outdates what was
 * remembered before it.
 */
#include "Store.h"

#include "Exceptions.h"
#include "MIRStrings.h"

#include <QScopedValueRollback>

namespace orb {

namespace {

void addReference(Counted* object)
{
    // Relaxed order is enough for taking a reference. Dropping one needs acquire and release, so
    // that the thread that deletes the object sees what the others wrote to it.
    object->references.fetch_add(1, std::memory_order_relaxed);
}

template <class T>
void dropReference(T* object)
{
    if (object->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete object;
}

} // namespace

// clang-format off
void retain(Model* model) noexcept { addReference(model); }
void retain(Table* table) noexcept { addReference(table); }
void retain(Row* row) noexcept { addReference(row); }
void release(Model* model) noexcept { dropReference(model); }
void release(Table* table) noexcept { dropReference(table); }
void release(Row* row) noexcept { dropReference(row); }
// clang-format on

Table* Database::findTable(const QString& fullName) const
{
    const auto found = tablesByName.find(fullName);
    return found == tablesByName.end() ? nullptr : found->second;
}

Table& Database::addTable(const ORBTableSchema& schema)
{
    if (findTable(schema.fullName()))
        throw ORBException(QStringLiteral("database %1 already has a table %2").arg(name, schema.fullName()));
    const Ref<Table> table(new Table(std::make_shared<Shape>(schema, this)));
    // Set only now, since the shape is built before its table.
    table->shape->table = table.get();
    tables.push_back(table);
    tablesByName.emplace(schema.fullName(), table.get());
    return *table;
}

size_t Journal::takeMark()
{
    if (m_marks.empty())
        throw ORBException(QStringLiteral("no update or transaction is open"));
    const size_t mark = m_marks.back();
    m_marks.pop_back();
    return mark;
}

void Journal::commit()
{
    takeMark();
    // An inner commit drops just its mark and keeps its steps, so an outer undo can still revert
    // them.
    if (m_marks.empty())
        m_steps.clear();
}

void Journal::undo()
{
    const size_t mark = takeMark();
    const QScopedValueRollback undoing(m_undoing, true);
    // Newest first, down to the mark: with marks 0 and 3 and five steps, the fifth and fourth run,
    // and three remain for the outer level.
    for (; m_steps.size() > mark; m_steps.pop_back())
        m_steps.back()();
}

Model::~Model()
{
    journal = {};
    for (const auto& database : databases) {
        for (const Ref<Table>& table : database->tables)
            table->retire();
    }
}

Database* Model::findDatabase(const QString& name) const
{
    for (const auto& database : databases) {
        if (NameEqual()(database->name, name))
            return database.get();
    }
    return nullptr;
}

void Model::beginSchemaChange()
{
    if (mode != ModelMode::SchemaChange)
        throw ORBException(QStringLiteral("schemas can be changed in schema mode only"));
    if (journal.isOpen())
        throw ORBException(QStringLiteral("schemas cannot be changed inside an update or a transaction"));
    // Raised only after both checks, so a refused change leaves the epochs as they were. The new
    // valueEpoch makes currentMemo evaluate remembered fields again.
    ++schemaEpoch;
    ++valueEpoch;
}

} // namespace orb
