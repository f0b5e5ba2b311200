#pragma once

#include "ORBNameMap.h"

#include <QString>

#include <memory>
#include <vector>

enum class FieldKind {
    Key = 0,           ///< the row's id
    Link = 1,          ///< the id of a master row
    Data = 2,          ///< a stored value
    AltData = 3,       ///< behaves as Data
    Expression = 4,    ///< a stored text and the value that it evaluates to
    Calculated = 5,    ///< a formula of the schema; not stored
    AltExpression = 6, ///< behaves as Expression
    NestedTable = 7,   ///< a table that the row owns
};
enum class DataType { Text = 0, Boolean = 1, Integer = 2, Float = 7, LongText = 10 };
enum class TableKind { Rows = 0, Properties = 1 };

using ORBFieldKind = FieldKind;
using ORBDataType = DataType;

class ORBTableSchema;

/// The description of one field: a plain value. The flags `required`, `readOnly`, `trimSpace` and `isIndexField`
/// guide editors and audit rules; the model itself stores what it is given and can index any stored field.
struct ORBFieldSchema
{
    QString name;
    FieldKind kind = FieldKind::Data;
    DataType dataType = DataType::Text;
    QString displayName;
    QString defaultExpression; ///< what a new row holds: a number, "true", "false", a text or an expression's text
    QString formula;           ///< of a calculated field
    bool required = false;
    bool readOnly = false;
    bool trimSpace = false;
    bool isIndexField = false;

    QString masterTableName;    ///< of a link: the master's full name. A link to its own table makes a tree.
    QString masterDatabaseName; ///< of a link into another database
    bool owning = false;        ///< of a link: deleting the master deletes this row

    std::shared_ptr<const ORBTableSchema> nestedTableSchema; ///< of a nested table

    bool isData() const { return kind == FieldKind::Data || kind == FieldKind::AltData; }
    bool isExpression() const { return kind == FieldKind::Expression || kind == FieldKind::AltExpression; }
    bool isText() const { return dataType == DataType::Text || dataType == DataType::LongText; }

    static ORBFieldSchema key(const QString& name);
    static ORBFieldSchema data(const QString& name, DataType type, const QString& defaultExpression = {});
    static ORBFieldSchema expression(const QString& name, DataType type);
    static ORBFieldSchema calculated(const QString& name, DataType type, const QString& formula);
    static ORBFieldSchema owningLink(const QString& name, const QString& master, const QString& database = {});
    static ORBFieldSchema referringLink(const QString& name, const QString& master, const QString& database = {});
    static ORBFieldSchema nestedTable(const QString& name, ORBTableSchema schema);
};

using ORBForeignKeyFieldSchema = ORBFieldSchema;
using ORBNestedTableFieldSchema = ORBFieldSchema;

/// The description of one table: a plain value, iterable over its fields in order.
class ORBTableSchema
{
public:
    ORBTableSchema() = default;
    /// `fullName` is the plain name, or namespace, ":" and name.
    explicit ORBTableSchema(const QString& fullName, TableKind kind = TableKind::Rows);

    const QString& fullName() const { return m_fullName; }
    const QString& name() const { return m_name; }
    const QString& nameSpace() const { return m_nameSpace; }
    TableKind kind() const { return m_kind; }
    const QString& displayName() const { return m_displayName.isEmpty() ? m_fullName : m_displayName; }
    void setDisplayName(const QString& name) { m_displayName = name; }

    /// The name of the key field; empty while there is none.
    const QString& primaryKey() const { return m_primaryKey; }

    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    const ORBFieldSchema& operator[](int position) const;
    auto begin() const { return m_fields.begin(); }
    auto end() const { return m_fields.end(); }

    /// The field's position; -1 when absent.
    int indexOf(const QString& field) const;
    /// Null when absent.
    const ORBFieldSchema* findFieldSchema(const QString& field) const;

    /// Throws for a name already taken, a second key or a description that contradicts itself.
    void addField(ORBFieldSchema field);
    /// Puts `field` in the place of the field of its name.
    void replaceField(const ORBFieldSchema& field);
    /// Does nothing when the field is absent.
    void removeField(const QString& field);

private:
    void setFields(std::vector<ORBFieldSchema> fields);

    QString m_fullName;
    QString m_name;
    QString m_nameSpace;
    QString m_displayName;
    QString m_primaryKey;
    TableKind m_kind = TableKind::Rows;
    std::vector<ORBFieldSchema> m_fields;
    orb::NameMap<int> m_positions;
};

/// One cell of a row copy, by field positions.
struct ORBCopyStep
{
    enum class Take { Value, ExpressionText };

    int target;
    int source;
    Take take = Take::Value;
};
using ORBCopyPlan = std::vector<ORBCopyStep>;

/// Decides which fields a copy takes. It must depend on the two schemas alone: ORBRecord::copyFrom asks it once for
/// each pair of schemas and keeps the answer.
using ORBCopyRule = ORBCopyPlan (*)(const ORBTableSchema& target, const ORBTableSchema& source);

/// The rule of `assign` and `appendFrom`: every field of the same name, but for the target's key and formulas.
ORBCopyPlan sameNamedFields(const ORBTableSchema& target, const ORBTableSchema& source);

/// The same without the fields of `target` that are `leftOut`.
template <class Predicate>
ORBCopyPlan sameNamedFieldsBut(const ORBTableSchema& target, const ORBTableSchema& source, Predicate leftOut)
{
    ORBCopyPlan plan = sameNamedFields(target, source);
    std::erase_if(plan, [&](const ORBCopyStep& step) { return leftOut(target[step.target]); });
    return plan;
}
