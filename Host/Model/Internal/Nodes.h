#pragma once

#include "Language.h"

#include <algorithm>

/// The nodes that the parser builds.
namespace orb {

/// A node whose value is true or false.
struct ConditionNode : Node
{
    WYNData evaluate(const Context& context) const final { return WYNData(asBoolean(context)); }
    bool asBoolean(const Context& context) const override = 0;
};

struct ConstantNode final : Node
{
    explicit ConstantNode(WYNData constant) : value(std::move(constant)) {}
    WYNData evaluate(const Context&) const override { return value; }
    double asFloat(const Context&) const override { return value.asFloat(); }

    WYNData value;
};

/// The way from the tested row, or from `Self`, along links to another row.
struct RowPath
{
    Row* follow(const Context& context) const
    {
        Row* row = fromSelf ? context.self : context.row;
        for (auto link = links.begin(); row && link != links.end(); ++link)
            row = masterOf(*row, *link);
        return row;
    }

    bool fromSelf = false;
    std::vector<int> links;
};

struct FieldNode final : Node
{
    FieldNode(RowPath way, int position, const ORBFieldSchema& schema)
        : path(std::move(way)), field(position), isText(schema.isText())
    {}
    WYNData evaluate(const Context& context) const override
    {
        Row* row = path.follow(context);
        return row ? read(*row, field) : WYNData();
    }
    double asFloat(const Context& context) const override
    {
        Row* row = path.follow(context);
        return row ? readFloat(*row, field) : 0;
    }
    bool asBoolean(const Context& context) const override
    {
        return isText ? evaluate(context).asBoolean() : asFloat(context) != 0;
    }

    RowPath path;
    int field;
    bool isText;
};

/// A field over the rows of a table that pass a filter: the first row's value, or the sum.
struct QueryNode final : Node
{
    WYNData evaluate(const Context& context) const override
    {
        Table* rows = table;
        if (Row* owner = table ? nullptr : ownerPath.follow(context))
            rows = &owner->nestedTable(nestedField);

        WYNData first;
        double total = 0;
        if (rows) {
            const Filter::Candidates found = filter.candidates(*rows, context.self);
            if (sum && table && found.areScattered)
                readAhead.beforeReading(*table, field, found.rows.size());
            filter.forEach(found, context.self, [&](Row& row) {
                if (sum)
                    total += readFloat(row, field);
                else
                    first = read(row, field);
                return sum;
            });
        }
        return sum ? WYNData(finiteResult(total)) : first;
    }

    Table* table = nullptr; ///< null for a nested table, which the next two name
    RowPath ownerPath;
    int nestedField = -1;
    int field = -1;
    Filter filter;
    bool sum = false;
    mutable ReadAhead readAhead;
};

/// A run of additions or of multiplications, kept flat so that a long sum nests no deeper than a short one.
/// Null counts as 0, a division by zero makes the result null, and an overflow throws.
struct ArithmeticNode final : Node
{
    WYNData evaluate(const Context& context) const override { return WYNData(calculate(context)); }
    double asFloat(const Context& context) const override { return zeroIfNull(calculate(context)); }
    double calculate(const Context& context) const
    {
        double result = first->asFloat(context);
        for (const auto& [sign, operand] : rest) {
            const double value = operand->asFloat(context);
            if (sign == '/' && value == 0)
                return nullNumber;
            result = finiteResult(sign == '+'   ? result + value
                                  : sign == '-' ? result - value
                                  : sign == '*' ? result * value
                                                : result / value);
        }
        return result;
    }

    NodePtr first;
    std::vector<std::pair<char, NodePtr>> rest;
};

struct ComparisonNode final : ConditionNode
{
    using Test = bool (*)(const WYNData&, const WYNData&);

    ComparisonNode(NodePtr a, Test how, NodePtr b) : left(std::move(a)), test(how), right(std::move(b))
    {
        const auto* field = dynamic_cast<const FieldNode*>(left.get());
        const auto* constant = dynamic_cast<const ConstantNode*>(right.get());
        if (test == equal && field && !field->isText && constant && constant->value.type() == WYNData::Type::Number)
            soughtNumber = constant->value.asFloat();
    }
    bool asBoolean(const Context& context) const override
    {
        if (soughtNumber != 0)
            return left->asFloat(context) == soughtNumber;
        return test(left->evaluate(context), right->evaluate(context));
    }

    NodePtr left;
    Test test;
    NodePtr right;
    double soughtNumber = 0; ///< of a term such as `Kind = 3`; never 0, which would have to be told from null
    bool leftReadsRow = true;
    bool rightReadsRow = true;
};

struct InNode final : ConditionNode
{
    InNode(NodePtr value, Arguments list) : sought(std::move(value)), choices(std::move(list)) {}
    bool asBoolean(const Context& context) const override
    {
        const WYNData value = sought->evaluate(context);
        return std::any_of(choices.begin(), choices.end(),
                           [&](const NodePtr& choice) { return equal(value, choice->evaluate(context)); });
    }

    NodePtr sought;
    Arguments choices;
};

/// A run of "and" or of "or"; it stops at the first term that decides it.
struct LogicalNode final : ConditionNode
{
    LogicalNode(bool conjunction, Arguments list) : isAnd(conjunction), terms(std::move(list)) {}
    bool asBoolean(const Context& context) const override
    {
        for (const NodePtr& term : terms) {
            if (term->asBoolean(context) != isAnd)
                return !isAnd;
        }
        return isAnd;
    }

    bool isAnd;
    Arguments terms;
};

struct NotNode final : ConditionNode
{
    explicit NotNode(NodePtr term) : operand(std::move(term)) {}
    bool asBoolean(const Context& context) const override { return !operand->asBoolean(context); }

    NodePtr operand;
};

struct CallNode final : Node
{
    CallNode(const Function& called, Arguments list) : function(called), arguments(std::move(list)) {}
    WYNData evaluate(const Context& context) const override { return function.call(arguments, context); }

    const Function& function;
    Arguments arguments;
};

} // namespace orb
