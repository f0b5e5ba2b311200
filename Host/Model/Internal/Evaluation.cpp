/*
 * Calculates formulas, remembers their results row by row, and compares values. `remember` has a
 * cell calculated, checked and converted, then stores the result under the current value epoch;
 * `evaluateField` turns a memo back into a value. A formula that reads another calculated cell
 * comes through here again, so the depth counter of the model and the `evaluating` mark of each
 * memo bound the recursion. Filters and read-ahead build on this to choose the rows to look at and
 * to fill a column in one go.
 */
#include "Language.h"

#include "Exceptions.h"
#include "MIRStrings.h"

#include <QScopedValueRollback>

namespace orb {

namespace {

constexpr int maxEvaluationDepth = 1000;

// The depth is kept in the model, so it adds up across rows and tables. With programs of nesting
// 10, a hundred may run inside one another, and the next one throws. The rollback restores the
// depth on a throw as well.
WYNData run(const Program& program, Row& row)
{
    int& depth = row.shape().model->evaluationDepth;
    const QScopedValueRollback deeper(depth, depth + program.nesting);
    if (depth > maxEvaluationDepth)
        throw ORBException(QStringLiteral("formulas are nested too deeply"));
    return program.root->evaluate({&row, &row});
}

void convert(WYNData& value, DataType type)
{
    if (value.isNull())
        return;
    // In a text field a number stays one, so that the formulas which read it need not parse it again.
    if (type == DataType::Boolean)
        value = WYNData(value.asBoolean());
    else if (type == DataType::Integer)
        value = WYNData(static_cast<double>(value.asInteger()));
    else if (type == DataType::Float && value.type() != WYNData::Type::Number)
        value = WYNData(value.asFloat());
}

// An expression has its text in the row, so each row may have another program. A calculated field
// has one formula for the whole column, compiled at its first use and kept there.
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

// The bound itself is already too large. Infinity is caught too, while a NaN passes, as no
// comparison holds for it.
void checkFigure(const WYNData& value)
{
    if (value.type() == WYNData::Type::Number && std::abs(value.asFloat()) >= largestFigure) {
        throw ORBException(QStringLiteral("%1 is beyond the largest figure, %2")
                               .arg(floatToStr(value.asFloat()), QString::number(largestFigure)));
    }
}

// The mark is set while the cell is being calculated, so a formula that gets back to its own cell
// finds it and throws instead of recursing. The figure is checked before `convert`, which may turn
// it into an integer. A failure passes through here once for each cell that waited for the result,
// innermost first.
WYNData calculateOnce(Row& row, Column& column)
{
    Memo& memo = row.memos[column.memo];
    try {
        if (memo.evaluating)
            throw ORBException(QStringLiteral("circular formula"));
        const QScopedValueRollback evaluating(memo.evaluating, true);
        WYNData value = calculate(row, column);
        checkFigure(value);
        convert(value, column.schema->dataType);
        return value;
    } catch (ORBException& failure) {
        failure.locate(row.shape().schema.fullName(), intToStr(row.id), column.schema->name);
        throw;
    }
}

std::optional<double> numberOf(const WYNData& value)
{
    return value.type() == WYNData::Type::Text ? parseNumber(value.asString()) : value.asFloat();
}

} // namespace

void failOverflow()
{
    throw ORBException(QStringLiteral("a figure overflows"));
}

// Rows with the same text share one program. A text that fails to compile is not entered, so it
// fails again at its next use.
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
    // Spares plain figures such as 12.5 the compiler. A text like 2*3 also begins with a digit but
    // is no number, and so goes on to be compiled, as does -5 for want of a leading digit.
    if (const auto number = text.front().isDigit() ? parseNumber(text) : std::nullopt)
        return WYNData(*number);
    return run(programFor(text, row.shape()), row);
}

// The arrays are made when a row first needs them, with a place for each memo of the shape. If the
// calculation throws, the memo keeps its old epoch and so does not pass for a new result.
const Memo& remember(Row& row, Column& column)
{
    const Shape& shape = row.shape();
    if (!row.memos)
        row.memos = std::make_unique<Memo[]>(shape.memoCount);
    const WYNData value = calculateOnce(row, column);
    const bool isText = value.type() == WYNData::Type::Text;
    if (isText) {
        if (!row.memoTexts)
            row.memoTexts = std::make_unique<QString[]>(shape.memoCount);
        row.memoTexts[column.memo] = value.asString();
    }
    return row.memos[column.memo] = {isText ? 0 : value.asFloat(), shape.model->valueEpoch, value.type()};
}

WYNData evaluateField(Row& row, int field)
{
    Column& column = row.shape().columns[field];
    const Memo& memo = currentMemo(row, column);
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

// Starts from all rows and keeps the smallest run that a probe finds; of equal runs the last wins,
// so sizes 20, 5 and 5 give the third. The value of a probe is evaluated without a current row, as
// it must hold for the whole table. Only one probe narrows the result, so the other terms still
// have to be tested.
Filter::Candidates Filter::candidates(Table& table, Row* self) const
{
    Candidates fewest{table.rows().all()};
    for (const Probe& probe : probes) {
        const WYNData value = probe.value->evaluate({nullptr, self});
        if (!Index::serves(table.shape->columns[probe.field], value))
            continue;
        const RowRun rows = table.rowsHolding(probe.field, value);
        if (rows.size() <= fewest.rows.size())
            fewest = {rows, probe.term, !table.isAscending(probe.field)};
    }
    return fewest;
}

// Fills a whole column once enough of it has been asked for. In a table of 3,200 rows the
// allowance is 100: the call that uses it up sweeps the table, and later calls return at once
// until a new epoch renews the allowance.
void ReadAhead::beforeReading(Table& table, int field, int count)
{
    constexpr int largeTable = 1000;
    constexpr int share = 32;
    const RowRun rows = table.rows().all();
    Column& column = table.shape->columns[field];
    if (column.memo < 0 || rows.size() < largeTable)
        return;
    if (const quint64 epoch = table.shape->model->valueEpoch; std::exchange(m_epoch, epoch) != epoch)
        m_rowsUntilSweep = rows.size() / share;
    if (m_rowsUntilSweep <= 0 || (m_rowsUntilSweep -= count) > 0)
        return;
    try {
        for (int at = 0; at < rows.size(); ++at)
            currentMemo(*rows[at], column);
    } catch (const ORBException&) {
        // Nothing is remembered of a failure, so whoever does need that row meets it again.
        return;
    }
}

// Null equals null and false, but not 0. Two texts must match by character, so "1" and "1.0"
// differ, while a text beside a number is parsed: "12" equals 12, and a text that is no number
// equals none.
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

// Compares as text only if neither side is a number or boolean. A difference that is NaN gives 0.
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
