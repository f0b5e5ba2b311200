/*
 * Pairs the resource lines of an audited norm with those of a submitted norm and stores the
 * submitted values on the audited lines. Where both norms have a line on their own resource, those
 * two pair first and leave the lists. The remaining audited lines are grouped by the root of their
 * resource code, and the submitted lines then take partners from these groups, one line at a time.
 * A submitted line that finds no group gets a new audited line. Audited lines that nobody takes
 * stay as they are.
 */
#include "KAVNewItemSyncronizer.h"

#include "KAVResourceUtils.h"
#include "MIRStrings.h"
#include "MatchingRows.h"
#include "VELORBUtils.h"
#include "VELResourceUtils.h"

#include <algorithm>

using namespace matching;

namespace {

/// The texts of a missing resource are empty.
QString textOf(const ORBRecord& resource, const QString& field)
{
    return resource ? resource.asString(field) : QString();
}

QString resourceCodeOf(const ORBRecord& line)
{
    return textOf(resourceOf(line), pfnCode);
}

bool hasQuantity(const ORBRecord& line)
{
    return !sameValue(line.asFloat(pfnQuantity), 0);
}

/// How well an audited line suits a submitted one, from worst to best.
enum class Fit { Any, HasQuantity, SameCode, SameUsage, SameName, SameNameAndUsage };

// An audited line without quantity can only score by usage. For the others, equal description and
// spec outrank equal usage, and equal usage outranks an equal code. The chooser compares these
// results with `>`, so the order of the enumerators is the ranking.
Fit fitOf(const ORBRecord& line, double usage, const ORBRecord& submittedResource)
{
    const bool sameUsage = sameValue(line.asFloat(pfnUsage), usage);
    if (!hasQuantity(line))
        return sameUsage ? Fit::SameUsage : Fit::Any;
    const ORBRecord resource = resourceOf(line);
    const auto same = [&](const QString& field) {
        return sameText(textOf(resource, field), textOf(submittedResource, field));
    };
    if (same(pfnDescription) && same(pfnSpec))
        return sameUsage ? Fit::SameNameAndUsage : Fit::SameName;
    if (sameUsage)
        return Fit::SameUsage;
    return same(pfnCode) ? Fit::SameCode : Fit::HasQuantity;
}

/// Among lines of equal usage the last is chosen, among all others the first.
bool lastWins(Fit fit)
{
    return fit == Fit::SameUsage || fit == Fit::SameNameAndUsage;
}

// The new line has to have a resource, so it goes on the database's empty one. It is marked before
// it is appended, and the caller then fills in the submitted values.
ORBRecord addLineOnEmptyResource(const ORBTable& lines, int normID)
{
    ORBRecord line = lines.newRecord();
    line.setAsInteger(pfnNormItemID, normID);
    line.setAsInteger(pfnResID, KAVResourceUtils::assureFindEmptyRecord(lines.database()).id());
    line.setAsFloat(pfnOriginalUsage, 0);
    markSubmittedOnly(line);
    lines.append(line);
    return line;
}

/// The position of a resource norm's line on the norm's own resource, or -1 when it has none. Only such lines stand
/// for the norm's resource: any other line, whatever its place, pairs by its code, so that the fittings' values never
/// reach the pipe.
int resourceLineOf(const ORBRecord& norm, const ORBRecordList& lines)
{
    const int resource = norm.asInteger(pfnResID);
    for (int position = 0; position < lines.count(); ++position) {
        if (lines[position].asInteger(pfnResID) == resource)
            return position;
    }
    return -1;
}

} // namespace

void KAVNewItemSyncronizer::doMatchLMMDetailsForNorms(const ORBRecord& audited, const ORBRecord& submitted)
{
    const ORBTable table = VELORBUtils::getTableInSameNameSpace(audited, ptnLMMDetail);
    const ORBTable submittedTable = VELORBUtils::getTableInSameNameSpace(submitted, ptnLMMDetail);
    if (!table.hasField(pfnQuantity) || !submittedTable.hasField(pfnQuantity))
        return;
    const ORBRecordList lines = rowsLinkedTo(table, pfnNormItemID, audited.id());
    const ORBRecordList submittedLines = rowsLinkedTo(submittedTable, pfnNormItemID, submitted.id());

    // The lines of two resource norms' own resources pair, whatever their codes, when both sides have one; every other
    // line pairs by its code as under any other norm.
    if (!audited.isNull(pfnResID) && !submitted.isNull(pfnResID)) {
        const int own = resourceLineOf(audited, lines);
        const int submittedOwn = resourceLineOf(submitted, submittedLines);
        if (own >= 0 && submittedOwn >= 0) {
            matchLMMDetail_SH(lines[own], submittedLines[submittedOwn], resourceOf(submittedLines[submittedOwn]));
            // The pair leaves both lists, or the two lines would be matched a second time by code
            // below.
            lines.Delete(own);
            submittedLines.Delete(submittedOwn);
        }
    }

    RowsByKey groups;
    for (const ORBRecord& line : lines)
        insertLMMDetail(line, groups[VELResourceUtils::getRootCode(resourceCodeOf(line))]);
    quickSort(submittedLines);
    // Lines that count for something choose first.
    for (const bool withQuantity : {true, false}) {
        // `quickSort` leaves the codes descending, so walking backwards takes them ascending, and
        // equal codes in their original order.
        for (int position = submittedLines.count() - 1; position >= 0; --position) {
            if (const ORBRecord line = submittedLines[position]; hasQuantity(line) == withQuantity)
                doMatchLMMDetailItem(line, table, groups, audited.id());
        }
    }
}

void KAVNewItemSyncronizer::doMatchLMMDetailItem(const ORBRecord& submitted, const ORBTable& lines, RowsByKey& groups,
                                                 int normID)
{
    // A submitted line without a resource has no code to pair by and is passed over, with no new
    // line made for it.
    const ORBRecord resource = resourceOf(submitted);
    if (!resource)
        return;
    const auto group = groups.find(VELResourceUtils::getRootCode(resource.asString(pfnCode)));
    if (group == groups.end()) {
        matchLMMDetail_SH(addLineOnEmptyResource(lines, normID), submitted, resource);
        return;
    }
    const ORBRecord line = getMatchedLMMItem(submitted, resource, *group);
    // An emptied group has to go: `getMatchedLMMItem` needs at least one line, and the next
    // submitted line with this root should get a new line instead.
    if (group->isEmpty())
        groups.erase(group);
    matchLMMDetail_SH(line, submitted, resource);
}

ORBRecord KAVNewItemSyncronizer::getMatchedLMMItem(const ORBRecord& submitted, const ORBRecord& submittedResource,
                                                   const ORBRecordList& group)
{
    const double usage = submitted.asFloat(pfnUsage);
    int chosen = 0;
    Fit best = Fit::Any;
    // A group of one is taken without comparison. With the fits SameCode, SameUsage, SameUsage the
    // third line is chosen; with HasQuantity, SameCode, SameCode the second. If nothing fits
    // better than Any, the first line stays chosen.
    for (int position = 0; group.count() > 1 && position < group.count(); ++position) {
        const Fit fit = fitOf(group[position], usage, submittedResource);
        if (fit > best || (fit == best && lastWins(fit))) {
            best = fit;
            chosen = position;
        }
    }
    ORBRecord line = group[chosen];
    // The chosen line is removed from the caller's group, so no two submitted lines can get the
    // same audited one.
    group.Delete(chosen);
    return line;
}

void KAVNewItemSyncronizer::insertLMMDetail(const ORBRecord& line, const ORBRecordList& group)
{
    // The upper bound keeps the group ascending by full code, with lines of equal code in the
    // order they arrived. The choice of the first or last among equal fits rests on this order.
    const auto place = std::ranges::upper_bound(group, resourceCodeOf(line), std::less(), resourceCodeOf);
    group.insert(static_cast<int>(place - group.begin()), line);
}

void KAVNewItemSyncronizer::quickSort(const ORBRecordList& lines)
{
    using CodedLine = std::pair<QString, ORBRecord>;
    // The codes are read once, before sorting, and not again at each comparison. The sort must be
    // stable, because the caller relies on the order among equal codes.
    std::vector<CodedLine> sorted;
    sorted.reserve(lines.count());
    for (const ORBRecord& line : lines)
        sorted.emplace_back(resourceCodeOf(line), line);
    std::ranges::stable_sort(sorted, std::less(), &CodedLine::first);
    lines.clear();
    for (auto entry = sorted.rbegin(); entry != sorted.rend(); ++entry)
        lines.add(entry->second);
}

void KAVNewItemSyncronizer::matchLMMDetail_SH(const ORBRecord& audited, const ORBRecord& submitted,
                                              const ORBRecord& submittedResource)
{
    KAVResourceUtils::copyLMMSSRateFromSS(audited, submittedResource, isByMarketRate(submitted.model()));
    keepSubmittedValues(audited, submitted);
}
