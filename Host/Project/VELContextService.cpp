#include "VELContextService.h"

VELContextService::VELContextService(QString dataPath, QString regionName, QHash<QString, QString> classificationNames)
    : m_dataPath(std::move(dataPath)), m_regionName(std::move(regionName)),
      m_classificationNames(std::move(classificationNames))
{}

QString VELContextService::getDataPath() const
{
    return m_dataPath;
}

QString VELContextService::getRegionName() const
{
    return m_regionName;
}

std::optional<QString> VELContextService::findClassificationName(const QString& id) const
{
    const auto found = m_classificationNames.constFind(id);
    return found == m_classificationNames.cend() ? std::nullopt : std::optional(*found);
}

QString VELContextService::getProductName() const
{
    return QStringLiteral("costaudit");
}
