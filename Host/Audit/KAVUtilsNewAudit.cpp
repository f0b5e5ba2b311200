#include "KAVUtils.h"
#include "MIRFiles.h"
#include "UnitComposer.h"
#include "VELDataCopyExecutor.h"

namespace {

const QString programRowName = QStringLiteral("审核软件");

void setOption(const ORBModel& model, const QString& name, const QVariant& value)
{
    if (const ORBField option = findOption(model, name))
        option.setAsVariant(value);
}

void setText(const ORBModel& model, const QString& tableName, int id, const QString& field, const QString& text)
{
    const ORBTable table = findBusinessTable(model, tableName);
    if (const ORBRecord row = table ? table.findByID(id) : ORBRecord())
        row.setAsString(field, text);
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
    setOption(model, pfnProjectName, name);
    setText(model, ptnProjectInfo, projectNameInfoID, pfnContent, name);
    setText(model, ptnBidNode, rootNodeID, pfnNodeName, name);
}

void KAVUtils::addSHInfo(const ORBDatabase& database, const QString& program)
{
    const ORBTable info = database.findTable(ptnAuditingProcessInfo);
    if (!info)
        return;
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
    kept.clear();
    for (const ORBRecord& ingredient : ingredients) {
        const ORBRecord copy = kept.newRecord();
        if (const ORBRecord resource = ingredient.masterRecord(pfnResID))
            copy.copyFrom(resource, sameNamedFields);
        copy.assign(ingredient);
        kept.append(copy);
    }
}
