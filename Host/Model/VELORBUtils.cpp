/*
 * Copies single cells between rows and finds fields and tables by name. The copying helpers end in
 * the record's own `copyValue`, and the finders return an empty handle for what is absent.
 */
#include "VELORBUtils.h"

void VELShareORBUtils::copyFieldValue(const ORBField& target, const ORBField& source, bool)
{
    target.record().copyValue(target.position(), source.record(), source.position());
}

void VELShareORBUtils::copyFieldValue(const ORBRecord& target, const ORBRecord& source, const QString& targetField,
                                      const QString& sourceField, bool skipAbsent)
{
    // Without `skipAbsent` the fields are not checked here, and `copyValue` is left to deal with a
    // missing one.
    if (!skipAbsent || (target.hasField(targetField) && source.hasField(sourceField)))
        target.copyValue(targetField, source, sourceField);
}

void VELShareORBUtils::assignFieldOnlyValue(const ORBField& target, const ORBField& source, bool, bool, bool)
{
    // Only the target's kind decides. Its keys and links stay, so the row keeps its identity and
    // its relations.
    if (source && target.fieldKind() != FieldKind::Key && target.fieldKind() != FieldKind::Link)
        copyFieldValue(target, source);
}

ORBField VELShareORBUtils::findPropTableField(const ORBModel& model, const QString& database, const QString& table,
                                              const QString& field)
{
    const ORBPropTable properties(model.findTable(database, table));
    return properties ? properties.findField(field) : ORBField();
}

ORBTable VELORBUtils::getTableInSameNameSpace(const ORBRecord& row, const QString& name)
{
    const QString& nameSpace = row.tableSchema().nameSpace();
    // A row in namespace A asking for B looks up "A:B"; without a namespace the name is used as it
    // stands.
    return row.database().findTable(nameSpace.isEmpty() ? name : nameSpace + u':' + name);
}
