#pragma once

#include <QString>

#include <optional>

/// What the host tells a product line about its installation. It outlives everything that is given it, and any thread
/// may ask.
class IVELContextService
{
public:
    virtual ~IVELContextService() = default;

    /// The data folder, from which the folders of templates and configurations are derived.
    virtual QString getDataPath() const = 0;
    virtual QString getRegionName() const = 0;
    /// The display name of a classification; nothing when the host knows none for the id.
    virtual std::optional<QString> findClassificationName(const QString& id) const = 0;
    /// Names the program in the information header of the audit units that it makes.
    virtual QString getProductName() const = 0;
};
