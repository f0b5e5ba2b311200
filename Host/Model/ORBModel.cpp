#include "ORBModel.h"

#include "Exceptions.h"
#include "Internal/Store.h"
#include "MIRStrings.h"
#include "ORBScopes.h"

#include <QDir>
#include <QScopeGuard>

#include <algorithm>

namespace {

void leave(int& depth, const char* what)
{
    if (depth == 0)
        throw ORBException(QStringLiteral("%1 without its begin").arg(what));
    --depth;
}

} // namespace

IORBBeforeDeleteRecordEvent::~IORBBeforeDeleteRecordEvent() = default;

void ORBBeforeDeleteRecordEventList::attach(IORBBeforeDeleteRecordEvent* observer, const QString& table, bool first)
{
    m_entries.insert(first ? m_entries.begin() : m_entries.end(), {observer, table});
}

void ORBBeforeDeleteRecordEventList::detach(IORBBeforeDeleteRecordEvent* observer)
{
    std::erase_if(m_entries, [&](const Entry& entry) { return entry.observer == observer; });
}

bool ORBBeforeDeleteRecordEventList::exist(const IORBBeforeDeleteRecordEvent* observer) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& entry) { return entry.observer == observer; });
}

void ORBBeforeDeleteRecordEventList::notify(const ORBRecord& row) const
{
    // Over a copy, since an observer may attach or detach others.
    for (const Entry& entry : std::vector(m_entries)) {
        if (exist(entry.observer) && (entry.table.isEmpty() || row.table().isSelfName(entry.table)))
            entry.observer->onBeforeDeleteRecord(row);
    }
}

ORBDatabase::ORBDatabase(orb::Database* database) : m_model(database ? database->model : nullptr), m_database(database)
{}

orb::Database& ORBDatabase::store() const
{
    if (!m_database || !m_model)
        throw ORBException(QStringLiteral("an empty database handle was used"));
    return *m_database;
}

const QString& ORBDatabase::name() const
{
    return store().name;
}

const QString& ORBDatabase::aliasName() const
{
    return store().aliasName;
}

ORBModel ORBDatabase::model() const
{
    return ORBModel(store().model);
}

int ORBDatabase::tableCount() const
{
    return static_cast<int>(store().tables.size());
}

ORBTable ORBDatabase::operator[](int position) const
{
    if (position < 0 || position >= tableCount())
        throw ORBException(QStringLiteral("database %1 has no table at position %2").arg(name(), intToStr(position)));
    return ORBTable(store().tables[position].get());
}

std::vector<ORBTable> ORBDatabase::tables() const
{
    std::vector<ORBTable> all;
    for (const auto& table : store().tables)
        all.emplace_back(table.get());
    return all;
}

ORBTable ORBDatabase::findTable(const QString& fullName) const
{
    return ORBTable(store().findTable(fullName));
}

ORBTable ORBDatabase::table(const QString& fullName) const
{
    ORBTable found = findTable(fullName);
    if (!found)
        throw ORBException(QStringLiteral("database %1 has no table %2").arg(name(), fullName));
    return found;
}

ORBTable ORBDatabase::addTable(const ORBTableSchema& schema) const
{
    store().model->beginSchemaChange();
    if (store().model->findDatabase(name()) != m_database)
        throw ORBException(QStringLiteral("database %1 no longer belongs to the model").arg(name()));
    ORBTable added(&store().addTable(schema));
    if (schema.kind() == TableKind::Properties)
        added.append(added.newRecord());
    return added;
}

ORBTable ORBDatabase::reshapeTable(const ORBTableSchema& schema) const
{
    orb::Database& database = store();
    database.model->beginSchemaChange();
    const ORBTable old = table(schema.fullName());
    const orb::Ref<orb::Table> reshaped(new orb::Table(std::make_shared<orb::Shape>(schema, &database)));
    reshaped->shape->table = reshaped.get();

    // Whichever of the two is not in the database at the end is retired.
    orb::Table* discarded = reshaped.get();
    const auto retire = qScopeGuard([&] { discarded->retire(); });
    orb::appendCopies(*reshaped, old.store());
    discarded = &old.store();
    *std::find(database.tables.begin(), database.tables.end(), orb::Ref<orb::Table>(discarded)) = reshaped;
    database.tablesByName[schema.fullName()] = reshaped.get();
    database.model->beginSchemaChange();
    return ORBTable(reshaped.get());
}

void ORBDatabase::removeTable(const QString& fullName) const
{
    store().model->beginSchemaChange();
    const ORBTable removed = table(fullName);
    store().tablesByName.erase(removed.fullName());
    std::erase(store().tables, orb::Ref<orb::Table>(&removed.store()));
    removed.store().retire();
}

orb::Model& ORBModel::store() const
{
    if (!m_model)
        throw ORBException(QStringLiteral("an empty model handle was used"));
    return *m_model;
}

ORBModel ORBModel::create()
{
    return ORBModel(new orb::Model);
}

ORBModel ORBModel::clone() const
{
    ORBModel copy = create();
    const ModeScope schemaChange(copy, ModelMode::SchemaChange);
    for (const ORBDatabase& database : databases()) {
        orb::Database& copied = copy.addDatabase(database.name(), database.aliasName()).store();
        for (const ORBTable& table : database.tables())
            orb::appendCopies(copied.addTable(table.tableSchema()), table.store());
    }
    copy.fetchCommand();
    return copy;
}

int ORBModel::databaseCount() const
{
    return static_cast<int>(store().databases.size());
}

ORBDatabase ORBModel::operator[](int position) const
{
    if (position < 0 || position >= databaseCount())
        throw ORBException(QStringLiteral("the model has no database at position %1").arg(position));
    return ORBDatabase(store().databases[position].get());
}

std::vector<ORBDatabase> ORBModel::databases() const
{
    std::vector<ORBDatabase> all;
    for (const auto& database : store().databases)
        all.emplace_back(database.get());
    return all;
}

ORBDatabase ORBModel::find(const QString& database) const
{
    return ORBDatabase(store().findDatabase(database));
}

ORBTable ORBModel::findTable(const QString& database, const QString& fullName) const
{
    const orb::Database* found = store().findDatabase(database);
    return ORBTable(found ? found->findTable(fullName) : nullptr);
}

ORBTable ORBModel::table(const QString& database, const QString& fullName) const
{
    const ORBDatabase found = find(database);
    if (!found)
        throw ORBException(QStringLiteral("the model has no database %1").arg(database));
    return found.table(fullName);
}

ORBDatabase ORBModel::addDatabase(const QString& name, const QString& aliasName) const
{
    store().beginSchemaChange();
    if (find(name))
        throw ORBException(QStringLiteral("the model already has a database %1").arg(name));
    store().databases.push_back(std::make_unique<orb::Database>(orb::Database{&store(), name, aliasName}));
    return (*this)[databaseCount() - 1];
}

void ORBModel::removeDatabase(const QString& name) const
{
    store().beginSchemaChange();
    const ORBDatabase removed = find(name);
    if (!removed)
        throw ORBException(QStringLiteral("the model has no database %1").arg(name));
    for (const ORBTable& table : removed.tables())
        removed.removeTable(table.fullName());
    auto& all = store().databases;
    const auto place =
        std::find_if(all.begin(), all.end(), [&](const auto& one) { return one.get() == &removed.store(); });
    store().removedDatabases.push_back(std::move(*place));
    all.erase(place);
}

// clang-format off
ModelMode ORBModel::mode() const { return store().mode; }
void ORBModel::setMode(ModelMode mode) const { store().mode = mode; }

void ORBModel::beginUpdate() const { store().journal.begin(); }
void ORBModel::endUpdate() const { store().journal.commit(); }
void ORBModel::cancelUpdate() const { store().journal.undo(); }
void ORBModel::beginTransaction() const { store().journal.begin(); }
void ORBModel::endTransaction() const { store().journal.commit(); }
void ORBModel::rollback() const { store().journal.undo(); }

void ORBModel::beginPauseEvents() const { ++store().pausedEvents; }
void ORBModel::endPauseEvents() const { leave(store().pausedEvents, "endPauseEvents"); }
void ORBModel::beginLockObservers() const { ++store().lockedObservers; }
void ORBModel::endLockObservers() const { leave(store().lockedObservers, "endLockObservers"); }
bool ORBModel::loadModelState() const { return store().loading; }
void ORBModel::setLoadModelState(bool loading) const { store().loading = loading; }
ORBRecordEventContainer& ORBModel::recordEventContainer() const { return store().events; }

qint64 ORBModel::fetchCommand() const { return std::exchange(store().pendingChanges, 0); }
ORBDoCommandMode ORBModel::doCommandMode() const { return store().commandMode; }
void ORBModel::setDoCommandMode(ORBDoCommandMode mode) const { store().commandMode = mode; }
// clang-format on

void ORBModel::batchRemoveRecord(const ORBRecordList& rows) const
{
    for (const ORBRecord& row : rows) {
        if (row.model() != *this)
            throw ORBException(QStringLiteral("a row of %1 belongs to another model").arg(row.table().fullName()));
    }
    for (int position = 0; position < rows.count(); ++position)
        rows[position].Delete();
}

namespace {

void evaluateRows(const ORBTable& table)
{
    const ORBTableSchema& schema = table.tableSchema();
    for (const ORBRecord& row : table) {
        for (int field = 0; field < schema.fieldCount(); ++field) {
            if (schema[field].kind == FieldKind::NestedTable)
                evaluateRows(row.asTable(field));
            else if (schema[field].isExpression() || schema[field].kind == FieldKind::Calculated)
                row.value(field);
        }
    }
}

} // namespace

void evaluateEveryField(const ORBModel& model)
{
    for (const ORBDatabase& database : model.databases()) {
        for (const ORBTable& table : database.tables())
            evaluateRows(table);
    }
}

QString orb::initEngine(const QString& path)
{
    return QDir::cleanPath(path);
}
