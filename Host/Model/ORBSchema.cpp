/*
 * Builds the descriptions of fields and tables and the usual plan for copying between two tables.
 * addField checks a field and then enters it in both the ordered list and the map from names to
 * positions, which must agree. Replacing or removing a field rebuilds the whole schema through
 * setFields, so every field passes those checks again. sameNamedFields matches two schemas by name
 * and yields pairs of positions.
 */
#include "ORBSchema.h"

#include "Exceptions.h"

#include <algorithm>

ORBFieldSchema ORBFieldSchema::key(const QString& name)
{
    // Designated initializers must follow the order in which the struct declares its members;
    // those left out keep the defaults given there.
    return {.name = name, .kind = FieldKind::Key, .dataType = DataType::Integer, .required = true};
}

ORBFieldSchema ORBFieldSchema::data(const QString& name, DataType type, const QString& defaultExpression)
{
    return {.name = name, .kind = FieldKind::Data, .dataType = type, .defaultExpression = defaultExpression};
}

ORBFieldSchema ORBFieldSchema::expression(const QString& name, DataType type)
{
    return {.name = name, .kind = FieldKind::Expression, .dataType = type};
}

ORBFieldSchema ORBFieldSchema::calculated(const QString& name, DataType type, const QString& formula)
{
    return {.name = name, .kind = FieldKind::Calculated, .dataType = type, .formula = formula, .readOnly = true};
}

ORBFieldSchema ORBFieldSchema::owningLink(const QString& name, const QString& master, const QString& database)
{
    // The two kinds of link differ in the owning flag alone.
    ORBFieldSchema link = referringLink(name, master, database);
    link.owning = true;
    return link;
}

ORBFieldSchema ORBFieldSchema::referringLink(const QString& name, const QString& master, const QString& database)
{
    return {.name = name,
            .kind = FieldKind::Link,
            .dataType = DataType::Integer,
            .isIndexField = true,
            .masterTableName = master,
            .masterDatabaseName = database};
}

ORBFieldSchema ORBFieldSchema::nestedTable(const QString& name, ORBTableSchema schema)
{
    // Copies of the field share this one schema, which is const so that no copy can change it for
    // the others.
    return {.name = name,
            .kind = FieldKind::NestedTable,
            .nestedTableSchema = std::make_shared<const ORBTableSchema>(std::move(schema))};
}

ORBTableSchema::ORBTableSchema(const QString& fullName, TableKind kind) : m_fullName(fullName), m_kind(kind)
{
    // "Lib:Items" splits into "Lib" and "Items". Without a colon the index is -1, so mid(0) takes
    // the whole name; max() then keeps the namespace empty, as left(-1) would return the whole
    // text.
    const int colon = fullName.indexOf(u':');
    m_name = fullName.mid(colon + 1);
    m_nameSpace = fullName.left(std::max(colon, 0));
}

const ORBFieldSchema& ORBTableSchema::operator[](int position) const
{
    if (position < 0 || position >= fieldCount())
        throw ORBException(
            QStringLiteral("table %1 has no field at position %2").arg(m_fullName, QString::number(position)));
    return m_fields[position];
}

int ORBTableSchema::indexOf(const QString& field) const
{
    const auto found = m_positions.find(field);
    return found == m_positions.end() ? -1 : found->second;
}

const ORBFieldSchema* ORBTableSchema::findFieldSchema(const QString& field) const
{
    const int position = indexOf(field);
    // The pointer leads into the vector, so it must not be kept across a change of the schema's
    // fields.
    return position < 0 ? nullptr : &m_fields[position];
}

void ORBTableSchema::addField(ORBFieldSchema field)
{
    // All checks run before the first member changes, so a refused field leaves the schema as it
    // was.
    const auto refuseIf = [&](bool wrong, const char* cause) {
        if (wrong)
            throw ORBException(QStringLiteral("table %1, field %2: %3").arg(m_fullName, field.name, cause));
    };
    refuseIf(field.name.isEmpty(), "a field needs a name");
    refuseIf(indexOf(field.name) >= 0, "the name is taken");
    // An empty m_primaryKey stands for "no key yet", which works because a field without a name
    // has already been refused.
    refuseIf(field.kind == FieldKind::Key && !m_primaryKey.isEmpty(), "the table already has a key");
    refuseIf(field.kind == FieldKind::NestedTable && !field.nestedTableSchema, "a nested table needs a schema");

    if (field.kind == FieldKind::Key)
        m_primaryKey = field.name;
    // Both kinds hold row ids, so the type given in the description is overridden.
    if (field.kind == FieldKind::Key || field.kind == FieldKind::Link)
        field.dataType = DataType::Integer;
    // Must come before push_back: with three fields present the count is 3, the position that the
    // new field is about to take. The name is also still needed before the field is moved away.
    m_positions.emplace(field.name, fieldCount());
    m_fields.push_back(std::move(field));
}

void ORBTableSchema::replaceField(const ORBFieldSchema& field)
{
    const int position = indexOf(field.name);
    if (position < 0)
        throw ORBException(QStringLiteral("table %1 has no field %2").arg(m_fullName, field.name));
    // Works on a copy, so the schema is unchanged if the new description is refused, for example
    // as a second key.
    auto fields = m_fields;
    fields[position] = field;
    setFields(std::move(fields));
}

void ORBTableSchema::removeField(const QString& field)
{
    const int position = indexOf(field);
    if (position < 0)
        return;
    auto fields = m_fields;
    // Later fields move down by one: without B, the C of A, B, C goes from 2 to 1. The map of
    // positions therefore has to be rebuilt.
    fields.erase(fields.begin() + position);
    setFields(std::move(fields));
}

void ORBTableSchema::setFields(std::vector<ORBFieldSchema> fields)
{
    // The constructor and addField restore the names, key and positions, but the display name has
    // to be carried over by hand, as would any further member that they do not set.
    ORBTableSchema changed(m_fullName, m_kind);
    changed.m_displayName = m_displayName;
    for (ORBFieldSchema& field : fields)
        changed.addField(std::move(field));
    *this = std::move(changed);
}

ORBCopyPlan sameNamedFields(const ORBTableSchema& target, const ORBTableSchema& source)
{
    ORBCopyPlan plan;
    for (int position = 0; position < target.fieldCount(); ++position) {
        const ORBFieldSchema& field = target[position];
        const int from = source.indexOf(field.name);
        // Only the target's kinds count. If the target has ID (key), Name and Total (calculated),
        // and the source Name, ID and Total, the plan is the single pair 1, 0. A source's key can
        // still fill an ordinary field of the same name.
        if (from >= 0 && field.kind != FieldKind::Key && field.kind != FieldKind::Calculated)
            plan.push_back({position, from});
    }
    return plan;
}
