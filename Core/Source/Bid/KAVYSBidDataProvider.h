#pragma once

#include "VELBidDataProvider.h"

#include <QSet>

/// The provider of an audit project.
class KAVYSBidDataProvider : public VELBidDataProvider
{
public:
    using VELBidDataProvider::VELBidDataProvider;

    /// Drops the basis files from the first list that a project is asked about, and from no later one.
    QStringList excludeBasisFiles(const QString& target, QStringList& files) override;
    /// A unit that is not priced in any way needs no file.
    bool checkJobFileExist(const ORBRecord& node) const override;
    void saveToFile(const QString& target, const QString& overviewFile) override;
    /// Creates the folder when it is missing.
    QString getORBFilesDir() const override;
    QString getORBBidFile() const override;

private:
    /// An audit's project model and the files that its nodes list hold submitted values.
    ModelCheck modelCheck(const QString& target) const override;
};

/// What precedes the saving of any audit: the submitted side's overview is merged into `overviewFile`, and the
/// temporary basis file is deleted.
void prepareAuditForSaving(const QString& filesPath, const QString& overviewFile);
/// The check of a provider that is saved to `target`: when that is an audit, each of `ownModels` holds submitted
/// values; what else is saved, such as the submitted-side copy and the function data, is priced or holds no rows.
VELDataProvider::ModelCheck auditModelCheck(const QString& target, QSet<QString> ownModels);

/// The loaders give a provider that the caller owns, or null when there is nothing to load.
IVELBidDataProvider* loadKAVYSBidDataProviderFromFile(VELBidDataProvider::OpenCheck openCheck, const QString& file,
                                                      const QString& password, IVELUpdateProgressPlugin* openEvent);
IVELBidDataProvider* loadKAVYSBidDataProviderFromPath(VELBidDataProvider::OpenCheck openCheck, const QString& folder);
