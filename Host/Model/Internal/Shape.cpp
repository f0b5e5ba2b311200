/*
 * Turns a table schema into the layout its rows use and works out once what follows from it, such
 * as slots, default cells, links and copy plans. The constructor settles what the schema alone
 * decides. What depends on other tables is settled by bind, which does its work again once the
 * model's schema epoch has moved on. Binding normally covers the whole model at once, because an
 * owning link is entered in the shape it points to, not in the shape that has it.
 */
#include "Store.h"

#include "Exceptions.h"
#include "MIRStrings.h"

namespace orb {

namespace {

// The first shape gets serial 1. The counter is atomic because shapes of different models may be
// made on different threads.
std::atomic<quint64> lastSerial = 0;

// The key needs no slot because it lies in Row::id, and a calculated field has no cell at all. An
// expression is kept as text even when its data type is a number.
Storage storageOf(const ORBFieldSchema& field)
{
    switch (field.kind) {
    case FieldKind::Key:
        return Storage::Id;
    case FieldKind::Calculated:
        return Storage::None;
    case FieldKind::NestedTable:
        return Storage::Table;
    default:
        return field.isExpression() || field.isText() ? Storage::Text : Storage::Number;
    }
}

// A null default becomes NaN, the null of number cells, and a Boolean becomes 1 or 0.
double defaultNumber(const ORBFieldSchema& field)
{
    const WYNData value(field.defaultExpression);
    if (value.isNull())
        return nullNumber;
    if (field.dataType == DataType::Boolean)
        return value.asBoolean() ? 1 : 0;
    return field.dataType == DataType::Integer ? value.asInteger() : value.asFloat();
}

// Looks one level deep only and returns the first match in column order, or null.
Shape* findNestedShape(const Shape& owner, const QString& fullName)
{
    for (const Column& column : owner.columns) {
        if (column.nested && sameText(column.nested->schema.fullName(), fullName))
            return column.nested.get();
    }
    return nullptr;
}

/// A shape of the database by its full name, be it of a table or of a table's nested field.
Shape* findShape(const Database& database, const QString& fullName)
{
    // A table of its own wins over a nested one of the same name. Among nested ones, the first
    // table in database order wins.
    if (const Table* table = database.findTable(fullName))
        return table->shape.get();
    for (const Ref<Table>& table : database.tables) {
        if (Shape* nested = findNestedShape(*table->shape, fullName))
            return nested;
    }
    return nullptr;
}

// Works in two passes, because the second reads the masters that the first has set for all
// columns.
void resolveLinks(Shape& shape)
{
    shape.boundAt = shape.model->schemaEpoch;
    shape.programs.clear();
    shape.ownedDetails.clear();
    for (Column& column : shape.columns) {
        // A compiled formula may rest on schemas that have changed since.
        column.formula.reset();
        if (!column.isLink)
            continue;
        const QString& databaseName = column.schema->masterDatabaseName;
        // An unknown database name leaves the link without a master instead of throwing.
        const Database* database = databaseName.isEmpty() ? shape.database : shape.model->findDatabase(databaseName);
        // A tree link takes its own shape without a search, which for a nested shape might find a
        // namesake under another table.
        if (column.isTreeLink)
            column.master = &shape;
        else
            column.master = database ? findShape(*database, column.schema->masterTableName) : nullptr;
    }
    for (Column& column : shape.columns) {
        column.masterOwnerLink = -1;
        if (!column.master || !column.master->owner || column.isTreeLink)
            continue;
        // Several tables may nest a schema of one name; the link to the owner tells which is meant.
        for (int field = 0; field < shape.schema.fieldCount() && column.masterOwnerLink < 0; ++field) {
            const Shape* owner = shape.columns[field].master;
            if (!owner || !owner->table || owner == &shape || owner->database != column.master->database)
                continue;
            // Say tables A and B both nest N, field 2 links to B and field 5 to N. The first pass
            // may have given field 5 the N of A. Here it gets the N of B, and masterOwnerLink
            // becomes 2. Without such a link the first match stays, with masterOwnerLink at -1.
            if (Shape* nested = findNestedShape(*owner, column.schema->masterTableName)) {
                column.master = nested;
                column.masterOwnerLink = field;
            }
        }
    }
}

void collectShapes(Shape& shape, std::vector<Shape*>& shapes)
{
    shapes.push_back(&shape);
    for (const Column& column : shape.columns) {
        if (column.nested)
            collectShapes(*column.nested, shapes);
    }
}

void bindModel(const Model& model)
{
    std::vector<Shape*> shapes;
    for (const auto& database : model.databases) {
        for (const Ref<Table>& table : database->tables)
            collectShapes(*table->shape, shapes);
    }
    // All shapes are resolved before any detail is entered, because resolveLinks clears the
    // ownedDetails of its shape and would wipe entries made by shapes handled earlier.
    for (Shape* shape : shapes)
        resolveLinks(*shape);
    for (Shape* shape : shapes) {
        for (int field = 0; field < shape->schema.fieldCount(); ++field) {
            const Column& column = shape->columns[field];
            // A nested shape enters only its tree links here. Other owning links count only from a
            // shape that has a table of its own.
            if (column.master && column.schema->owning && (column.isTreeLink || shape->table))
                column.master->ownedDetails.push_back({shape, field});
        }
    }
}

} // namespace

// Slots count up separately for each storage. The fields key, integer, text, integer expression,
// float get no slot, number 0, text 0, text 1 with memo 0, and number 1. The key lookup reads the
// member schema, which must therefore stay declared before keyField.
Shape::Shape(ORBTableSchema tableSchema, Database* home, Shape* ownerShape, int fieldOfOwner)
    : schema(std::move(tableSchema)), serial(++lastSerial), database(home), model(home->model), owner(ownerShape),
      ownerField(fieldOfOwner), keyField(schema.indexOf(schema.primaryKey()))
{
    if (keyField < 0)
        throw ORBException(QStringLiteral("table %1 has no key field").arg(schema.fullName()));

    columns.reserve(schema.fieldCount());
    for (const ORBFieldSchema& field : schema) {
        const int position = static_cast<int>(columns.size());
        // The pointer leads into this shape's own schema, which is const and never moves, so it
        // holds as long as the shape does.
        Column& column = columns.emplace_back(Column{.schema = &field, .storage = storageOf(field)});
        if (column.storage == Storage::Number) {
            column.slot = static_cast<int>(defaultNumbers.size());
            defaultNumbers.push_back(defaultNumber(field));
        } else if (column.storage == Storage::Text) {
            column.slot = static_cast<int>(defaultTexts.size());
            defaultTexts.push_back(field.defaultExpression);
        } else if (column.storage == Storage::Table) {
            column.slot = nestedCount++;
            column.nested = std::make_shared<Shape>(*field.nestedTableSchema, home, this, position);
        }
        // The value of such a field is itself remembered, so a write to its text must outdate it
        // even if no other formula reads it.
        if (field.isExpression() || field.kind == FieldKind::Calculated) {
            column.memo = memoCount++;
            column.watched = true;
        }
        column.isLink = field.kind == FieldKind::Link;
        if (column.isLink && column.storage == Storage::Number)
            links.push_back(position);
        column.isTreeLink = column.isLink && sameText(field.masterTableName, schema.fullName()) &&
                            (field.masterDatabaseName.isEmpty() || sameText(field.masterDatabaseName, home->name));
        if (column.isTreeLink)
            treeLinks.push_back(position);
    }
}

// boundAt starts at 0 and the epoch at 1, so the first call does the work and later ones return at
// once until a schema changes.
void Shape::bind()
{
    if (boundAt == model->schemaEpoch)
        return;
    // A table that has left its database is not reached from the model, and is resolved by itself.
    const Shape* top = this;
    while (top->owner)
        top = top->owner;
    if (top->table)
        bindModel(*model);
    else
        resolveLinks(*this);
}

int Shape::takeId()
{
    // The counter has 64 bits, so after 2147483647 is handed out it stands one above the int range
    // and the next call fails instead of wrapping round.
    if (nextId > std::numeric_limits<int>::max())
        fail(keyField, QStringLiteral("all ids are used up"));
    return static_cast<int>(nextId++);
}

// The key is the source's serial, not its address, which a later shape could reuse. The returned
// reference holds only until a later call clears the plans.
const CopyPlan& Shape::planFor(const Shape& source, ORBCopyRule rule)
{
    const auto found = plans.find({source.serial, rule});
    if (found != plans.end())
        return found->second;

    CopyPlan plan;
    for (const ORBCopyStep& step : rule(schema, source.schema)) {
        // Both throw for a position that does not exist.
        static_cast<void>(schema[step.target]);
        static_cast<void>(source.schema[step.source]);
        plan.emplace_back(step, *this, source);
    }
    // Short-lived source tables, such as those of a cache, must not pile up plans without end.
    constexpr size_t mostPlans = 64;
    // With 64 plans held, a request for a new one drops them all and leaves just the new one.
    if (plans.size() >= mostPlans)
        plans.clear();
    return plans.emplace(std::pair(source.serial, rule), std::move(plan)).first->second;
}

void Shape::fail(int field, const QString& cause) const
{
    throw ORBException(QStringLiteral("table %1, field %2: %3").arg(schema.fullName(), schema[field].name, cause));
}

} // namespace orb
