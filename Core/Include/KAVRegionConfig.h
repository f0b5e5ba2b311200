#pragma once

#include "IKAVConfigs.h"
#include "KAVExport.h"
#include "KAVSharedCache.h"

#include <vector>

class IVELContextService;

/// The core layer and the layer of the context's region. Copies share the layers; the context is borrowed.
class KAV_EXPORT KAVRegionConfigs : public IKAVRegionConfigs
{
public:
    explicit KAVRegionConfigs(IVELContextService* context);

    int getRegionCount() const override;
    IKAVRegionConfig* getItem(int index) const override;
    IKAVRegionConfig* find(const QString& regionName) const override;
    void loadConfigs() override;

private:
    std::vector<std::shared_ptr<IKAVRegionConfig>> m_layers;
    std::shared_ptr<IKAVRegionConfig> m_coreLayer;
    IVELContextService* m_context;
};

/// One layer. Parent and context are borrowed. Copies share the collections, whose items name, without owning it, the
/// layer that was asked first.
class KAV_EXPORT KAVRegionConfig : public IKAVRegionConfig
{
public:
    /// The core layer has no parent.
    KAVRegionConfig(QString directory, IKAVRegionConfig* parent, IVELContextService* context);

    QString getRegionName() const override;
    /// Both throw VELException when the context has no configuration of that audit kind.
    IKAVClassificationConfigs* getJobConfigs(KAVProductType type, int billDatabaseID) override;
    IKAVClassificationConfigs* getBidConfigs(VELNewWizardEstiType estiType, KAVProductType type) override;

private:
    QString m_directory;
    QString m_regionName;
    IKAVRegionConfig* m_parent;
    IVELContextService* m_context;
    KAVSharedCache<int, IKAVClassificationConfigs> m_jobConfigs;
    KAVSharedCache<VELNewWizardEstiType, IKAVClassificationConfigs> m_bidConfigs;
};
