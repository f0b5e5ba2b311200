/*
 * Puts into an audit model what it keeps of the submitted project. Options and the project name
 * are written straight into their rows, while overhead rates and mix ingredients are copied from
 * the submitted model's tables into audit tables of their own. The methods share no state, and the
 * copying ones do nothing unless source and target table both exist.
 */
#include "KAVResourceUtils.h"
#include "KAVUtils.h"
#include "MIRFiles.h"
#include "UnitComposer.h"
#include "VELDataCopyExecutor.h"

namespace {

const QString programRowName = QStringLiteral("审核软件");

void setText(const ORBModel& model, const QString& tableName, int id, const QString& field, const QString& text)
{
    if (const ORBRecord row = findBusinessRow(model, tableName, id))
        row.setAsString(field, text);
}

/// In a contrast the two sides have ids of their own, so an equal id alone proves nothing.
bool isSameIngredient(const ORBRecord& audited, const ORBRecord& submitted)
{
    const auto sameCode = [&](const QString& link) {
        const ORBRecord one = audited.masterRecord(link);
        const ORBRecord other = submitted.masterRecord(link);
        // A link that leads nowhere on either side counts as a difference, so two missing masters
        // do not match.
        return one && other && one.asString(pfnCode) == other.asString(pfnCode);
    };
    return audited && sameCode(pfnMasterResID) && sameCode(pfnResID);
}

} // namespace

void KAVUtils::setProjTransData(KAVTransData transData, KAVProductType type, const ORBModel& model, const QString& file)
{
    setOption(model, pfnAuditingProductType, static_cast<int>(type));
    setOption(model, pfnAuditingProcessType, static_cast<int>(transData));
    if (!file.isEmpty())
        setOption(model, pfnSubmittedFile, extractFileName(file));
}

void KAVUtils::setProjectName(const QString& name, const ORBModel& model)
{
    if (name.isEmpty())
        return;
    // The name is held in three places, which must change together; an empty name leaves all three
    // as they were.
    setOption(model, pfnProjectName, name);
    setText(model, ptnProjectInfo, projectNameInfoID, pfnContent, name);
    setText(model, ptnBidNode, rootNodeID, pfnNodeName, name);
}

void KAVUtils::addSHInfo(const ORBDatabase& database, const QString& program)
{
    const ORBTable info = database.findTable(ptnAuditingProcessInfo);
    if (!info)
        return;
    // Looked up by its description first, so a second call overwrites the program's text and adds
    // no second row.
    const ORBRecord row = info.locate(pfnDescription, programRowName);
    (row ? row : appendRow(info, {{pfnDescription, programRowName}})).setAsString(pfnContent, program);
}

void KAVUtils::addSSCostViewInfo(const ORBModel& submitted, const ORBModel& audit, const QString& /*file*/)
{
    const ORBTable overheads = findBusinessTable(submitted, ptnGrossRateTempletDict);
    const ORBTable kept = findBusinessTable(audit, ptn_SS_GrossRateTempletDict);
    if (overheads && kept)
        VELDataCopyExecutor::copyTable(overheads, kept);
}

void KAVUtils::addSSMixResLMMDetail(const ORBModel& submitted, const ORBModel& audit)
{
    const ORBTable ingredients = findBusinessTable(submitted, ptnMixResLMMDetail);
    const ORBTable kept = findBusinessTable(audit, ptn_SS_MixResLMMDetail);
    if (!ingredients || !kept)
        return;
    const ORBTable audited = businessTable(audit, ptnMixResLMMDetail);
    // Emptied first, so a repeated run does not double the rows.
    kept.clear();
    for (const ORBRecord& ingredient : ingredients) {
        const ORBRecord copy = kept.newRecord();
        if (const ORBRecord resource = ingredient.masterRecord(pfnResID)) {
            copy.copyFrom(resource, sameNamedFields);
            // Two rows with id 7 but resource codes A and B are different ingredients, and the
            // audited row then keeps its values.
            if (const ORBRecord row = audited.findByID(ingredient.id()); isSameIngredient(row, ingredient))
                row.copyFrom(resource, KAVResourceUtils::submittedResourceValues);
        }
        // Comes after the resource's values, so a field that both records carry ends with the
        // ingredient's own.
        copy.assign(ingredient);
        kept.append(copy);
    }
}
