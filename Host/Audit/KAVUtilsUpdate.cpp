/*
 * Refreshes the submitted-side fields of an audit from another table, and tells whether a model
 * has such fields at all. A field belongs to that side when its name starts with c_sSSPrefix and
 * it holds data or an expression. getSSFieldList applies this test, and hasSubmittedSide and the
 * two checks that throw build on it.
 */
#include "KAVUtils.h"

#include "Exceptions.h"

#include "VELORBUtils.h"

#include <algorithm>
#include <cmath>

namespace {

const QString noSubmittedSideText = QStringLiteral("it holds no submitted values, so it is no audit's model");

/// A listed field takes the value of the source's field whose name is its own without `prefix`.
void refreshProperties(const ORBTable& source, const ORBTable& target, QStringList& fields, const QString& prefix)
{
    const ORBPropTable from(source);
    const ORBPropTable to(target);
    if (!from || !to)
        return;
    QStringList left;
    for (const QString& name : std::as_const(fields)) {
        // With c_sSSPrefix, the field c_sSSPrefix + "Amount" reads the source's "Amount"; with an
        // empty prefix, a field reads the one of its own full name.
        const ORBField original = name.startsWith(prefix) ? from.findField(name.mid(prefix.size())) : ORBField();
        if (const ORBField copy = to.findField(name); copy && original)
            KAVUtils::copyOlderValue(copy, original);
        else
            left.append(name);
    }
    // On return the list holds just the names that were not copied; if either table was missing,
    // it comes back unchanged.
    fields = left;
}

} // namespace

QStringList KAVUtils::getSSFieldList(const ORBTable& table)
{
    QStringList names;
    for (const ORBFieldSchema& field : table.tableSchema()) {
        if (field.name.startsWith(c_sSSPrefix) && (field.isData() || field.isExpression()))
            names.append(field.name);
    }
    return names;
}

bool KAVUtils::hasSubmittedSide(const ORBModel& model)
{
    const ORBDatabase business = model ? model.find(dbnBusinessDB) : ORBDatabase();
    const auto holdsSubmittedFields = [](const ORBTable& table) { return !getSSFieldList(table).isEmpty(); };
    // One table with one such field is enough.
    return business && std::ranges::any_of(business.tables(), holdsSubmittedFields);
}

void KAVUtils::requireSubmittedSide(const ORBModel& model)
{
    if (!hasSubmittedSide(model))
        throw ORBException(noSubmittedSideText);
}

ORBModel KAVUtils::loadAuditModel(const QString& file)
{
    ORBModel model = VELShareORBUtils::loadORBModel(file);
    if (!hasSubmittedSide(model))
        throw ORBException(FailureContext::subjectOf(FileOperation::Read, file), noSubmittedSideText);
    return model;
}

void KAVUtils::dealUpdateFromSS(const ORBTable& olderAudit, const ORBTable& target, QStringList& fields)
{
    refreshProperties(olderAudit, target, fields, {});
}

void KAVUtils::dealUpdateFromSD(const ORBTable& submitted, const ORBTable& target, QStringList& fields)
{
    refreshProperties(submitted, target, fields, c_sSSPrefix);
}

void KAVUtils::copyOlderValue(const ORBField& target, const ORBField& older)
{
    // Cut toward zero, not rounded: 3.9 gives 3 and -3.9 gives -3. A null has no number to cut and
    // goes through copyValue.
    if (older.dataType() == DataType::Float && target.dataType() == DataType::Integer && !older.isNull())
        target.setAsFloat(std::trunc(older.asFloat()));
    else
        target.record().copyValue(target.position(), older.record(), older.position());
}
