#include "KAVRegionConfig.h"

#include "DataFolder.h"
#include "IKAVContextService.h"
#include "KAVClassificationConfig.h"

namespace {

IKAVNewWizardConfig& wizardConfig(IVELContextService* context, KAVProductType type)
{
    IKAVNewWizardConfig* config = findWizardConfig(context, type);
    if (!config)
        throw VELException(SNoClassificationConfig);
    return *config;
}

} // namespace

KAVRegionConfigs::KAVRegionConfigs(IVELContextService* context) : m_context(context) {}

int KAVRegionConfigs::getRegionCount() const
{
    return static_cast<int>(m_layers.size());
}

IKAVRegionConfig* KAVRegionConfigs::getItem(int index) const
{
    if (index < 0 || index >= getRegionCount())
        throw VELException(QStringLiteral("index Out Of Bound"));
    return m_layers[static_cast<size_t>(index)].get();
}

IKAVRegionConfig* KAVRegionConfigs::find(const QString& regionName) const
{
    for (const auto& layer : m_layers) {
        if (layer->getRegionName() == regionName)
            return layer.get();
    }
    return m_coreLayer.get();
}

void KAVRegionConfigs::loadConfigs()
{
    const QString path = m_context->getDataPath();
    const QString region = m_context->getRegionName();
    m_coreLayer =
        std::make_shared<KAVRegionConfig>(VELInstallPathUtils::getKAVCorePath(path, region), nullptr, m_context);
    m_layers = {std::make_shared<KAVRegionConfig>(VELInstallPathUtils::getKAVRegionPath(path, region),
                                                  m_coreLayer.get(), m_context)};
}

KAVRegionConfig::KAVRegionConfig(QString directory, IKAVRegionConfig* parent, IVELContextService* context)
    : m_directory(std::move(directory)), m_regionName(context->getRegionName()), m_parent(parent), m_context(context)
{}

QString KAVRegionConfig::getRegionName() const
{
    return m_regionName;
}

IKAVClassificationConfigs* KAVRegionConfig::getJobConfigs(KAVProductType type, int billDatabaseID)
{
    return m_jobConfigs.get(billDatabaseID, [&] {
        const IKAVNewWizardConfig& config = wizardConfig(m_context, type);
        IKAVClassificationConfigs* parent = m_parent ? m_parent->getJobConfigs(type, billDatabaseID) : nullptr;
        QStringList ids;
        const KAVSettingsByID settings = config.getJobConfigFiles(ids, billDatabaseID, m_parent == nullptr);
        return std::make_unique<KAVClassificationConfigs>(m_directory, settings, ids, parent, m_context, this);
    });
}

IKAVClassificationConfigs* KAVRegionConfig::getBidConfigs(VELNewWizardEstiType estiType, KAVProductType type)
{
    return m_bidConfigs.get(estiType, [&] {
        const IKAVNewWizardConfig& config = wizardConfig(m_context, type);
        IKAVClassificationConfigs* parent = m_parent ? m_parent->getBidConfigs(estiType, type) : nullptr;
        QStringList ids;
        const KAVSettingsByID settings = config.getBidConfigFiles(estiType, ids, m_parent == nullptr);
        return std::make_unique<KAVClassificationConfigs>(m_directory, settings, ids, parent, m_context, this);
    });
}
