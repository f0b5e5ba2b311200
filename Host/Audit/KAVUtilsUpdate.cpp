#include "KAVUtils.h"

#include <cmath>

namespace {

/// A listed field takes the value of the source's field whose name is its own without `prefix`.
void refreshProperties(const ORBTable& source, const ORBTable& target, QStringList& fields, const QString& prefix)
{
    const ORBPropTable from(source);
    const ORBPropTable to(target);
    if (!from || !to)
        return;
    QStringList left;
    for (const QString& name : std::as_const(fields)) {
        const ORBField original = name.startsWith(prefix) ? from.findField(name.mid(prefix.size())) : ORBField();
        if (const ORBField copy = to.findField(name); copy && original)
            KAVUtils::copyOlderValue(copy, original);
        else
            left.append(name);
    }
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
    if (older.dataType() == DataType::Float && target.dataType() == DataType::Integer && !older.isNull())
        target.setAsFloat(std::trunc(older.asFloat()));
    else
        target.record().copyValue(target.position(), older.record(), older.position());
}
