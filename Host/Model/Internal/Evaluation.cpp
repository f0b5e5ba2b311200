#include "Language.h"

#include "Exceptions.h"
#include "MIRStrings.h"

#include <QScopedValueRollback>

namespace orb {

namespace {

constexpr int maxEvaluationDepth = 1000;

/// A failure that already names its table and field, and passes through the formulas that asked for the value.
class LocatedFailure : public ORBException
{
public:
    using ORBException::ORBException;
};

WYNData run(const Program& program, Row& row)
{
    int& depth = row.shape().model->evaluationDepth;
    const QScopedValueRollback deeper(depth, depth + program.nesting);
    if (depth > maxEvaluationDepth)
        throw ORBException(QStringLiteral("formulas are nested too deeply"));
    return program.root->evaluate({&row, &row});
}

WYNData converted(WYNData value, DataType type)
{
    if (value.isNull())
        return value;
    switch (type) {
    case DataType::Boolean:
        return WYNData(value.asBoolean());
    case DataType::Integer:
        return WYNData(static_cast<double>(value.asInteger()));
    case DataType::Float:
        return WYNData(value.asFloat());
    default:
        // A number stays one, so that the formulas which read it need not parse it again.
        return value;
    }
}

WYNData calculate(Row& row, Column& column)
{
    Shape& shape = row.shape();
    if (column.schema->isExpression())
        return evaluateText(row.texts[column.slot], row);
    shape.bind();
    if (!column.formula)
        column.formula = compileExpression(column.schema->formula, shape);
    return run(*column.formula, row);
}

WYNData calculateOnce(Row& row, Column& column)
{
    Memo& memo = row.memos[column.memo];
    try {
        if (memo.evaluating)
            throw ORBException(QStringLiteral("circular formula"));
        const QScopedValueRollback evaluating(memo.evaluating, true);
        return converted(calculate(row, column), column.schema->dataType);
    } catch (const LocatedFailure&) {
        throw;
    } catch (const ORBException& failure) {
        throw LocatedFailure(
            QStringLiteral("table %1, row %2, field %3: %4")
                .arg(row.shape().schema.fullName(), intToStr(row.id), column.schema->name, failure.message()));
    }
}

void remember(Row& row, Column& column)
{
    const WYNData value = calculateOnce(row, column);
    const bool isText = value.type() == WYNData::Type::Text;
    if (isText) {
        if (!row.memoTexts)
            row.memoTexts = std::make_unique<QString[]>(row.shape().memoCount);
        row.memoTexts[column.memo] = value.asString();
    }
    Memo& memo = row.memos[column.memo];
    memo.number = isText ? 0 : value.asFloat();
    memo.type = value.type();
    memo.epoch = row.shape().model->valueEpoch;
}

std::optional<double> numberOf(const WYNData& value)
{
    return value.type() == WYNData::Type::Text ? parseNumber(value.asString()) : value.asFloat();
}

} // namespace

const Program& programFor(const QString& text, Shape& shape)
{
    shape.bind();
    auto found = shape.programs.constFind(text);
    if (found == shape.programs.constEnd())
        found = shape.programs.insert(text, compileExpression(text, shape));
    return **found;
}

WYNData evaluateText(const QString& text, Row& row)
{
    if (text.isEmpty())
        return {};
    if (const auto number = text.front().isDigit() ? parseNumber(text) : std::nullopt)
        return WYNData(*number);
    return run(programFor(text, row.shape()), row);
}

WYNData evaluateField(Row& row, int field)
{
    Shape& shape = row.shape();
    Column& column = shape.columns[field];
    if (!row.memos)
        row.memos = std::make_unique<Memo[]>(shape.memoCount);
    const Memo& memo = row.memos[column.memo];
    if (memo.epoch != shape.model->valueEpoch)
        remember(row, column);
    switch (memo.type) {
    case WYNData::Type::Number:
        return WYNData(memo.number);
    case WYNData::Type::Boolean:
        return WYNData(memo.number != 0);
    case WYNData::Type::Text:
        return WYNData(row.memoTexts[column.memo]);
    default:
        return {};
    }
}

std::optional<std::span<Row* const>> Filter::candidates(Table& table, Row* self) const
{
    std::optional<std::span<Row* const>> shortest;
    for (const Probe& probe : probes) {
        const WYNData value = probe.value->evaluate({nullptr, self});
        if (!Index::serves(table.shape->columns[probe.field], value))
            continue;
        const auto rows = table.index(probe.field).find(value);
        if (!shortest || rows.size() < shortest->size())
            shortest = rows;
    }
    return shortest;
}

bool equal(const WYNData& left, const WYNData& right)
{
    using Type = WYNData::Type;
    if (left.type() == Type::Number && right.type() == Type::Number)
        return left.asFloat() == right.asFloat();
    if (left.isNull() || right.isNull()) {
        const WYNData& other = left.isNull() ? right : left;
        return other.isNull() || (other.type() == Type::Boolean && !other.asBoolean());
    }
    if (left.type() == Type::Text && right.type() == Type::Text)
        return left.asString() == right.asString();
    return numberOf(left) == numberOf(right);
}

int compare(const WYNData& left, const WYNData& right)
{
    const auto isTextOrNull = [](const WYNData& value) {
        return value.isNull() || value.type() == WYNData::Type::Text;
    };
    if (isTextOrNull(left) && isTextOrNull(right))
        return left.asString().compare(right.asString());
    const double difference = left.asFloat() - right.asFloat();
    return (difference > 0 ? 1 : 0) - (difference < 0 ? 1 : 0);
}

} // namespace orb
