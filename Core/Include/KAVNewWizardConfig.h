#pragma once

#include "IKAVConfigs.h"
#include "KAVExport.h"
#include "KAVSharedCache.h"
#include "ORB.h"

#include <variant>

class IVELContextService;

/// The product configuration, which a host makes once and hands out through its context service. The context is
/// borrowed and must outlive it. Copies of this class and of those below share what they own.
class KAV_EXPORT KAVNewWizardConfigs : public IKAVNewWizardConfigs
{
public:
    /// Reads the region's copy and the standard copy of the configuration file, for good. A copy that cannot be
    /// loaded throws ORBException.
    explicit KAVNewWizardConfigs(IVELContextService* context);

    IKAVNewWizardConfig* loadConfig(KAVProductType type) override;

private:
    virtual std::unique_ptr<IKAVNewWizardConfig> createNewWizardConfig(KAVProductType type);

    KAVSharedCache<KAVProductType, IKAVNewWizardConfig> m_configs;
    IVELContextService* m_context;
    ORBModel m_regionModel;
    ORBModel m_standardModel;
};

/// Reads one database of the two copies. A copy that lacks it, or its tables, has no classifications.
class KAV_EXPORT KAVNewWizardConfig : public IKAVNewWizardConfig
{
public:
    KAVNewWizardConfig(IVELContextService* context, ORBModel regionModel, ORBModel standardModel);
    // Declared so that a move copies, and its source keeps the models.
    KAVNewWizardConfig(const KAVNewWizardConfig&) = default;
    KAVNewWizardConfig& operator=(const KAVNewWizardConfig&) = default;
    ~KAVNewWizardConfig() override = default;

    KAVSettings getConfigFiles(const QString& name) const override;
    IKAVRegionConfigs* getRegionConfigs() override;
    KAVSettingsByID getJobConfigFiles(QStringList& ids, int billDatabaseID, bool useStandard) const override;
    KAVSettingsByID getBidConfigFiles(VELNewWizardEstiType estiType, QStringList& ids, bool useStandard) const override;

protected:
    void setDatabaseName(const QString& name) { m_databaseName = name; }

private:
    KAVSettingsByID getAllConfigFiles(QStringList& ids, VELNewWizardEstiType estiType, const ORBModel& model) const;
    static ORBRecordList getJobAllConfigsByBQDB(int billDatabaseID, const ORBTable& classifications);
    ORBTable findTable(const ORBModel& model, const QString& name) const;

    IVELContextService* m_context;
    KAVSharedCache<std::monostate, IKAVRegionConfigs> m_regionConfigs;
    ORBModel m_regionModel;
    ORBModel m_standardModel;
    QString m_databaseName = QStringLiteral(" ");
};

/// The configuration of budget audits.
class KAV_EXPORT KAVYSNewWizardConfig : public KAVNewWizardConfig
{
public:
    KAVYSNewWizardConfig(IVELContextService* context, ORBModel regionModel, ORBModel standardModel);
};
