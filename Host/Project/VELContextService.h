#pragma once

#include "IVELContextService.h"

#include <QHash>

/// A context whose answers are fixed when it is made. The interface is a virtual base, so that a product's own context
/// interface may derive from it too.
class VELContextService : public virtual IVELContextService
{
public:
    VELContextService(QString dataPath, QString regionName, QHash<QString, QString> classificationNames = {});

    QString getDataPath() const override;
    QString getRegionName() const override;
    std::optional<QString> findClassificationName(const QString& id) const override;
    QString getProductName() const override;

private:
    QString m_dataPath;
    QString m_regionName;
    QHash<QString, QString> m_classificationNames;
};
