/*
 * Copies rows between tables while turning a cost ratio kept as text into a number. The other
 * fields go through a copy plan that leaves the ratio out, and the ratio is then parsed on its
 * own.
 */
#include "CostRatioCopy.h"

#include "MIRStrings.h"
#include "Vocabulary.h"

namespace {

ORBCopyPlan allButCostRatio(const ORBTableSchema& target, const ORBTableSchema& source)
{
    return sameNamedFieldsBut(target, source,
                              [](const ORBFieldSchema& field) { return sameText(field.name, pfnCostRatio); });
}

void copyRatioAsNumber(const ORBRecord& copy, const ORBRecord& original)
{
    // Tests whether a number was found, not its value, so "0" is stored as 0 and not emptied.
    if (const std::optional<double> ratio = parseNumber(original.asString(pfnCostRatio)))
        copy.setAsFloat(pfnCostRatio, *ratio);
    else
        copy.setIsNull(pfnCostRatio);
}

} // namespace

void appendRowsWithNumericCostRatio(const ORBTable& target, const ORBTable& source)
{
    const bool bothHaveRatio = target.hasField(pfnCostRatio) && source.hasField(pfnCostRatio);
    for (const ORBRecord& original : source) {
        const ORBRecord copy = target.newRecord();
        copy.setID(original.id());
        copy.copyFrom(original, allButCostRatio);
        // An empty original is skipped, so the new row keeps the ratio it was created with.
        if (bothHaveRatio && !original.isNull(pfnCostRatio))
            copyRatioAsNumber(copy, original);
        target.append(copy);
    }
}
