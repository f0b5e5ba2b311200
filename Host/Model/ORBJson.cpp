#include "ORBJson.h"

#include "Exceptions.h"
#include "Internal/Store.h"
#include "MIRStrings.h"
#include "ORBScopes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <functional>

namespace {

const QString textKey = QStringLiteral("expr");
const QString valueKey = QStringLiteral("value");

QJsonArray rowsToJson(const ORBTable& table);

QJsonValue cellToJson(const ORBRecord& row, int field)
{
    const ORBFieldSchema& schema = row.tableSchema()[field];
    if (schema.kind == FieldKind::NestedTable)
        return rowsToJson(row.asTable(field));
    QJsonValue value = QJsonValue::fromVariant(row.value(field));
    if (!schema.isExpression())
        return value;
    QJsonObject expression{{textKey, row.expression(field)}};
    if (!value.isNull())
        expression.insert(valueKey, value);
    return expression;
}

QJsonObject rowToJson(const ORBTableSchema& schema, const ORBRecord& row)
{
    QJsonObject cells;
    for (int field = 0; field < schema.fieldCount(); ++field) {
        if (!row.isNull(field))
            cells.insert(schema[field].name, cellToJson(row, field));
    }
    return cells;
}

QJsonArray rowsToJson(const ORBTable& table)
{
    QJsonArray rows;
    for (const ORBRecord& row : table)
        rows.append(rowToJson(table.tableSchema(), row));
    return rows;
}

/// The items in the order of their names, as a JSON object keeps its members.
template <class Item, class Name>
std::vector<Item> byName(std::vector<Item> items, Name name)
{
    std::ranges::stable_sort(items, [&](const Item& a, const Item& b) { return name(a) < name(b); });
    return items;
}

void require(bool holds, const char* otherwise)
{
    if (!holds)
        throw ORBException(otherwise);
}

/// Runs `action`, and puts the place in front of the message of its failure.
template <class Action>
void within(const char* kind, const QString& name, Action action)
{
    try {
        action();
    } catch (const ORBException& failure) {
        const QString& rest = failure.message();
        const bool namesPlace = rest.startsWith(u"table ") || rest.startsWith(u"row ") || rest.startsWith(u"field ");
        throw ORBException(
            QStringLiteral("%1 %2%3 %4").arg(kind, FailureContext::excerpt(name), namesPlace ? "," : ":", rest));
    }
}

/// As `within`, for the row at `position` of `table`. The model names the table of a row that it refuses, such as one
/// of an id that the table holds already; the table is named around its rows, so it is named once.
template <class Action>
void withinRow(const ORBTable& table, int position, Action action)
{
    const QString tableNamed = QStringLiteral("table %1, ").arg(table.fullName());
    within("row", intToStr(position + 1), [&] {
        try {
            action();
        } catch (const ORBException& failure) {
            if (!failure.message().startsWith(tableNamed))
                throw;
            throw ORBException(failure.message().mid(tableNamed.size()));
        }
    });
}

/// Names are looked up ignoring case, so two members may mean one thing, and one would silently undo the other.
template <class Pour>
void forEachMember(const char* kind, const QJsonValue& object, Pour pour)
{
    require(object.isObject(), "an object is expected");
    const QJsonObject members = object.toObject();
    QSet<QString> seen;
    for (auto member = members.begin(); member != members.end(); ++member) {
        const QString name = member.key();
        within(kind, name, [&] {
            const QString folded = name.toCaseFolded();
            require(!seen.contains(folded), "it is given twice");
            seen.insert(folded);
            pour(name, member.value());
        });
    }
}

bool isInteger(const QJsonValue& value)
{
    return value.isDouble() && value.toDouble() == value.toInt();
}

void checkType(const QJsonValue& value, DataType type)
{
    switch (type) {
    case DataType::Boolean:
        return require(value.isBool(), "true or false is expected");
    case DataType::Integer:
        return require(isInteger(value), "an integer is expected");
    case DataType::Float:
        return require(value.isDouble(), "a number is expected");
    default:
        return require(value.isString(), "a text is expected");
    }
}

QString expressionText(const QJsonValue& value)
{
    const QJsonValue text = value.isObject() ? value[textKey] : value;
    require(text.isString() || text.isDouble(),
            "an expression is expected: a text, a number or an object with \"expr\"");
    return text.isString() ? text.toString() : floatToStr(text.toDouble());
}

void pourRows(const ORBTable& table, const QJsonValue& rows);

void pourCell(const ORBRecord& row, const QString& name, const QJsonValue& value)
{
    const int field = row.tableSchema().indexOf(name);
    require(field >= 0, "there is no such field");
    const ORBFieldSchema& schema = row.tableSchema()[field];
    if (schema.kind == FieldKind::Calculated)
        return;
    if (value.isNull()) {
        row.setIsNull(field);
    } else if (schema.kind == FieldKind::NestedTable) {
        pourRows(row.asTable(field), value);
    } else if (schema.isExpression()) {
        row.setExpression(field, expressionText(value));
    } else {
        checkType(value, schema.dataType);
        row.setValue(field, value.toVariant());
    }
}

void pourRow(const ORBRecord& row, const QJsonValue& cells)
{
    forEachMember("field", cells, [&](const QString& name, const QJsonValue& value) { pourCell(row, name, value); });
}

std::optional<int> givenId(const ORBTable& table, const QJsonObject& cells)
{
    for (auto cell = cells.begin(); cell != cells.end(); ++cell) {
        if (isInteger(cell.value()) && sameText(cell.key(), table.tableSchema().primaryKey()))
            return cell.value().toInt();
    }
    return std::nullopt;
}

void pourProperties(const ORBTable& table, const QJsonArray& rows)
{
    require(rows.size() <= 1, "a property table has one row");
    if (rows.isEmpty())
        return;
    if (table.recordCount() == 0)
        table.append(table.newRecord());
    within("row", intToStr(1), [&] { pourRow(table[0], rows.first()); });
}

void replaceRows(const ORBTable& table, const QJsonArray& rows)
{
    // The given ids are reserved first, so that a new id never takes that of a later row.
    orb::Shape& shape = *table.store().shape;
    std::vector<std::optional<int>> ids;
    for (const QJsonValue& cells : rows) {
        if (const auto id = ids.emplace_back(givenId(table, cells.toObject())))
            shape.noteId(*id);
    }

    table.clear();
    for (int position = 0; position < rows.size(); ++position) {
        withinRow(table, position, [&] {
            const ORBRecord row(
                orb::Row::create(&table.store(), ids[position] ? *ids[position] : shape.takeId()).get());
            pourRow(row, rows[position]);
            table.append(row);
        });
    }
}

void pourRows(const ORBTable& table, const QJsonValue& rows)
{
    const bool isProperties = table.tableKind() == TableKind::Properties;
    if (isProperties && rows.isObject())
        return pourProperties(table, {rows});
    require(rows.isArray(), "an array of rows is expected");
    if (isProperties)
        pourProperties(table, rows.toArray());
    else
        replaceRows(table, rows.toArray());
}

void pourDatabase(const ORBDatabase& database, const QJsonValue& tables)
{
    require(static_cast<bool>(database), "there is no such database");
    forEachMember("table", tables, [&](const QString& name, const QJsonValue& rows) {
        const ORBTable table = database.findTable(name);
        require(static_cast<bool>(table), "there is no such table");
        pourRows(table, rows);
    });
}

} // namespace

QJsonObject modelToJson(const ORBModel& model)
{
    QJsonObject databases;
    for (const ORBDatabase& database : model.databases()) {
        QJsonObject tables;
        for (const ORBTable& table : database.tables())
            tables.insert(table.fullName(), rowsToJson(table));
        databases.insert(database.name(), tables);
    }
    return databases;
}

void writeModelJson(const ORBModel& model, JsonWriter& writer)
{
    writer.beginObject();
    for (const ORBDatabase& database : byName(model.databases(), std::mem_fn(&ORBDatabase::name))) {
        writer.key(database.name());
        writer.beginObject();
        for (const ORBTable& table : byName(database.tables(), std::mem_fn(&ORBTable::fullName))) {
            writer.key(table.fullName());
            writer.beginArray();
            for (const ORBRecord& row : table)
                writer.value(rowToJson(table.tableSchema(), row));
            writer.end();
        }
        writer.end();
    }
    writer.end();
}

void pourJson(const ORBModel& model, const QJsonObject& databases)
{
    TransactionScope transaction(model);
    forEachMember("database", databases,
                  [&](const QString& name, const QJsonValue& tables) { pourDatabase(model.find(name), tables); });
    transaction.commit();
}

void pourJsonText(const ORBModel& model, const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw ORBException(
            QStringLiteral("malformed JSON at byte %1: %2").arg(intToStr(error.offset), error.errorString()));
    require(document.isObject(), "the JSON form of a model is an object");
    pourJson(model, document.object());
}
