#include "KAVNewItemSyncronizer.h"

#include "Candidates.h"
#include "MIRStrings.h"
#include "MatchingRows.h"
#include "VELORBUtils.h"

using namespace matching;
using VELORBUtils::getTableInSameNameSpace;

namespace {

/// Its units keep a norm's full price beside the direct costs.
const QString jiangXiRegion = QStringLiteral("JiangXi");

QString codeOf(const ORBRecord& norm)
{
    return norm.asString(pfnCode);
}

/// A sub-norm is a candidate both under its bill and under its parent. Paired twice, it would lose the submitted
/// values of its first partner.
ORBRecord takeUnpaired(Candidates& norms, const QString& code, const QSet<int>& paired)
{
    ORBRecord norm = norms.take(code);
    while (norm && paired.contains(norm.id()))
        norm = norms.take(code);
    return norm;
}

} // namespace

void KAVNewItemSyncronizer::matchBQItem_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    keepSubmittedValues(audited, submitted);
    doMatchNormItemsForBIlls(audited, submitted, pfnBQItemID);
}

void KAVNewItemSyncronizer::matchMeasureItem_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    copyMeasureFieldFromSH(audited, submitted);
    dealAuditingDBData(audited, submitted, false);
    doMatchChildMeasureItems(audited, submitted);
    doMatchNormItemsForBIlls(audited, submitted, pfnMeasureItemID);
}

void KAVNewItemSyncronizer::doMatchChildMeasureItems(const ORBRecord& audited, const ORBRecord& submitted)
{
    Candidates candidates(childrenOf(audited), getSubMeasureKey);
    for (const ORBRecord& child : childrenOf(submitted)) {
        if (const ORBRecord partner = candidates.take(getSubMeasureKey(child)))
            matchMeasureItem_SH(partner, child);
        else
            newChildMeasureItem_SH(audited, child);
    }
}

QString KAVNewItemSyncronizer::getSubMeasureKey(const ORBRecord& measure)
{
    const ORBField quantifiable = measure.findField(pfnIsQuantifiableBill);
    return quantifiable && quantifiable.asBoolean() ? codeOf(measure) : descriptionOf(measure);
}

void KAVNewItemSyncronizer::doMatchNormItemsForBIlls(const ORBRecord& audited, const ORBRecord& submitted,
                                                     const QString& linkField)
{
    const ORBTable norms = getTableInSameNameSpace(audited, ptnNormItem);
    const ORBTable submittedNorms = getTableInSameNameSpace(submitted, ptnNormItem);
    Candidates candidates(rowsLinkedTo(norms, linkField, audited.id()), codeOf);
    QSet<int> paired;
    for (const ORBRecord& norm : rowsLinkedTo(submittedNorms, linkField, submitted.id())) {
        if (!isRoot(norm))
            continue;
        const ORBRecord partner = takeUnpaired(candidates, codeOf(norm), paired);
        matchOwnedNorm(partner ? partner : addNorm(norms, linkField, audited.id(), norm), norm, paired);
    }
}

void KAVNewItemSyncronizer::matchOwnedNorm(const ORBRecord& audited, const ORBRecord& submitted, QSet<int>& paired)
{
    matchNorm(audited, submitted, paired);
    if (!submitted.isNull(pfnResID))
        resetNormItemResID(audited);
}

void KAVNewItemSyncronizer::matchNormItem_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    QSet<int> paired;
    matchNorm(audited, submitted, paired);
}

void KAVNewItemSyncronizer::matchNorm(const ORBRecord& audited, const ORBRecord& submitted, QSet<int>& paired)
{
    paired.insert(audited.id());
    copyFieldsFromSH(audited, submitted);
    const ORBPropTable option = optionOf(audited.model());
    const auto estiType = option.asEnum<VELEstiType>(pfnEstiType);
    copyFieldsFromSHFromNormItemInfo(audited, submitted, estiType, false);
    if (estiType == VELEstiType::Norm && sameText(option.asString(pfnRegion), jiangXiRegion)) {
        audited.setAsFloat(pfn_SS_NormRate, submitted.asFloat(pfnRate));
        audited.setAsFloat(pfn_SS_NormAmount, submitted.asFloat(pfnAmount));
    }
    dealAuditingDBData(audited, submitted, false);

    doMatchLMMDetailsForNorms(audited, submitted);
    if (!audited.isNull(pfnResID))
        resetNormItemResID(audited);
    matchSubNorms(audited, submitted, paired);
}

void KAVNewItemSyncronizer::matchDetailNormItem(const ORBRecord& audited, const ORBRecord& submitted)
{
    QSet<int> paired;
    matchSubNorms(audited, submitted, paired);
}

void KAVNewItemSyncronizer::matchSubNorms(const ORBRecord& audited, const ORBRecord& submitted, QSet<int>& paired)
{
    Candidates candidates(childrenOf(audited), codeOf);
    for (const ORBRecord& child : childrenOf(submitted)) {
        ORBRecord partner = takeUnpaired(candidates, codeOf(child), paired);
        if (!partner) {
            partner = makeNorm(audited.table(), child);
            partner.setAsInteger(pfnPID, audited.id());
            copyFields(partner, audited, {pfnBQItemID, pfnNormItemTitleID, pfnMeasureItemID});
            audited.table().append(partner);
        }
        matchNorm(partner, child, paired);
    }
}

ORBRecord KAVNewItemSyncronizer::makeNorm(const ORBTable& norms, const ORBRecord& submitted)
{
    ORBRecord norm = norms.newRecord();
    copyFields(norm, submitted, {pfnCode, pfnDescription, pfn_Code, pfnUnit, pfnNormItemType});
    norm.setExpression(pfnQuantityExpr, QStringLiteral("0"));
    setSSGrossRateTempletID(norm, submitted);
    markSubmittedOnly(norm);
    return norm;
}

ORBRecord KAVNewItemSyncronizer::addNorm(const ORBTable& norms, const QString& linkField, const QVariant& ownerID,
                                         const ORBRecord& submitted, int position)
{
    ORBRecord norm = makeNorm(norms, submitted);
    norm.setValue(linkField, ownerID);
    copyJSHTField(norm, submitted);
    norms.insert(position, norm);
    return norm;
}

bool KAVNewItemSyncronizer::setSSGrossRateTempletID(const ORBRecord& created, const ORBRecord& submitted)
{
    return linkIfListed(created, pfn_GrossRateTempletID, ptnGrossRateTempletDict,
                        submitted.value(pfn_GrossRateTempletID));
}

void KAVNewItemSyncronizer::resetNormItemResID(const ORBRecord& norm)
{
    const ORBRecordList lines = rowsLinkedTo(getTableInSameNameSpace(norm, ptnLMMDetail), pfnNormItemID, norm.id());
    if (lines.count() == 1)
        norm.copyValue(pfnResID, lines[0], pfnResID);
}
