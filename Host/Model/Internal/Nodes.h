#pragma once

#include "Language.h"

#include <algorithm>

/// The nodes that the parser builds.
namespace orb {

struct ConstantNode final : Node
{
    explicit ConstantNode(WYNData constant) : value(std::move(constant)) {}
    WYNData evaluate(const Context&) const override { return value; }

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
    FieldNode(RowPath way, int position) : path(std::move(way)), field(position) {}
    WYNData evaluate(const Context& context) const override
    {
        Row* row = path.follow(context);
        return row ? read(*row, field) : WYNData();
    }

    RowPath path;
    int field;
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
            filter.forEach(*rows, context.self, [&](Row& row) {
                first = read(row, field);
                total += sum ? first.asFloat() : 0;
                return sum;
            });
        }
        return sum ? WYNData(total) : first;
    }

    Table* table = nullptr; ///< null for a nested table, which the next two name
    RowPath ownerPath;
    int nestedField = -1;
    int field = -1;
    Filter filter;
    bool sum = false;
};

/// A run of additions or of multiplications, kept flat so that a long sum nests no deeper than a short one.
/// Null counts as 0, and a division by zero makes the result null.
struct ArithmeticNode final : Node
{
    WYNData evaluate(const Context& context) const override
    {
        double result = first->evaluate(context).asFloat();
        for (const auto& [sign, operand] : rest) {
            const double value = operand->evaluate(context).asFloat();
            if (sign == '/' && value == 0)
                return {};
            result = sign == '+'   ? result + value
                     : sign == '-' ? result - value
                     : sign == '*' ? result * value
                                   : result / value;
        }
        return WYNData(result);
    }

    NodePtr first;
    std::vector<std::pair<char, NodePtr>> rest;
};

struct ComparisonNode final : Node
{
    using Test = bool (*)(const WYNData&, const WYNData&);

    ComparisonNode(NodePtr a, Test how, NodePtr b) : left(std::move(a)), test(how), right(std::move(b)) {}
    WYNData evaluate(const Context& context) const override
    {
        return WYNData(test(left->evaluate(context), right->evaluate(context)));
    }

    NodePtr left;
    Test test;
    NodePtr right;
    bool leftReadsRow = true;
    bool rightReadsRow = true;
};

struct InNode final : Node
{
    InNode(NodePtr value, Arguments list) : sought(std::move(value)), choices(std::move(list)) {}
    WYNData evaluate(const Context& context) const override
    {
        const WYNData value = sought->evaluate(context);
        return WYNData(std::any_of(choices.begin(), choices.end(),
                                   [&](const NodePtr& choice) { return equal(value, choice->evaluate(context)); }));
    }

    NodePtr sought;
    Arguments choices;
};

/// A run of "and" or of "or"; it stops at the first term that decides it.
struct LogicalNode final : Node
{
    LogicalNode(bool conjunction, Arguments list) : isAnd(conjunction), terms(std::move(list)) {}
    WYNData evaluate(const Context& context) const override
    {
        for (const NodePtr& term : terms) {
            if (term->evaluate(context).asBoolean() != isAnd)
                return WYNData(!isAnd);
        }
        return WYNData(isAnd);
    }

    bool isAnd;
    Arguments terms;
};

struct NotNode final : Node
{
    explicit NotNode(NodePtr term) : operand(std::move(term)) {}
    WYNData evaluate(const Context& context) const override { return WYNData(!operand->evaluate(context).asBoolean()); }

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
