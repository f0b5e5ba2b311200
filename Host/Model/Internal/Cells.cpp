#include "Store.h"

#include "Exceptions.h"
#include "Language.h"

#include <bit>

namespace orb {

namespace {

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
    return target.storage == Storage::Text && source.storage == Storage::Text &&
           (target.schema->isExpression() || source.schema->isText());
}

/// The stored or remembered number of a cell, when it is at hand and `type` takes it unconverted.
const double* numberAtHand(const Row& row, const Column& column, DataType type)
{
    if (column.schema->dataType != type)
        return nullptr;
    if (column.storage == Storage::Number)
        return &row.numbers[column.slot];
    const Memo* memo = column.memo >= 0 && row.memos ? &row.memos[column.memo] : nullptr;
    const bool isCurrent = memo && memo->epoch == row.shape().model->valueEpoch;
    return isCurrent && memo->type == WYNData::Type::Number ? &memo->number : nullptr;
}

template <class Value>
void storeUnobserved(Row& row, Value& cell, const Value& value)
{
    cell = value;
    row.shape().model->pendingChanges += row.attached ? 1 : 0;
}

/// Most cells of a bulk copy need no conversion, and no index, journal or formula has to hear of them. Copies such a
/// cell, and says whether it was one.
bool copyUnobserved(Row& target, int field, const Row& source, const Column& from)
{
    const Column& to = target.shape().columns[field];
    if (!target.table->isUnobserved(target, field))
        return false;
    if (takesStoredText(to, from)) {
        const QString& text = source.texts[from.slot];
        if (QString& cell = target.texts[to.slot]; cell.size() != text.size() || (!text.isEmpty() && cell != text))
            storeUnobserved(target, cell, text);
        return true;
    }
    const double* number = to.storage == Storage::Number ? numberAtHand(source, from, to.schema->dataType) : nullptr;
    if (number && std::bit_cast<quint64>(*number) != std::bit_cast<quint64>(target.numbers[to.slot]))
        storeUnobserved(target, target.numbers[to.slot], *number);
    return number != nullptr;
}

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

} // namespace

WYNData read(Row& row, int field)
{
    const Column& column = row.shape().columns[field];
    if (column.memo >= 0)
        return evaluateField(row, field);
    switch (column.storage) {
    case Storage::Id:
        return WYNData(static_cast<double>(row.id));
    case Storage::Number: {
        const double number = row.numbers[column.slot];
        return column.schema->dataType == DataType::Boolean && !std::isnan(number) ? WYNData(number != 0)
                                                                                   : WYNData(number);
    }
    case Storage::Text:
        return WYNData(row.texts[column.slot]);
    default:
        row.shape().fail(field, QStringLiteral("a nested table has no value"));
    }
}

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
    const Column& to = target.shape().columns[field];
    const Column& from = source.shape().columns[sourceField];
    if (const double* number =
            to.storage == Storage::Number ? numberAtHand(source, from, to.schema->dataType) : nullptr)
        target.table->setNumber(target, field, *number);
    else if (takesStoredText(to, from))
        target.table->setText(target, field, source.texts[from.slot]);
    else if (to.storage == Storage::Table && from.storage == Storage::Table)
        replaceNestedTable(target, field, source, sourceField);
    else if (to.storage != Storage::None && to.storage != Storage::Table && from.storage != Storage::Table)
        write(target, field, read(source, sourceField));
}

void copyCells(Row& target, Row& source, const ORBCopyPlan& plan)
{
    for (const ORBCopyStep& step : plan) {
        const Column& from = source.shape().columns[step.source];
        if (step.take == ORBCopyStep::Take::Value && copyUnobserved(target, step.target, source, from))
            continue;
        if (step.take == ORBCopyStep::Take::Value || from.storage != Storage::Text)
            copyCell(target, step.target, source, step.source);
        else if (target.shape().columns[step.target].storage != Storage::None)
            write(target, step.target, WYNData(source.texts[from.slot]));
    }
}

void takeOverIdCounters(Shape& target, const Shape& source)
{
    target.nextId = std::max(target.nextId, source.nextId);
    for (const Column& column : target.columns) {
        const int from = column.nested ? source.schema.indexOf(column.schema->name) : -1;
        if (from >= 0 && source.columns[from].nested)
            takeOverIdCounters(*column.nested, *source.columns[from].nested);
    }
}

void appendCopies(Table& target, Table& source)
{
    takeOverIdCounters(*target.shape, *source.shape);
    const ORBCopyPlan& plan = target.shape->planFor(*source.shape, sameNamedFields);
    for (int position = 0, count = source.rows().size(); position < count; ++position) {
        Row& original = *source.rows()[position];
        const Ref<Row> copy = Row::create(&target, original.id);
        copyCells(*copy, original, plan);
        target.insert(target.rows().size(), *copy);
    }
}

} // namespace orb
