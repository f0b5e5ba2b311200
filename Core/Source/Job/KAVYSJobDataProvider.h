#pragma once

#include "VELJobDataProvider.h"

/// The provider of a single audit unit.
class KAVYSJobDataProvider : public VELJobDataProvider
{
public:
    using VELJobDataProvider::VELJobDataProvider;

    /// Drops the basis files from the first archive that a unit is saved to, and from no later one.
    void stripBasisFiles(MIRZipFile& archive) override;
    void saveToFile(const QString& target, const QString& overviewFile) override;

private:
    ModelCheck modelCheck(const QString& target) const override;
};
