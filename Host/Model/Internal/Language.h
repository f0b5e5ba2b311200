#pragma once

#include "Store.h"

#include <optional>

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
};
using NodePtr = std::unique_ptr<const Node>;

/// The rows of an index entry lie scattered, so a walk over them asks for the memory of the coming ones early.
inline void fetchAhead([[maybe_unused]] std::span<Row* const> coming)
{
#ifdef __GNUC__
    if (coming.size() > 6) {
        __builtin_prefetch(coming[6]);
        __builtin_prefetch(coming[6] + 1);
        __builtin_prefetch(coming[3]->memos.get());
    }
#endif
}

/// A condition on the rows of one shape, with the equality terms that an index can answer.
struct Filter
{
    struct Probe
    {
        int field;
        const Node* value; ///< within `condition`; does not read the tested row
    };

    NodePtr condition; ///< null passes every row
    std::vector<Probe> probes;

    /// The shortest index entry that holds every passing row; none when the table must be scanned.
    std::optional<std::span<Row* const>> candidates(Table& table, Row* self) const;

    /// Calls `visit` with each passing row, in table order, until it returns false.
    template <class Visit>
    void forEach(Table& table, Row* self, Visit visit) const
    {
        const auto indexed = candidates(table, self);
        const int count = indexed ? static_cast<int>(indexed->size()) : table.rows().size();
        for (int at = 0; at < count; ++at) {
            if (indexed)
                fetchAhead(indexed->subspan(at));
            Row* row = indexed ? (*indexed)[at] : table.rows()[at];
            if ((!condition || condition->evaluate({row, self}).asBoolean()) && !visit(*row))
                return;
        }
    }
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
