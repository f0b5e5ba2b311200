/*
 * Provides the small steps that audit builds share: refusing models that cannot be audited,
 * loading templates and priced units, recording template hashes, and clearing reports, locks and
 * floor areas. The refusals throw VELException and change nothing, so a build can run them before
 * its first write. loadPricedUnit chains two of them behind a load, and both the node hash and the
 * unit hash go through unitTemplateHash. No state is kept between calls.
 */
#include "BuildSteps.h"

#include "Exceptions.h"
#include "IKAVConfigs.h"
#include "KAVUtils.h"
#include "MIRFiles.h"
#include "VELORBUtils.h"

namespace {

const QString previewRefusal =
    QStringLiteral("当前工程为19清单体验版工程，暂不支持在结算审核模块中编辑，敬请期待正式版！");

} // namespace

void refusePreviewStandard(const ORBModel& model)
{
    if (optionEnum<BQEstiStyle>(model, pfnBQEstiStyle) == BQEstiStyle::Preview)
        throw VELException(previewRefusal);
}

ORBModel loadTemplateFile(const QString& file, bool loadFlag)
{
    // Catches a path without a file name, for instance a configured folder with nothing behind it,
    // which is reported as a missing setting and not as a missing file.
    if (extractFileName(file).isEmpty())
        throw VELException(QStringLiteral("Can not find the audit template file: none is configured for this model"));
    if (!fileExists(file))
        throw VELException(QStringLiteral("Can not find the audit template file \"%1\"").arg(file));
    return VELShareORBUtils::loadORBModel(file, loadFlag, false, false);
}

void refuseAuditedModel(const ORBModel& model)
{
    // Having an audit database at all is what marks a model as an audit; its content is not looked
    // at.
    if (model.find(dbnAuditingDB))
        throw VELException(QStringLiteral("An audit was found in the place of a priced model"));
}

void refuseAuditedModel(const ORBModel& model, const QString& file)
{
    // A contrast's submitted side lies in a folder of the audit's: the file is what names the culprit.
    FailureContext::concerning(FailureContext::subjectOf(FileOperation::Read, file),
                               [&] { refuseAuditedModel(model); });
}

void refuseProjectModel(const ORBModel& model)
{
    if (findBusinessTable(model, ptnBidNode))
        throw VELException(projectInPlaceOfUnitText);
}

ORBModel loadPricedUnit(const QString& file)
{
    ORBModel unit = VELShareORBUtils::loadORBModel(file, false, true, false);
    // The audit test comes first, so an audit of a whole project is reported as an audit and not
    // as a project.
    refuseAuditedModel(unit, file);
    FailureContext::concerning(FailureContext::subjectOf(FileOperation::Read, file), [&] { refuseProjectModel(unit); });
    return unit;
}

QString unitTemplateHash(const ORBModel& unit, IVELContextService* context, KAVProductType type, const QString& key)
{
    return KAVUtils::requireConfig(KAVUtils::getJobClassificationConfig(unit, context, type))
        .getSpecialFile(key, false);
}

void storeBidTemplateHash(IVELBidDataProvider& provider, const ORBModel& bid, IVELContextService* context,
                          KAVProductType type)
{
    const auto& config = KAVUtils::requireConfig(KAVUtils::getBidClassificationConfig(bid, context, type, &provider));
    provider.setIdentValue(c_sINKAVBidHashValue, config.getSpecialFile(identBidHash, false));
}

void storeNodeTemplateHash(IVELBidDataProvider& provider, int nodeID, const ORBModel& unit, IVELContextService* context,
                           KAVProductType type)
{
    // The provider names the configuration key for this node, while the hash is stored under one
    // fixed name.
    provider.setNodeIdentValue(nodeID, c_sINKAVHash,
                               unitTemplateHash(unit, context, type, provider.getNodeTemplateHashIdent(nodeID)));
}

void storeUnitTemplateHash(IVELJobDataProvider& provider, const ORBModel& unit, IVELContextService* context,
                           KAVProductType type)
{
    provider.setIdentValue(c_sINKAVHash, unitTemplateHash(unit, context, type, provider.getTemplateHashIdent()));
}

void clearReportIDs(const ORBRecord& funcDataNode)
{
    if (!funcDataNode)
        return;
    for (const QString& field : {pfnReportIDs, pfnReportFolderIDs, pfnReportMacroIDs})
        funcDataNode.setIsNull(field);
}

void resetReportFolders(const ORBModel& funcData)
{
    const ORBTable folders = businessTable(funcData, ptnReportFolder);
    folders.clear();
    const ORBRecord folder = folders.newRecord();
    folder.setAsInteger(pfnReportTypeID, 0);
    folders.append(folder);
}

void clearBidLock(const ORBModel& bid, const QString& lock)
{
    setIfPresent(ORBPropTable(findBusinessTable(bid, ptnBidOption)), lock, false);
}

void clearUnitFloorAreas(const ORBModel& bid)
{
    const ORBTable nodes = businessTable(bid, ptnBidNode);
    // Projects whose nodes lack the field are left as they are; below, nodes of other types keep
    // their area.
    if (!nodes.hasField(pfn_SS__FloorArea))
        return;
    for (const ORBRecord& node : nodes) {
        if (node.asEnum<NodeType>(pfnNodeType) == NodeType::Unit)
            node.setIsNull(pfn_SS__FloorArea);
    }
}

void priceAhead(const ORBModel& unit)
{
    if (const ORBTable costs = unit ? findBusinessTable(unit, ptnCostIndex) : ORBTable()) {
        // The answer is dropped: the call is made for the evaluation it forces, so this loop is
        // not dead code.
        for (const ORBRecord& cost : costs)
            cost.isInvalid(pfnValue);
    }
}

QStringList sharedNestedFields(const ORBTableSchema& target, const ORBTableSchema& source)
{
    QStringList names;
    for (const ORBFieldSchema& field : target) {
        // A field counts when it is nested on both sides. If the source has it as a plain field,
        // or not at all, the pointer tests drop it.
        const ORBFieldSchema* original = field.nestedTableSchema ? source.findFieldSchema(field.name) : nullptr;
        if (original && original->nestedTableSchema)
            names.append(field.name);
    }
    return names;
}
