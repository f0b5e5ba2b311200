#include "KAVNewWizardConfig.h"

#include "DataFolder.h"
#include "IVELContextService.h"
#include "KAVRegionConfig.h"
#include "MIRStrings.h"
#include "VELORBUtils.h"

namespace {

/// Even a lookup changes a model, by building an index, and the configurations of all audit kinds read the same two.
std::mutex modelMutex;

/// The configuration of settlement audits.
class KAVJSNewWizardConfig : public KAVNewWizardConfig
{
public:
    KAVJSNewWizardConfig(IVELContextService* context, ORBModel regionModel, ORBModel standardModel)
        : KAVNewWizardConfig(context, std::move(regionModel), std::move(standardModel))
    {
        setDatabaseName(pdnRUDDB);
    }
};

ORBModel loadCopyIn(const QString& folder)
{
    return VELShareORBUtils::loadORBModel(folder + CNewWizardConfigFile, false, false, false);
}

ORBRecordList rowsHolding(const ORBTable& table, const QString& field, int number)
{
    return table.createRecordList(QStringLiteral("%1 in [%2]").arg(field, intToStr(number)));
}

KAVSettingsByID readSettings(const ORBRecordList& classifications, const QString& idField, const QString& settingsTable,
                             const QString& link, QStringList& ids)
{
    KAVSettingsByID settingsByID;
    for (const ORBRecord& classification : classifications) {
        KAVSettings settings;
        for (const ORBRecord& setting : classification.detailRecords(settingsTable, "~" + link, false))
            settings.insert(setting.asString(pfnName), setting.asString(pfnValue));
        ids.append(classification.asString(idField));
        settingsByID.insert(ids.last(), settings);
    }
    return settingsByID;
}

} // namespace

KAVNewWizardConfigs::KAVNewWizardConfigs(IVELContextService* context)
    : m_context(context), m_regionModel(loadCopyIn(
                              VELInstallPathUtils::getKAVRegionPath(context->getDataPath(), context->getRegionName()))),
      m_standardModel(loadCopyIn(SUDShellInstallPathUtils::getSHShareORBPath()))
{}

IKAVNewWizardConfig* KAVNewWizardConfigs::loadConfig(KAVProductType type)
{
    return m_configs.get(type, [&] { return createNewWizardConfig(type); });
}

std::unique_ptr<IKAVNewWizardConfig> KAVNewWizardConfigs::createNewWizardConfig(KAVProductType type)
{
    if (type == KAVProductType::Budget)
        return std::make_unique<KAVYSNewWizardConfig>(m_context, m_regionModel, m_standardModel);
    if (type == KAVProductType::Settlement)
        return std::make_unique<KAVJSNewWizardConfig>(m_context, m_regionModel, m_standardModel);
    return nullptr;
}

KAVNewWizardConfig::KAVNewWizardConfig(IVELContextService* context, ORBModel regionModel, ORBModel standardModel)
    : m_context(context), m_regionModel(std::move(regionModel)), m_standardModel(std::move(standardModel))
{}

KAVSettings KAVNewWizardConfig::getConfigFiles(const QString& /*name*/) const
{
    return {};
}

IKAVRegionConfigs* KAVNewWizardConfig::getRegionConfigs()
{
    return m_regionConfigs.get({}, [this] {
        auto configs = std::make_unique<KAVRegionConfigs>(m_context);
        configs->loadConfigs();
        return configs;
    });
}

KAVSettingsByID KAVNewWizardConfig::getJobConfigFiles(QStringList& ids, int billDatabaseID, bool useStandard) const
{
    const std::lock_guard lock(modelMutex);
    const ORBTable table = findTable(useStandard ? m_standardModel : m_regionModel, ptnJobClassification);
    if (!table)
        return {};
    ORBRecordList rows = table.hasField(pfnBQDBID) ? getJobAllConfigsByBQDB(billDatabaseID, table) : ORBRecordList();
    if (rows.isEmpty())
        rows = table.createRecordList();
    return readSettings(rows, pfnSeriesID, ptnJobConfigFile, pfnJobClassificationID, ids);
}

KAVSettingsByID KAVNewWizardConfig::getBidConfigFiles(VELNewWizardEstiType estiType, QStringList& ids,
                                                      bool useStandard) const
{
    const std::lock_guard lock(modelMutex);
    return getAllConfigFiles(ids, estiType, useStandard ? m_standardModel : m_regionModel);
}

KAVSettingsByID KAVNewWizardConfig::getAllConfigFiles(QStringList& ids, VELNewWizardEstiType estiType,
                                                      const ORBModel& model) const
{
    const ORBTable table = findTable(model, ptnBidCustom);
    if (!table)
        return {};
    return readSettings(rowsHolding(table, pfnNewWizardEstiType, static_cast<int>(estiType)), pfnClassification,
                        ptnBidConfigFile, pfnBidCustomID, ids);
}

ORBRecordList KAVNewWizardConfig::getJobAllConfigsByBQDB(int billDatabaseID, const ORBTable& classifications)
{
    const ORBRecordList rows = rowsHolding(classifications, pfnBQDBID, billDatabaseID);
    return rows.isEmpty() ? classifications.createRecordList(QStringLiteral("IsNull(%1)").arg(pfnBQDBID)) : rows;
}

ORBTable KAVNewWizardConfig::findTable(const ORBModel& model, const QString& name) const
{
    return model ? model.findTable(m_databaseName, name) : ORBTable();
}

KAVYSNewWizardConfig::KAVYSNewWizardConfig(IVELContextService* context, ORBModel regionModel, ORBModel standardModel)
    : KAVNewWizardConfig(context, std::move(regionModel), std::move(standardModel))
{
    setDatabaseName(pdnLUNDB);
}
