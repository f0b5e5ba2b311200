#pragma once

#include "Store.h"

/// The one language of filters, expression fields and formulas. Docs/Formats.md describes it.
///
/// A text is parsed and bound to a shape in one pass, so evaluating it looks up no name.
namespace orb {

struct Context
{
    Row* row;  ///< the row whose fields bare names read: inside a filter, the row being tested
    Row* self; ///< the row that the whole text belongs to
};

class Node
{
public:
    Node() = default;
    Q_DISABLE_COPY_MOVE(Node)
    virtual ~Node() = default;
    virtual WYNData evaluate(const Context& context) const = 0;
    /// The value, converted. Pricing is nearly all numbers and conditions, so nodes give these without a `WYNData`.
    virtual double asFloat(const Context& context) const { return evaluate(context).asFloat(); }
    virtual bool asBoolean(const Context& context) const { return evaluate(context).asBoolean(); }
};
using NodePtr = std::unique_ptr<const Node>;

/// The rows of an index entry lie scattered, so a walk over them asks for the memory of the coming ones early.
inline void fetchAhead([[maybe_unused]] const RowRun& rows, [[maybe_unused]] int at)
{
#ifdef __GNUC__
    constexpr int reach = 16;
    if (at + reach < rows.size()) {
        __builtin_prefetch(rows[at + reach]);
        __builtin_prefetch(rows[at + reach] + 1);
        if (const Memo* memos = rows[at + reach / 2]->memos.get()) {
            __builtin_prefetch(memos);
            __builtin_prefetch(memos + rows[at]->shape().memoCount - 1);
        }
    }
#endif
}

/// A condition on the rows of one shape, with the equality terms that an index can answer.
struct Filter
{
    struct Probe
    {
        int field;
        const Node* value; ///< does not read the tested row
        const Node* term;
    };
    struct Candidates
    {
        RowRun rows;
        const Node* answered = nullptr; ///< the term that all of them are known to pass
        bool areScattered = false;
    };

    NodePtr condition;              ///< owns the nodes named below; null passes every row
    std::vector<const Node*> terms; ///< all must hold
    std::vector<Probe> probes;

    /// The shortest index entry that holds every passing row, or else the whole table.
    Candidates candidates(Table& table, Row* self) const;

    /// Calls `visit` with each passing row, in table order, until it returns false.
    template <class Visit>
    void forEach(Table& table, Row* self, Visit visit) const
    {
        forEach(candidates(table, self), self, visit);
    }

    template <class Visit>
    void forEach(const Candidates& found, Row* self, Visit visit) const
    {
        for (int at = 0; at < found.rows.size(); ++at) {
            fetchAhead(found.rows, at);
            const Context tested{found.rows[at], self};
            if (passes(tested, found.answered) && !visit(*tested.row))
                return;
        }
    }

    bool passes(const Context& tested, const Node* answered) const
    {
        for (const Node* term : terms) {
            if (term != answered && !term->asBoolean(tested))
                return false;
        }
        return true;
    }
};

/// Evaluating rows in table order is several times faster than hopping among them, as the sums of the resources over
/// their lines do. Once such sums have asked for a good share of a large table, the rest is evaluated in one sweep.
class ReadAhead
{
public:
    /// Call before reading `field` of `count` scattered rows. It changes no value and reports no failure.
    void beforeReading(Table& table, int field, int count);

private:
    quint64 m_epoch = 0;
    int m_rowsUntilSweep = 0;
};

struct Program
{
    NodePtr root;
    int nesting; ///< what one evaluation adds to the depth of the call stack
};

/// Both throw ORBException for a text that is malformed, nested too deeply or names something unknown.
std::shared_ptr<const Program> compileExpression(const QString& text, Shape& shape);
Filter compileFilter(const QString& text, Shape& shape);

/// The compiled form of a text, parsed once for each shape.
const Program& programFor(const QString& text, Shape& shape);
WYNData evaluateText(const QString& text, Row& row);
/// The value of an expression or calculated field, remembered until something that formulas read changes.
WYNData evaluateField(Row& row, int field);
/// Evaluates such a field, whatever is remembered of it.
const Memo& remember(Row& row, Column& column);

inline const Memo& currentMemo(Row& row, Column& column)
{
    const bool isCurrent = row.memos && row.memos[column.memo].epoch == row.shape().model->valueEpoch;
    return isCurrent ? row.memos[column.memo] : remember(row, column);
}

inline double zeroIfNull(double number)
{
    return std::isfinite(number) ? number : 0;
}

/// No formula or expression gives a figure this large, in either direction: an amount must stay one that can be
/// written in capitals, and anything beyond is a mistake in the data, not a price.
constexpr double largestFigure = 1e15;

[[noreturn]] void failOverflow();

/// Arithmetic that overflows is an error. As null it would count as 0, and silently drop a price from every sum.
inline double finiteResult(double number)
{
    if (!std::isfinite(number))
        failOverflow();
    return number;
}

/// The same as `read(row, field).asFloat()`.
inline double readFloat(Row& row, int field)
{
    Column& column = row.shape().columns[field];
    if (column.storage == Storage::Number)
        return zeroIfNull(row.numbers[column.slot]);
    const Memo* memo = column.memo >= 0 ? &currentMemo(row, column) : nullptr;
    return memo && memo->type != WYNData::Type::Text ? memo->number : read(row, field).asFloat();
}

/// Null equals only null and false; a text equals a number when it reads as that number.
bool equal(const WYNData& left, const WYNData& right);
/// Negative, zero or positive: two texts by character codes, anything else as numbers, null being 0.
int compare(const WYNData& left, const WYNData& right);

using Arguments = std::vector<NodePtr>;

struct Function
{
    const char* name;
    size_t argumentCount;
    WYNData (*call)(const Arguments& arguments, const Context& context);
};

/// Null when there is no function of that name.
const Function* findFunction(const QString& name);

} // namespace orb
