#include "KAVChangeExplain.h"

#include "MIRStrings.h"
#include "Vocabulary.h"

#include <algorithm>

namespace {

const QString deletedMark = QStringLiteral("[减项]");
const QString addedMark = QStringLiteral("[增项]");

struct Change
{
    QString mark;
    QStringList fields;
};

const std::array<Change, 3>& changes()
{
    static const std::array<Change, 3> all{{
        {QStringLiteral("[改项]"), {pfnCode, pfnDescription, pfnSpec, pfnUnit}},
        {QStringLiteral("[调量]"), {pfnUsage, pfnQuantity}},
        {QStringLiteral("[调价]"), {pfnRate}},
    }};
    return all;
}

bool holdsOnlyMarks(QString remark)
{
    if (remark.isEmpty())
        return true;
    for (const Change& change : changes())
        remark.remove(change.mark);
    return remark.remove(deletedMark).remove(addedMark).isEmpty();
}

bool differsFromSubmitted(const ORBRecord& row, const QString& name)
{
    const ORBField audited = row.findField(name);
    const ORBField submitted = row.findField(c_sSSPrefix + name);
    if (!audited || !submitted)
        return false;
    return audited.fieldSchema().isText() ? audited.asString() != submitted.asString()
                                          : !sameFloat(audited.asFloat(), submitted.asFloat());
}

QString marksOf(const ORBRecord& row)
{
    // Asked first, since a deleted row then needs no pricing.
    if (isSubmittedOnly(row))
        return deletedMark;
    if (const ORBField submittedID = row.findField(c_sSSPrefix + row.tableSchema().primaryKey());
        submittedID && submittedID.isNull())
        return addedMark;
    QString marks;
    for (const Change& change : changes()) {
        if (std::ranges::any_of(change.fields, [&](const QString& name) { return differsFromSubmitted(row, name); }))
            marks += change.mark;
    }
    return marks;
}

} // namespace

void KAVChangeExplain::execAppendExplain(const ORBRecord& row, IKAVService* /*service*/)
{
    if (const ORBField remark = row.findField(pfnAuditingDeltaRemark); remark && holdsOnlyMarks(remark.asString()))
        remark.setAsString(marksOf(row));
}
