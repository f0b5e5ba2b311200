/*
 * Turns the text of an expression or a filter into a tree of nodes by recursive descent, one
 * method for each level of precedence. Control runs from "or" down through "and", "not",
 * comparison, sum, product and sign to single values, and from there back up for brackets,
 * arguments and filters. The parser shares the current shape, the nesting depths and a count of
 * row reads among its methods; guards restore the depths and the shape on the way out. Names are
 * resolved while parsing, so an unknown field, table or function fails here. With a `Self` shape,
 * the fields and tables named are also marked as watched.
 */
#include "Nodes.h"
#include "Scanner.h"

#include "MIRStrings.h"

#include <QScopedValueRollback>

#include <array>

namespace orb {

namespace {

// A level is spent on the whole text, a bracket, a list item, a filter, a "not" and a sign, so
// `((1))` reaches 3. The limit bounds the recursion of the parser and of the walk over the
// finished tree.
constexpr int maxNesting = 64;
/// A filter inside a filter multiplies the rows visited, so few may nest.
constexpr int maxFilterNesting = 2;

/// The property table whose fields any expression of its database may name without more ado.
const QString macroTable = QStringLiteral("Macro");

/// Longer signs come first.
const std::array<std::pair<const char*, ComparisonNode::Test>, 6> comparisons{{
    {"=", equal},
    {"<>", [](const WYNData& a, const WYNData& b) { return !equal(a, b); }},
    {"<=", [](const WYNData& a, const WYNData& b) { return compare(a, b) <= 0; }},
    {">=", [](const WYNData& a, const WYNData& b) { return compare(a, b) >= 0; }},
    {"<", [](const WYNData& a, const WYNData& b) { return compare(a, b) < 0; }},
    {">", [](const WYNData& a, const WYNData& b) { return compare(a, b) > 0; }},
}};

// Splits a condition at its outer "and"s into terms, and notes as probes the equalities between a
// field of the tested row and a value that does not read that row. `Kind = 3 and Price > 5` gives
// two terms and one probe, for `Kind`; an "or" stays a single term. Both lists hold plain pointers
// into the tree, which must outlive them.
void collectTerms(const Node& node, Filter& filter)
{
    // Brackets can put one "and" inside another, as in `(a and b) and c`, hence the recursion.
    if (const auto* logical = dynamic_cast<const LogicalNode*>(&node); logical && logical->isAnd) {
        for (const NodePtr& term : logical->terms)
            collectTerms(*term, filter);
        return;
    }
    filter.terms.push_back(&node);
    const auto* comparison = dynamic_cast<const ComparisonNode*>(&node);
    // If both sides read the tested row, the value differs from row to row and cannot be looked up
    // beforehand; if neither does, there is no field to look under.
    if (!comparison || comparison->test != equal || comparison->leftReadsRow == comparison->rightReadsRow)
        return;
    const Node* tested = (comparison->leftReadsRow ? comparison->left : comparison->right).get();
    const Node* value = (comparison->leftReadsRow ? comparison->right : comparison->left).get();
    // A field reached through links lies in another row, so it gives no probe for this table.
    if (const auto* field = dynamic_cast<const FieldNode*>(tested); field && field->path.links.empty())
        filter.probes.push_back({field->field, value, &node});
}

class Parser
{
public:
    /// `self` is null for a filter that belongs to no row; nothing remembers the result of such a filter.
    Parser(const QString& text, Shape& shape, Shape* self) : m_scanner(text), m_shape(&shape), m_self(self)
    {
        shape.bind();
    }

    Program wholeExpression()
    {
        // The root must be parsed before the result is built, because `m_deepest` is only final
        // then.
        NodePtr root = expression();
        expectEnd();
        return {std::move(root), m_deepest};
    }

    Filter wholeFilter()
    {
        // A blank text is a valid filter without a condition, whereas a blank expression fails for
        // lack of a value.
        Filter result = m_scanner.atEnd() ? Filter() : filter(*m_shape);
        expectEnd();
        return result;
    }

private:
    void expectEnd() const
    {
        // Parsing stops quietly at the first thing that cannot continue the expression, so in `a
        // b` or `a = b = c` the rest is noticed only here.
        if (!m_scanner.atEnd())
            m_scanner.fail(QStringLiteral("an operator expected"));
    }

    NodePtr nested(NodePtr (Parser::*parse)())
    {
        // The guard restores the depth on return and on an exception alike, so siblings do not add
        // up: `(a) + (b)` goes no deeper than `(a)`.
        const QScopedValueRollback deeper(m_nesting, m_nesting + 1);
        if (m_nesting > maxNesting)
            m_scanner.fail(QStringLiteral("nested too deeply"));
        m_deepest = std::max(m_deepest, m_nesting);
        return (this->*parse)();
    }

    NodePtr expression() { return nested(&Parser::disjunction); }
    NodePtr disjunction() { return logical(false, &Parser::conjunction); }
    NodePtr conjunction() { return logical(true, &Parser::negation); }
    NodePtr sum() { return arithmetic("+", "-", &Parser::product); }
    NodePtr product() { return arithmetic("*", "/", &Parser::signedValue); }

    // A lone term is returned as it is, so `LogicalNode` has at least two terms and `collectTerms`
    // sees a single comparison directly.
    NodePtr logical(bool isAnd, NodePtr (Parser::*term)())
    {
        NodePtr first = (this->*term)();
        Arguments terms;
        while (m_scanner.takeKeyword(isAnd ? "and" : "or"))
            terms.push_back((this->*term)());
        if (terms.empty())
            return first;
        terms.insert(terms.begin(), std::move(first));
        return std::make_unique<LogicalNode>(isAnd, std::move(terms));
    }

    NodePtr negation()
    {
        // The operand is again a negation, which takes in a whole comparison: `not a = b` means
        // `not (a = b)`. The detour through `nested` bounds a long row of "not"s.
        if (m_scanner.takeKeyword("not"))
            return std::make_unique<NotNode>(nested(&Parser::negation));
        return comparison();
    }

    NodePtr comparison()
    {
        // The counter is sampled before, between and after the two sides; a side reads the tested
        // row if the counter rose while it was parsed. For `Kind = Self.Kind` it rises by one on
        // the left and not at all on the right.
        const int readsBefore = m_rowReads;
        NodePtr left = sum();
        const int readsBetween = m_rowReads;
        if (m_scanner.takeKeyword("in")) {
            m_scanner.expectSign("[");
            return std::make_unique<InNode>(std::move(left), listUpTo("]"));
        }
        // `takeSign` matches a mere prefix, so trying "<" before "<=" would leave a stray "="
        // behind.
        for (const auto& [sign, test] : comparisons) {
            if (m_scanner.takeSign(sign)) {
                auto node = std::make_unique<ComparisonNode>(std::move(left), test, sum());
                node->leftReadsRow = readsBetween > readsBefore;
                node->rightReadsRow = m_rowReads > readsBetween;
                return node;
            }
        }
        return left;
    }

    NodePtr arithmetic(const char* oneSign, const char* otherSign, NodePtr (Parser::*operand)())
    {
        auto node = std::make_unique<ArithmeticNode>();
        node->first = (this->*operand)();
        // Operands are appended in reading order and applied from the left, so `8 / 2 / 2` is 2.
        // `isOne` keeps which of the two signs was taken.
        for (bool isOne = false; (isOne = m_scanner.takeSign(oneSign)) || m_scanner.takeSign(otherSign);)
            node->rest.emplace_back(isOne ? *oneSign : *otherSign, (this->*operand)());
        if (node->rest.empty())
            return std::move(node->first);
        return node;
    }

    // A sign becomes an addition to or a subtraction from 0, so `-5` is `0 - 5`. It binds tighter
    // than a product: `-2 * 3` is `(0 - 2) * 3`.
    NodePtr signedValue()
    {
        const bool negative = m_scanner.takeSign("-");
        if (!negative && !m_scanner.takeSign("+"))
            return primary();
        auto node = std::make_unique<ArithmeticNode>();
        node->first = std::make_unique<ConstantNode>(WYNData(0.0));
        node->rest.emplace_back(negative ? '-' : '+', nested(&Parser::signedValue));
        return node;
    }

    // The order of the attempts decides what a word means: a literal first, then `Self`, a
    // function if "(" follows, a field of the current row, a table if "." follows, and last a
    // macro. A field thus hides a table of the same name.
    NodePtr primary()
    {
        if (auto literal = m_scanner.takeLiteral())
            return std::make_unique<ConstantNode>(std::move(*literal));
        if (m_scanner.takeSign("(")) {
            NodePtr inner = expression();
            m_scanner.expectSign(")");
            return inner;
        }
        if (m_self && m_scanner.takeKeyword("Self")) {
            m_scanner.expectSign(".");
            return member({.fromSelf = true}, *m_self, m_scanner.expectName());
        }
        const QString name = m_scanner.expectName();
        if (m_scanner.takeSign("("))
            return call(name);
        if (m_shape->schema.indexOf(name) >= 0) {
            // Only bare names count, as `Self` stays the same row while a filter runs over its
            // table.
            ++m_rowReads;
            return member({}, *m_shape, name);
        }
        return m_scanner.takeSign(".") ? tableQuery(name) : macro(name);
    }

    // An empty list is accepted, so `x in []` parses and is false. A comma must be followed by
    // another item.
    Arguments listUpTo(const char* closing)
    {
        Arguments items;
        while (!m_scanner.takeSign(closing)) {
            if (!items.empty())
                m_scanner.expectSign(",");
            items.push_back(expression());
        }
        return items;
    }

    NodePtr call(const QString& name)
    {
        const Function* function = findFunction(name);
        if (!function)
            m_scanner.fail(QStringLiteral("unknown function %1").arg(name));
        Arguments arguments = listUpTo(")");
        if (arguments.size() != function->argumentCount)
            m_scanner.fail(QStringLiteral("%1 takes %2 arguments").arg(name).arg(function->argumentCount));
        return std::make_unique<CallNode>(*function, std::move(arguments));
    }

    /// A field of a row, or what lies behind it when it is a link or a nested table followed by a dot.
    NodePtr member(RowPath path, Shape& start, const QString& name)
    {
        // Each dot moves `shape` and `field` one step on: a link extends the path, while a nested
        // table ends the chain in a query, whose owner row is found by the path walked so far.
        Shape* shape = &start;
        int field = watchField(*shape, name);
        while (m_scanner.takeSign(".")) {
            const Column& column = shape->columns[field];
            if (column.nested) {
                auto node = query(*column.nested, m_scanner.expectName());
                node->ownerPath = std::move(path);
                node->nestedField = field;
                return node;
            }
            if (!column.master)
                m_scanner.fail(QStringLiteral("%1 leads to no table").arg(column.schema->name));
            // Such a link also depends on a second field of this row and on the rows of the owning
            // table, so these are watched too.
            if (column.masterOwnerLink >= 0) {
                watchField(*shape, shape->schema[column.masterOwnerLink].name);
                watchRows(*column.master->owner);
            }
            path.links.push_back(field);
            shape = column.master;
            watchRows(*shape);
            field = watchField(*shape, m_scanner.expectName());
        }
        return std::make_unique<FieldNode>(std::move(path), field, shape->schema[field]);
    }

    NodePtr tableQuery(const QString& name)
    {
        // The namespace of the current table takes precedence: from a table in `Shop`,
        // `Item.Price` tries `Shop:Item` before `Item`. Inside a filter, the current table is the
        // filtered one.
        const Database& database = *m_shape->database;
        Table* table = database.findTable(m_shape->schema.nameSpace() + u':' + name);
        if (!table)
            table = database.findTable(name);
        if (!table)
            m_scanner.fail(QStringLiteral("unknown table %1").arg(name));
        auto node = query(*table->shape, m_scanner.expectName());
        node->table = table;
        return node;
    }

    NodePtr macro(const QString& name)
    {
        Table* table = m_shape->database->findTable(macroTable);
        // The message names the current table, since the writer most likely meant one of its
        // fields.
        if (!table || table->shape->schema.indexOf(name) < 0)
            failUnknownField(*m_shape, name);
        auto node = query(*table->shape, name);
        node->table = table;
        return node;
    }

    // Leaves `table` and `ownerPath` unset; the caller must fill in one or the other to say where
    // the rows come from.
    std::unique_ptr<QueryNode> query(Shape& shape, const QString& field)
    {
        watchRows(shape);
        auto node = std::make_unique<QueryNode>();
        node->field = watchField(shape, field);
        if (m_scanner.takeSign("[")) {
            node->filter = filter(shape);
            m_scanner.expectSign("]");
        }
        node->sum = m_scanner.takeSign(".");
        if (node->sum && !m_scanner.takeKeyword("SUM"))
            m_scanner.fail(QStringLiteral("SUM expected"));
        return node;
    }

    Filter filter(Shape& shape)
    {
        const QScopedValueRollback deeper(m_filterNesting, m_filterNesting + 1);
        if (m_filterNesting > maxFilterNesting)
            m_scanner.fail(QStringLiteral("filters are nested too deeply"));
        // Bare names inside the brackets mean the filtered table; the outer shape returns
        // afterwards.
        const QScopedValueRollback tested(m_shape, &shape);
        // Reads of the inner row must not count for the outer one. In `Kind = Item.Price[Id = 1]`
        // the right side would otherwise seem to read the outer row, and the probe on `Kind` would
        // be lost.
        const QScopedValueRollback outerReads(m_rowReads);
        Filter result{.condition = expression()};
        collectTerms(*result.condition, result);
        return result;
    }

    int watchField(Shape& shape, const QString& name)
    {
        const int field = shape.schema.indexOf(name);
        if (field < 0)
            failUnknownField(shape, name);
        if (m_self)
            shape.columns[field].watched = true;
        return field;
    }

    void watchRows(Shape& shape) const
    {
        // Binding is needed with or without `Self`, and before `watchField` touches the columns.
        shape.bind();
        if (m_self)
            shape.watched = true;
    }

    [[noreturn]] void failUnknownField(const Shape& shape, const QString& name) const
    {
        m_scanner.fail(QStringLiteral("table %1 has no field %2").arg(shape.schema.fullName(), name));
    }

    Scanner m_scanner;
    Shape* m_shape; ///< of the row that bare names read
    Shape* const m_self;
    int m_rowReads = 0; ///< counts the bare names, to tell which side of a comparison reads the tested row
    int m_nesting = 0;
    int m_deepest = 0;
    int m_filterNesting = 0;
};

} // namespace

std::shared_ptr<const Program> compileExpression(const QString& text, Shape& shape)
{
    // The shape serves both as the current row and as `Self`, which differ once a filter switches
    // the current one.
    return std::make_shared<const Program>(Parser(text, shape, &shape).wholeExpression());
}

Filter compileFilter(const QString& text, Shape& shape)
{
    // Without a `Self` shape, nothing is marked as watched and `Self` is read as an ordinary name.
    return Parser(text, shape, nullptr).wholeFilter();
}

} // namespace orb
