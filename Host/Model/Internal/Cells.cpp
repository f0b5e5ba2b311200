/*
 * Moves values into and out of the cells of a row, whatever way a column stores them. `read` and
 * `write` handle one cell as a WYNData and convert at need. Bulk copies follow a CopyPlan instead,
 * whose steps have settled the slots and the way of copying beforehand, so that equal kinds of
 * cells move as plain numbers or texts. An observed cell goes through the setters of its table,
 * while an unobserved one may be stored directly and only counted as a pending change. Nested
 * tables lead back here through `appendCopies`, level by level.
 */
#include "Store.h"

#include "Exceptions.h"
#include "Language.h"

#include <bit>

namespace orb {

namespace {

// Null becomes `nullNumber` before any conversion, and a boolean becomes 1 or 0. A failed
// conversion knows nothing of the cell, so it is raised again through the shape, which has the
// field.
double toStoredNumber(const Shape& shape, int field, const WYNData& value)
{
    if (value.isNull())
        return nullNumber;
    try {
        switch (shape.columns[field].schema->dataType) {
        case DataType::Boolean:
            return value.asBoolean() ? 1 : 0;
        case DataType::Integer:
            return value.asInteger();
        default:
            return value.asFloat();
        }
    } catch (const ORBException& failure) {
        shape.fail(field, failure.message());
    }
}

/// Whether a copy hands over the stored text, which for an expression is not its value.
bool takesStoredText(const Column& target, const Column& source)
{
    // An expression takes over any stored text, so a formula is copied as a formula. Another text
    // field takes it only from a source that `isText`; otherwise the value has to be worked out
    // first.
    return target.storage == Storage::Text && source.storage == Storage::Text &&
           (target.schema->isExpression() || source.schema->isText());
}

// Most cells of a bulk copy are unobserved: no index, journal or formula has to hear of them.

inline void storeNumber(Row& row, const CopyStep& step, double number)
{
    // The bits are compared because a null is a NaN, which never equals itself: with `==`, copying
    // null over null would count as a change.
    double& cell = row.numbers[step.targetSlot];
    if (std::bit_cast<quint64>(cell) == std::bit_cast<quint64>(number))
        return;
    if (!row.table->isUnobserved(row, step.target))
        return row.table->setNumber(row, step.target, number);
    cell = number;
    // A row that is not attached adds nothing to the count.
    row.shape().model->pendingChanges += row.attached ? 1 : 0;
}

inline void storeText(Row& row, const CopyStep& step, const QString& text)
{
    QString& cell = row.texts[step.targetSlot];
    if (cell.size() == text.size() && (text.isEmpty() || cell == text))
        return;
    if (!row.table->isUnobserved(row, step.target))
        return row.table->setText(row, step.target, text);
    cell = text;
    row.shape().model->pendingChanges += row.attached ? 1 : 0;
}

// Looks at the `nested` pointers themselves, either of which may be null. The test for the same
// table has to precede the clearing, or copying a cell onto itself would empty the source before
// it is read. Without a source table the target just ends up empty.
void replaceNestedTable(Row& target, int field, Row& source, int sourceField)
{
    const Column& to = target.shape().columns[field];
    Table* rows = source.nested[source.shape().columns[sourceField].slot].get();
    Table* present = target.nested[to.slot].get();
    if (rows == present)
        return;
    if (present)
        present->setRows({});
    if (rows)
        appendCopies(target.nestedTable(field), *rows);
}

// The way for cells whose kinds differ. A target without storage is passed over silently, where
// `write` would throw; so is a pair of which only one side is a nested table.
void copyConverted(Row& target, Row& source, const CopyStep& step)
{
    const Column& to = target.shape().columns[step.target];
    const Column& from = source.shape().columns[step.source];
    if (to.storage == Storage::None)
        return;
    // Hands over the text itself, not its result, and leaves it to `write` to convert it for the
    // target.
    if (step.take != ORBCopyStep::Take::Value && from.storage == Storage::Text)
        write(target, step.target, WYNData(source.texts[from.slot]));
    else if (to.storage == Storage::Table && from.storage == Storage::Table)
        replaceNestedTable(target, step.target, source, step.source);
    else if (to.storage != Storage::Table && from.storage != Storage::Table)
        write(target, step.target, read(source, step.source));
}

inline void copyStep(Row& target, Row& source, const CopyStep& step)
{
    switch (step.way) {
    case CopyStep::Way::StoredNumber:
        return storeNumber(target, step, source.numbers[step.sourceSlot]);
    case CopyStep::Way::StoredText:
        return storeText(target, step, source.texts[step.sourceSlot]);
    // The type of the memo has to be asked, since its number alone does not tell a null from a
    // figure.
    case CopyStep::Way::EvaluatedNumber: {
        const Memo& memo = currentMemo(source, source.shape().columns[step.source]);
        return storeNumber(target, step, memo.type == WYNData::Type::Null ? nullNumber : memo.number);
    }
    case CopyStep::Way::General:
        return copyConverted(target, source, step);
    }
}

} // namespace

// The base is initialized first, so `target` and `source` can already pick the slots. The order of
// the tests matters: a step that asks for the stored text must not end up with an evaluated
// number. Numbers move directly only between equal data types; a Float of 2.5 bound for an Integer
// field matches no branch, so that it is converted on its way.
CopyStep::CopyStep(const ORBCopyStep& step, const Shape& targetShape, const Shape& sourceShape)
    : ORBCopyStep(step), targetSlot(targetShape.columns[target].slot), sourceSlot(sourceShape.columns[source].slot)
{
    const Column& to = targetShape.columns[target];
    const Column& from = sourceShape.columns[source];
    const bool isSameNumber = to.storage == Storage::Number && to.schema->dataType == from.schema->dataType;
    if (take != Take::Value && from.storage == Storage::Text)
        way = to.storage == Storage::Text ? Way::StoredText : Way::General;
    else if (takesStoredText(to, from))
        way = Way::StoredText;
    else if (isSameNumber && from.storage == Storage::Number)
        way = Way::StoredNumber;
    else if (isSameNumber && from.memo >= 0)
        way = Way::EvaluatedNumber;
}

WYNData read(Row& row, int field)
{
    const Column& column = row.shape().columns[field];
    // This comes before the switch because an expression is also stored as text, and the switch
    // would return its formula instead of its result.
    if (column.memo >= 0)
        return evaluateField(row, field);
    switch (column.storage) {
    case Storage::Id:
        return WYNData(static_cast<double>(row.id));
    case Storage::Number: {
        const double number = row.numbers[column.slot];
        // Null needs its own test here: NaN differs from 0, so a null boolean would otherwise read
        // as true.
        return column.schema->dataType == DataType::Boolean && !std::isnan(number) ? WYNData(number != 0)
                                                                                   : WYNData(number);
    }
    case Storage::Text:
        return WYNData(row.texts[column.slot]);
    default:
        row.shape().fail(field, QStringLiteral("a nested table has no value"));
    }
}

// Writes through the setters of the table. Null empties a nested table, which accepts no other
// value, and is refused for a key, where the cast of a NaN to int would be undefined.
void write(Row& row, int field, const WYNData& value)
{
    const Shape& shape = row.shape();
    switch (shape.columns[field].storage) {
    case Storage::Id:
        if (value.isNull())
            shape.fail(field, QStringLiteral("a key cannot be null"));
        return row.table->setId(row, static_cast<int>(toStoredNumber(shape, field, value)));
    case Storage::Number:
        return row.table->setNumber(row, field, toStoredNumber(shape, field, value));
    case Storage::Text:
        return row.table->setText(row, field, value.asString());
    case Storage::Table:
        if (!value.isNull())
            shape.fail(field, QStringLiteral("a nested table takes no value"));
        return row.nestedTable(field).setRows({});
    case Storage::None:
        shape.fail(field, QStringLiteral("a calculated field cannot be written"));
    }
}

void copyCell(Row& target, int field, Row& source, int sourceField)
{
    copyStep(target, source, {{field, sourceField}, target.shape(), source.shape()});
}

// The slots in the plan are used unchecked, so it must have been made for the shapes of exactly
// these two rows.
void copyCells(Row& target, Row& source, const CopyPlan& plan)
{
    for (const CopyStep& step : plan)
        copyStep(target, source, step);
}

// Copied rows keep their ids, so the target must not give out numbers that the source has already
// passed: with counters at 5 and 9 it goes on from 9. Nested shapes are matched by field name, and
// those without a counterpart keep their counter.
void takeOverIdCounters(Shape& target, const Shape& source)
{
    target.nextId = std::max(target.nextId, source.nextId);
    for (const Column& column : target.columns) {
        const int from = column.nested ? source.schema.indexOf(column.schema->name) : -1;
        if (from >= 0 && source.columns[from].nested)
            takeOverIdCounters(*column.nested, *source.columns[from].nested);
    }
}

// Appends in the order of the source and keeps the ids. The number of rows is read once, so the
// loop does not depend on what it inserts. Each copy is filled before it is inserted, so the table
// receives a complete row.
void appendCopies(Table& target, Table& source)
{
    takeOverIdCounters(*target.shape, *source.shape);
    const CopyPlan& plan = target.shape->planFor(*source.shape, sameNamedFields);
    for (int position = 0, count = source.rows().size(); position < count; ++position) {
        Row& original = *source.rows()[position];
        const Ref<Row> copy = Row::create(&target, original.id);
        copyCells(*copy, original, plan);
        target.insert(target.rows().size(), *copy);
    }
}

} // namespace orb
