#pragma once

#include "ORBTable.h"

enum class ModelMode {
    SchemaChange = 0, ///< the only mode in which databases and tables can be added, reshaped or removed
    Building = 1,
    Normal = 2,
};

enum class ORBDoCommandMode { PlainEdit = 0, Undo = 1, Redo = 2 };

/// Hears of every row of a deleted group while the whole group is still in place: twins first, then detail tables
/// before their masters, and within a table from the last position to the first. If it throws, nothing is deleted.
class IORBBeforeDeleteRecordEvent
{
public:
    virtual ~IORBBeforeDeleteRecordEvent();
    virtual void onBeforeDeleteRecord(const ORBRecord& row) = 0;
};

/// The base that observers derive from.
class ORBBeforeDeleteRecordImpl : public IORBBeforeDeleteRecordEvent
{
public:
    void onBeforeDeleteRecord(const ORBRecord& row) final { doBeforeDeleteRecord(row); }

protected:
    virtual void doBeforeDeleteRecord(ORBRecord row) = 0;
};

/// A model's before-delete observers. They are borrowed: each is detached before it is destroyed.
class ORBBeforeDeleteRecordEventList
{
public:
    /// `table` limits the observer to one full name; with `first` it hears before those already attached.
    void attach(IORBBeforeDeleteRecordEvent* observer, const QString& table = {}, bool first = false);
    void detach(IORBBeforeDeleteRecordEvent* observer);
    bool exist(const IORBBeforeDeleteRecordEvent* observer) const;
    bool isEmpty() const { return m_entries.empty(); }
    void notify(const ORBRecord& row) const;

private:
    struct Entry
    {
        IORBBeforeDeleteRecordEvent* observer;
        QString table;
    };
    std::vector<Entry> m_entries;
};

class ORBRecordEventContainer
{
public:
    ORBBeforeDeleteRecordEventList& beforeDeleteEventList() { return m_beforeDelete; }

private:
    ORBBeforeDeleteRecordEventList m_beforeDelete;
};

class ORBDatabase
{
public:
    ORBDatabase() = default;
    /// For the model's own use.
    explicit ORBDatabase(orb::Database* database);
    orb::Database& store() const;

    explicit operator bool() const { return m_database != nullptr; }
    bool operator==(const ORBDatabase&) const = default;

    const QString& name() const;
    /// The name that the database has in models of other products.
    const QString& aliasName() const;
    ORBModel model() const;

    int tableCount() const;
    ORBTable operator[](int position) const;
    std::vector<ORBTable> tables() const;
    /// Empty when absent.
    ORBTable findTable(const QString& fullName) const;
    /// Throws when absent.
    ORBTable table(const QString& fullName) const;

    /// Adds a table; a property table gets its one row. The schema needs a key.
    ORBTable addTable(const ORBTableSchema& schema) const;
    /// Replaces the table of the schema's name by one of that schema which holds the same rows, by field name.
    /// Handles to the old table and its rows stay safe to use, but no longer belong to the database.
    ORBTable reshapeTable(const ORBTableSchema& schema) const;
    void removeTable(const QString& fullName) const;

private:
    orb::Ref<orb::Model> m_model;
    orb::Database* m_database = nullptr;
};

/// A document. ORBScopes.h has a guard for every pair of begin and end below.
class ORBModel
{
public:
    ORBModel() = default;
    /// For the model's own use.
    explicit ORBModel(orb::Model* model) : m_model(model) {}
    orb::Model& store() const;

    /// A new model without databases, in normal mode.
    static ORBModel create();
    /// An independent model with the same schemas, rows and id counters.
    ORBModel clone() const;

    explicit operator bool() const { return static_cast<bool>(m_model); }
    bool operator==(const ORBModel&) const = default;

    int databaseCount() const;
    /// Database 0 is the business database.
    ORBDatabase operator[](int position) const;
    std::vector<ORBDatabase> databases() const;
    /// Empty when absent.
    ORBDatabase find(const QString& database) const;
    ORBTable findTable(const QString& database, const QString& fullName) const;
    /// Throws when absent.
    ORBTable table(const QString& database, const QString& fullName) const;

    ORBDatabase addDatabase(const QString& name, const QString& aliasName = {}) const;
    void removeDatabase(const QString& name) const;

    ModelMode mode() const;
    void setMode(ModelMode mode) const;

    /// Update brackets and transactions nest and share one undo journal: cancelling or rolling back brings back the
    /// values, rows and order of the matching begin. Ids that were handed out stay used.
    void beginUpdate() const;
    void endUpdate() const;
    void cancelUpdate() const;
    void beginTransaction() const;
    void endTransaction() const;
    void rollback() const;

    /// Observers hear nothing while events are paused, observers are locked or the load state is set.
    void beginPauseEvents() const;
    void endPauseEvents() const;
    void beginLockObservers() const;
    void endLockObservers() const;
    bool loadModelState() const;
    void setLoadModelState(bool loading) const;
    ORBRecordEventContainer& recordEventContainer() const;

    /// Takes the pending command record, which is the number of changes made since the last call.
    qint64 fetchCommand() const;
    ORBDoCommandMode doCommandMode() const;
    void setDoCommandMode(ORBDoCommandMode mode) const;

    /// Deletes the rows one at a time, each with all that it owns, from the first to the last.
    void batchRemoveRecord(const ORBRecordList& rows) const;

private:
    orb::Ref<orb::Model> m_model;
};

/// Evaluates every formula and expression of every row, nested rows included, as the readers of the model will. The
/// first that fails, such as a circular formula or a figure that is too large, throws ORBException naming table, row
/// and field.
void evaluateEveryField(const ORBModel& model);

/// Names the calculation engine of a new model. There is one language, so it carries nothing.
struct WYNEngine
{};

inline WYNEngine createWYNEngine()
{
    return {};
}

/// The factory of models and lists. It keeps no state, so one engine serves every data path.
class ORBEngine
{
public:
    ORBModel createModel(bool /*readOnly*/, WYNEngine /*engine*/) const { return ORBModel::create(); }
    ORBRecordList createRecordList() const { return {}; }
};

inline ORBEngine orbEngine(const QString& /*path*/)
{
    return {};
}

namespace orb {

/// The engine needs no preparation in this host; the result is the cleaned path.
QString initEngine(const QString& path);

} // namespace orb
