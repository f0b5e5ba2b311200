#include "KAVResourceUtils.h"

#include "Exceptions.h"
#include "KAVUtils.h"

ORBCopyPlan KAVResourceUtils::submittedResourceValues(const ORBTableSchema& line, const ORBTableSchema& resource)
{
    ORBCopyPlan plan;
    for (int field = 0; field < resource.fieldCount(); ++field) {
        const QString& name = resource[field].name;
        const int copy = line.indexOf(c_sSSPrefix + name);
        if (copy >= 0 && line.indexOf(name) < 0)
            plan.push_back({copy, field});
    }
    return plan;
}

ORBRecord KAVResourceUtils::findEmptyRecord(const ORBDatabase& database)
{
    const ORBTable resources = database.findTable(ptnResource);
    if (!resources || !resources.hasField(pfnIsEmptyRes))
        return {};
    ORBRecord empty = resources.locate(pfnIsEmptyRes, true);
    if (!empty) {
        empty = resources.newRecord();
        empty.setAsBoolean(pfnIsEmptyRes, true);
        KAVUtils::setRecordGUID(empty);
        resources.append(empty);
    }
    return empty;
}

ORBRecord KAVResourceUtils::assureFindEmptyRecord(const ORBDatabase& database)
{
    ORBRecord empty = findEmptyRecord(database);
    if (!empty)
        throw ORBException(QStringLiteral("database %1 cannot hold an empty resource row").arg(database.name()));
    return empty;
}

void KAVResourceUtils::copyLMMSSRateFromSS(const ORBRecord& line, const ORBRecord& submittedResource, bool byMarketRate)
{
    if (!submittedResource)
        return;
    line.copyFrom(submittedResource, submittedResourceValues);
    if (const ORBField rate = line.findField(pfn_SS_Rate))
        rate.setAsFloat(submittedResource.asFloat(byMarketRate ? pfnMarketRate : pfnBudgetRate));
}
