#pragma once

#include "Vocabulary.h"

#include <functional>
#include <initializer_list>

/// What the matching operations ask of, and do to, a single row.
namespace matching {

using FieldNames = std::initializer_list<std::reference_wrapper<const QString>>;

/// A row of a table that is no tree is a root too.
bool isRoot(const ORBRecord& row);
bool hasChildren(const ORBRecord& row);
QString descriptionOf(const ORBRecord& row);
/// The resource of a line or norm; empty when it has none or the link dangles.
ORBRecord resourceOf(const ORBRecord& row);
/// The formula row of the measure item `id`; empty when there is none.
ORBRecord formulaOf(const ORBDatabase& database, int id);
/// The position of the field that `name`, "...Expr", is the text of; -1 for any other name or without such a field.
int expressionBehind(const QString& name, const ORBTableSchema& source);
/// The same, and -1 too when that field is no expression field.
int keptExpression(const QString& name, const ORBTableSchema& source);

/// Copies those of the fields that both rows have.
void copyFields(const ORBRecord& target, const ORBRecord& source, FieldNames fields);
/// Sets `field` of `row` to `id` if that is the id of a row in `dictionary`, a table of the row's database, and says
/// whether it did.
bool linkIfListed(const ORBRecord& row, const QString& field, const QString& dictionary, const QVariant& id);
/// Sets `IsRealDel` and a new GUID.
void markSubmittedOnly(const ORBRecord& row);
/// Fills the `_SS_` fields and the twin.
void keepSubmittedValues(const ORBRecord& audited, const ORBRecord& submitted);
/// Keeps the text of a submitted base amount that is a valid expression.
void keepBaseAmountExpression(const ORBRecord& audited, const ORBRecord& submitted);

} // namespace matching
