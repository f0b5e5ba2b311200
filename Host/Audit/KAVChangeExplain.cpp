#include "KAVChangeExplain.h"

#include "ChangeMarks.h"
#include "MIRStrings.h"
#include "Vocabulary.h"

#include <algorithm>

namespace {

struct Change
{
    QString mark;
    QStringList fields;
};

const std::array<Change, 3>& changes()
{
    static const std::array<Change, 3> all{{
        {ChangeMarks::edited, {pfnCode, pfnDescription, pfnSpec, pfnUnit}},
        {ChangeMarks::requantified, {pfnUsage, pfnQuantity}},
        {ChangeMarks::repriced, {pfnRate}},
    }};
    return all;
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
        return ChangeMarks::deleted;
    if (const ORBField submittedID = row.findField(c_sSSPrefix + row.tableSchema().primaryKey());
        submittedID && submittedID.isNull())
        return ChangeMarks::added;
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
    if (const ORBField remark = row.findField(pfnAuditingDeltaRemark);
        remark && ChangeMarks::holdsOnlyMarks(remark.asString()))
        remark.setAsString(marksOf(row));
}
