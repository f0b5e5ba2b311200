#pragma once

#include "AscendingColumns.h"
#include "ORBModel.h"

#include <QHash>
#include <QVarLengthArray>

#include <atomic>
#include <functional>
#include <limits>
#include <map>

/// What stands behind the handles. Only Host/Model includes this.
///
/// A model owns its databases, a database its tables, a table its rows and a row its nested tables. Rows never move
/// in memory. A row also keeps its table alive, so that a handle to a deleted row stays usable; whoever lets go of a
/// table for good breaks that cycle with `Table::retire`.
namespace orb {

struct Program;
struct Shape;

constexpr double nullNumber = std::numeric_limits<double>::quiet_NaN();
/// Deeper trees are refused, which bounds every recursion along parent links.
constexpr int maxTreeDepth = 100;

struct Counted
{
    std::atomic<int> references = 0;
};

/// Where a field's cell lies in a row. Booleans, integers and links are numbers; an expression is its text.
enum class Storage { Id, Number, Text, Table, None };

/// A field as the store sees it.
struct Column
{
    const ORBFieldSchema* schema = nullptr;
    Storage storage = Storage::None;
    int slot = -1; ///< in the row's array of that storage
    int memo = -1; ///< in the row's remembered values, for expressions and formulas
    bool isLink = false;
    bool isTreeLink = false;
    bool watched = false; ///< a formula reads it, so a write outdates the remembered values
    std::shared_ptr<Shape> nested;

    // Set by Shape::bind.
    Shape* master = nullptr;
    int masterOwnerLink = -1; ///< where the master is a nested table: this row's link to that table's owner
    std::shared_ptr<const Program> formula;
};

/// A step of a copy plan, with what the two shapes alone decide about it.
struct CopyStep : ORBCopyStep
{
    /// The first three need no conversion.
    enum class Way { StoredNumber, StoredText, EvaluatedNumber, General };

    CopyStep(const ORBCopyStep& step, const Shape& targetShape, const Shape& sourceShape);

    Way way = Way::General;
    int targetSlot;
    int sourceSlot;
};
using CopyPlan = std::vector<CopyStep>;

/// A schema in use: the layout of its rows, and all that is worked out once for it. The nested tables of one field
/// share one shape.
struct Shape
{
    struct Detail
    {
        Shape* shape;
        int link;
    };

    Shape(ORBTableSchema tableSchema, Database* home, Shape* ownerShape = nullptr, int fieldOfOwner = -1);
    Q_DISABLE_COPY_MOVE(Shape)
    ~Shape() = default;

    /// Resolves links, and forgets compiled texts, when a schema of the model has changed since the last call.
    void bind();
    int takeId();
    void noteId(int id) { nextId = std::max(nextId, qint64(id) + 1); }
    const CopyPlan& planFor(const Shape& source, ORBCopyRule rule);
    [[noreturn]] void fail(int field, const QString& cause) const;

    const ORBTableSchema schema;
    const quint64 serial; ///< unique in the process, ascending in order of creation
    Database* const database;
    Model* const model;
    Shape* owner;           ///< of a nested shape
    const int ownerField;   ///< of a nested shape
    Table* table = nullptr; ///< of a shape that is not nested

    std::vector<Column> columns;
    std::vector<int> links;
    std::vector<int> treeLinks;
    std::vector<double> defaultNumbers;
    std::vector<QString> defaultTexts;
    int nestedCount = 0;
    int memoCount = 0;
    int keyField = -1;
    qint64 nextId = 1;
    bool watched = false; ///< a formula searches its rows, so adding or removing one outdates the remembered values

    // Set by bind.
    quint64 boundAt = 0;
    std::vector<Detail> ownedDetails;
    QHash<QString, std::shared_ptr<const Program>> programs;

    std::map<std::pair<quint64, ORBCopyRule>, CopyPlan> plans;
};

/// The value of an expression or formula, good while `epoch` is the model's. It is kept small because pricing a large
/// unit is bound by memory; the rare text lies apart, in `Row::memoTexts`.
struct Memo
{
    double number = 0;
    quint64 epoch : 48 = 0;
    WYNData::Type type = WYNData::Type::Null;
    bool evaluating = false;
};

/// A row and its stored cells are one block of memory: copying and pricing a large unit wait mostly for memory.
struct Row final : Counted
{
    /// A detached row that holds the schema's defaults.
    static Ref<Row> create(Table* home, int rowId);
    Q_DISABLE_COPY_MOVE(Row)
    ~Row();
    static void* operator new(size_t size, const Shape& shape);
    static void operator delete(void* block) { ::operator delete(block); }

    Shape& shape() const;
    /// The nested table of a field, made on first use.
    Table& nestedTable(int field);

    int id;
    int tag = 0;
    bool attached = false;
    bool everAttached = false; ///< until then nothing needs to be undone
    qint64 order = 0;
    const Ref<Table> table;
    double* const numbers; ///< NaN is null
    QString* const texts;  ///< empty is null
    std::unique_ptr<Ref<Table>[]> nested;
    std::unique_ptr<Memo[]> memos;
    std::unique_ptr<QString[]> memoTexts;

private:
    Row(Table* home, int rowId) noexcept;
};

/// The rows that hold each value of one stored field, in table order. Nulls are left out.
class Index
{
public:
    explicit Index(const Column& column) : m_column(column) {}

    /// Whether the rows that equal `value` can be told by an index on `column`.
    static bool serves(const Column& column, const WYNData& value);

    void add(Row& row);
    void remove(Row& row);
    RowRun find(const QString& text) const;
    RowRun find(double number) const;

private:
    using Bucket = QVarLengthArray<Row*, 1>;

    template <class Visit>
    void withKey(const Row& row, Visit visit);
    qint64 keyOf(double number) const;

    const Column& m_column;
    QHash<qint64, Bucket> m_numbers;
    QHash<QString, Bucket> m_texts;
};

/// Every change of a row or of the order goes through here, which keeps indexes, journal and formulas in step.
class Table : public Counted
{
public:
    explicit Table(std::shared_ptr<Shape> tableShape, Row* ownerRow = nullptr);

    const RowSequence& rows() const { return m_rows; }
    /// The rows whose field equals a value that `Index::serves`, found without a scan.
    RowRun rowsHolding(int field, const WYNData& value);
    RowRun rowsHolding(int field, double number);
    bool isAscending(int field) const { return m_ascending.contains(field); }
    Row* findById(int id);

    Ref<Row> newRow() { return Row::create(this, shape->takeId()); }
    void insert(int position, Row& row);
    void remove(Row& row);
    /// Replaces the rows by `rows`, which are rows of this table.
    void setRows(const std::vector<Ref<Row>>& rows);
    void setId(Row& row, int id);
    void setNumber(Row& row, int field, double number);
    void setText(Row& row, int field, const QString& text);
    /// Whether no index, journal or remembered value depends on the cell, so that it may be written directly.
    bool isUnobserved(const Row& row, int field) const;

    /// Appends a row without the check of its parent link, for a loader that calls `checkTrees` at its end.
    void appendLoaded(Row& row);
    void checkTrees();
    void retire();

    const std::shared_ptr<Shape> shape;
    Row* owner;

private:
    Index& index(int field);
    void checkNewId(int id);
    int levelUnder(int id, int link, double parent);
    int levelsBelow(int id, int link);
    void checkParent(int id, int link, double parent);
    void place(int position, Row& row);
    template <class Value>
    void change(Row& row, int field, Value& cell, Value value);
    void changedRows();

    RowSequence m_rows;
    AscendingColumns m_ascending;
    std::vector<std::unique_ptr<Index>> m_indexes; ///< by field; empty until one is needed
    qint64 m_highestId = std::numeric_limits<qint64>::min();
    bool m_retired = false;
};

struct Database
{
    Table* findTable(const QString& fullName) const;
    /// Adds an empty table.
    Table& addTable(const ORBTableSchema& schema);

    Model* model = nullptr;
    QString name;
    QString aliasName;
    std::vector<Ref<Table>> tables;
    NameMap<Table*> tablesByName;
};

/// The undo steps of the open update brackets and transactions.
class Journal
{
public:
    bool isOpen() const { return !m_marks.empty(); }
    template <class Undo>
    void record(Undo&& undo)
    {
        if (isRecording())
            m_steps.emplace_back(std::forward<Undo>(undo));
    }
    bool isRecording() const { return isOpen() && !m_undoing; }

    void begin() { m_marks.push_back(m_steps.size()); }
    void commit();
    void undo();

private:
    size_t takeMark();

    std::vector<std::function<void()>> m_steps;
    std::vector<size_t> m_marks;
    bool m_undoing = false;
};

struct Model : Counted
{
    Model() = default;
    Q_DISABLE_COPY_MOVE(Model)
    ~Model();

    Database* findDatabase(const QString& name) const;
    /// Throws unless schemas may change now; outdates all that was worked out from them.
    void beginSchemaChange();

    std::vector<std::unique_ptr<Database>> databases;
    std::vector<std::unique_ptr<Database>> removedDatabases; ///< kept for the handles that still point at them
    Journal journal;
    ORBRecordEventContainer events;
    ModelMode mode = ModelMode::Normal;
    ORBDoCommandMode commandMode = ORBDoCommandMode::PlainEdit;
    bool loading = false;
    int pausedEvents = 0;
    int lockedObservers = 0;
    qint64 pendingChanges = 0;
    quint64 schemaEpoch = 1;
    quint64 valueEpoch = 1;
    int evaluationDepth = 0;
};

inline Shape& Row::shape() const
{
    return *table->shape;
}

inline bool Table::isUnobserved(const Row& row, int field) const
{
    if (!row.attached)
        return !row.everAttached && !row.nested && !row.memos;
    const Column& column = shape->columns[field];
    return !column.watched && !column.isLink && !shape->model->journal.isRecording() &&
           (m_indexes.empty() || !m_indexes[field]) && column.memo < 0;
}

/// The value of any field but a nested table.
WYNData read(Row& row, int field);
/// Stores a value, converted to the field's data type.
void write(Row& row, int field, const WYNData& value);
void copyCell(Row& target, int field, Row& source, int sourceField);
void copyCells(Row& target, Row& source, const CopyPlan& plan);
/// Appends a copy of every row of `source`.
void appendCopies(Table& target, Table& source);
/// Raises the id counters of `target` and its nested shapes to those of `source`.
void takeOverIdCounters(Shape& target, const Shape& source);

Row* masterOf(Row& row, int link);
/// Deletes the row and all that it owns, after telling the observers.
void deleteGroup(Row& row);

} // namespace orb
