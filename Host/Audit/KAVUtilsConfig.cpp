#include "IKAVContextService.h"
#include "KAVUtils.h"

namespace {

IKAVRegionConfig* findLayer(IVELContextService* context, KAVProductType type)
{
    IKAVNewWizardConfig* config = findWizardConfig(context, type);
    return config ? config->getRegionConfigs()->find(context->getRegionName()) : nullptr;
}

IKAVClassificationConfig* classify(const ORBModel& model, const IKAVClassificationConfigs& classifications,
                                   const IKAVRegionConfig* layer)
{
    const ORBField series = findOption(model, pfnNormDBSeriesID);
    IKAVClassificationConfig* found = series ? classifications.find(series.asString()) : nullptr;
    // A miss answers with the core layer's default, which would pass over what the region's own default overrides.
    return found && found->getRegionConfig() == layer ? found : classifications.find(CDefaultConfigName);
}

} // namespace

IKAVClassificationConfig* KAVUtils::getJobClassificationConfig(const ORBModel& model, IVELContextService* context,
                                                               KAVProductType type)
{
    IKAVRegionConfig* layer = findLayer(context, type);
    if (!layer || !model)
        return nullptr;
    return classify(model, *layer->getJobConfigs(type, optionValue(model, pfnBQDBID).toInt()), layer);
}

IKAVClassificationConfig* KAVUtils::getBidClassificationConfig(const ORBModel& model, IVELContextService* context,
                                                               KAVProductType type, IVELBidDataProvider* /*provider*/)
{
    IKAVRegionConfig* layer = findLayer(context, type);
    if (!layer || !model)
        return nullptr;
    const auto estiType = optionEnum<VELEstiType>(model, pfnEstiType);
    const bool byNorms = estiType == VELEstiType::Norm || estiType == VELEstiType::NormWithQuantities;
    const auto wizardType = byNorms ? VELNewWizardEstiType::Norm : VELNewWizardEstiType::BillList;
    return classify(model, *layer->getBidConfigs(wizardType, type), layer);
}

IKAVClassificationConfig& KAVUtils::requireConfig(IKAVClassificationConfig* config)
{
    if (!config)
        throw VELException(SNoClassificationConfig);
    return *config;
}

QString KAVUtils::getEditorTplFileName(const ORBRecord& bidNode, const ORBModel& source, KAVProductType type,
                                       IVELContextService* context)
{
    const auto nodeType = bidNode.asEnum<NodeType>(pfnNodeType);
    if (nodeType != NodeType::ProjectLevel && nodeType != NodeType::Building)
        return {};
    const QString& key = nodeType == NodeType::ProjectLevel ? identBidEditor : identBuildingEditor;
    return requireConfig(getJobClassificationConfig(source, context, type)).getSpecialFile(key, true);
}
