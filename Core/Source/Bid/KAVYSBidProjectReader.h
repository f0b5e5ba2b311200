#pragma once

#include "KAVProjectReader.h"
#include "VELBidDataProvider.h"
#include "VELProjectReader.h"

class IVELServiceFacade;

/// Reads projects, and decides by the file's extension what that means: a priced project becomes a new audit, an
/// audit is opened, and anything else is left to the host. The facade is borrowed.
class KAVYSBidProjectReader : public KAVProjectReader<VELBidProjectReader, IKAVYSBidProjectReader>
{
public:
    KAVYSBidProjectReader(IVELServiceFacade* facade, IKAVNewJobService* newJobService, IVELContextService* context,
                          const PluginFacadeList* pluginFacades);

    /// Without `showProgress` the main progress is not begun, but its steps and its end still reach the form.
    void read(const QString& file, IVELBidDataProvider** provider, QString& password, bool& updated, bool backUp,
              bool update, bool queryPassword, bool recover, bool showProgress) override;

    void createBackupProvider(IVELBidDataProvider* source) override;
    IVELBidDataProvider* loadBidDataProvider(const QString& file, const QString& password,
                                             IVELUpdateProgressPlugin* openEvent) override;
    /// The host's manager, which never sees the audit product's plug-ins.
    VELUpdateServiceMgr* creatUpdateServiceMgr(IVELContextService* context, const PluginFacadeList* pluginFacades,
                                               IVELDataProvider* provider) override;
    void doAfterRead(IVELBidDataProvider* /*provider*/) override {}
    void syncModelToBid(const ORBRecord& bidNode, const ORBModel& unit) override;
    IVELBidDataProvider* loadBidDataProviderFromFolder(const QString& folder) override;
    /// Takes out the files of the submitted-side copy.
    void filterEditorFiles(QStringList& files) override;

    /// Always begins the main progress, and backs nothing up (KAVYSBidContrastRead.cpp).
    void readContrast(const QString& submittedFile, const QString& auditedFile, IVELBidDataProvider** provider,
                      QString& password, bool& updated, IKAVBidMatchForm* matchForm, bool* canContinue, bool backUp,
                      bool update, bool queryPassword) override;

private:
    void generateAudit(const QString& file, IVELBidDataProvider** provider);
    void finishOpening(const QString& file, IVELBidDataProvider& provider, bool update);
    /// Has the host upgrade the submitted-side copy.
    void updateEditorFile(const IVELBidDataProvider& provider);
    /// After a failure the reader has no project model: the work folder holds the one that fits its template hash.
    void updateProject(IVELBidDataProvider& provider);
    void loadMissingModels(const IVELBidDataProvider& provider);
    /// The model of the side of a contrast that the host has just read.
    ORBModel takeContrastSide(const IVELBidDataProvider& provider);

    /// The project's files as they were before the host's upgrade.
    std::unique_ptr<VELBidDataProvider> m_backupProvider;
    PluginFacadeList m_hostPlugins;
    IVELServiceFacade* m_facade;
};
