#pragma once

#include "IVELProjectReader.h"
#include "VELUpdateService.h"

/// What the readers of projects and of units share. The context and the plug-ins are borrowed.
class VELProjectReader
{
public:
    VELProjectReader(IVELContextService* context, const PluginFacadeList* pluginFacades);
    virtual ~VELProjectReader() = default;
    Q_DISABLE_COPY_MOVE(VELProjectReader)

    virtual QVersionNumber getProgramVersion() const { return ::getProgramVersion(); }

protected:
    /// Runs `load` until it succeeds or, after a missing or wrong password, `askAgain` answers false.
    static void loadAskingPassword(const std::function<void()>& load, const std::function<bool()>& askAgain);
    /// Forgets the models of the last read.
    void beginRead(const QString& name);
    /// Runs a step of the read. A failure that names no file of its own concerns the file being read.
    void readingFile(const std::function<void()>& step) const;
    bool isOutOfDate(const IVELDataProvider& provider) const;
    /// Runs the service on the old model and the function data, and returns the new model.
    ORBModel runUpdate(IVELUpdateService& service, IVELDataProvider& provider, IVELProgressForm* form);

    IVELContextService* m_context;
    PluginFacadeList m_pluginFacades;
    QString m_fileName;
    ORBModel m_oldModel;
    ORBModel m_newFuncDataModel;
    AfterFileUpdateEvent m_onAfterFileUpdate;
    QueryPasswordEvent m_onQueryPassword;
    bool m_enableProgressForm = true;
};

/// Reads projects, leaving the kind of provider to a subclass. What its operations create, their caller owns.
class VELBaseBidProjectReader : public VELProjectReader, public virtual IVELBidProjectReader
{
public:
    using VELProjectReader::VELProjectReader;

    void setOnAfterFileUpdate(AfterFileUpdateEvent event) override { m_onAfterFileUpdate = std::move(event); }
    void read(const QString& file, IVELBidDataProvider** provider, QString& password, bool& updated, bool backUp,
              bool update, bool queryPassword, bool recover, bool showProgress) override;
    void readFromPath(const QString& folder, IVELBidDataProvider** provider) override;
    ORBModel getBidModel() const override { return m_bidModel; }
    ORBModel getOldModel() const override { return m_oldModel; }
    ORBModel getNewFuncDataModel() const override { return m_newFuncDataModel; }
    void setBidModel(const ORBModel& model) override { m_bidModel = model; }
    void setNewFuncDataModel(const ORBModel& model) override { m_newFuncDataModel = model; }
    void setOnQueryPassword(QueryPasswordEvent event) override { m_onQueryPassword = std::move(event); }
    void setBackupPlugin(BackupEvent event) override { m_onBackup = std::move(event); }
    void setEnableProgressForm(bool enable) override { m_enableProgressForm = enable; }
    // This host recovers no session and has no test mode.
    void setQueryNeedRecoverPlugin(QueryNeedRecoverEvent /*event*/) override {}
    void setIsUpdateTest(bool /*isTest*/) override {}
    void setCanRecoverEvent(CanRecoverEvent* /*event*/) override {}

    virtual IVELUpdateService* createBidUpdateService(IVELBidDataProvider* provider);
    /// Called before an upgrade, with the files as they were read. The host itself needs no copy of them.
    virtual void createBackupProvider(IVELBidDataProvider* /*source*/) {}
    /// The loaders answer null when there is nothing to load.
    virtual IVELBidDataProvider* loadBidDataProvider(const QString& file, const QString& password,
                                                     IVELUpdateProgressPlugin* openEvent) = 0;
    virtual IVELBidDataProvider* loadBidDataProviderFromPath(const QString& folder);
    virtual IVELProgressForm* getProgressForm() const { return nullptr; }
    virtual VELUpdateServiceMgr* creatUpdateServiceMgr(IVELContextService* context,
                                                       const PluginFacadeList* pluginFacades,
                                                       IVELDataProvider* provider);
    /// Called when the models have been read and upgraded.
    virtual void doAfterRead(IVELBidDataProvider* /*provider*/) {}
    /// Carries a unit's figures to its node. The host's upgrade keeps the nodes' figures, and does not call it.
    virtual void syncModelToBid(const ORBRecord& /*bidNode*/, const ORBModel& /*unit*/) {}
    virtual void initUpdateService(IVELUpdateService* service);
    virtual IVELBidDataProvider* loadBidDataProviderFromFolder(const QString& folder) = 0;
    /// Takes out of a list of the work folder's files those that the host's upgrade does not touch.
    virtual void filterEditorFiles(QStringList& /*files*/) {}

protected:
    ORBModel m_bidModel;

private:
    void loadModels(const IVELBidDataProvider& provider);
    void tellBackupPlugin(const IVELBidDataProvider& provider);

    BackupEvent m_onBackup;
};

class VELBidProjectReader : public VELBaseBidProjectReader
{
public:
    using VELBaseBidProjectReader::VELBaseBidProjectReader;

    IVELBidDataProvider* loadBidDataProvider(const QString& file, const QString& password,
                                             IVELUpdateProgressPlugin* openEvent) override;
    IVELBidDataProvider* loadBidDataProviderFromFolder(const QString& folder) override;
};

/// Reads single units. What its operations create, their caller owns.
class VELBaseJobProjectReader : public VELProjectReader, public virtual IVELJobProjectReader
{
public:
    using VELProjectReader::VELProjectReader;

    void setOnAfterFileUpdate(AfterFileUpdateEvent event) override { m_onAfterFileUpdate = std::move(event); }
    void setOnQueryPassword(QueryPasswordEvent event) override { m_onQueryPassword = std::move(event); }
    void setOnOpenProjectFilePlugin(OpenProjectFileEvent event) override { m_onOpenProjectFile = std::move(event); }
    void doOnAfterFileUpdate() override;
    bool doOnQueryPassword(const QString& file, QString& password) override;
    void doOnOpenProjectFilePlugin(const QString& file) override;
    bool checkProjectNeedUpdate(const QVersionNumber& programVersion, const QVersionNumber& fileVersion) override;
    void read(const QString& file, QString& password, bool queryPassword, bool backUp, bool update, bool recover,
              ORBModel funcData, IVELJobDataProvider** provider, bool showProgress, bool readOnly) override;
    ORBModel getJobModel() const override { return m_jobModel; }
    ORBModel getFuncDataModel() const override { return m_newFuncDataModel; }
    ORBModel getOldModel() const override { return m_oldModel; }
    IVELJobDataProvider* getJobDataProvider() const override { return m_dataProvider; }
    void setEnableProgressForm(bool enable) override { m_enableProgressForm = enable; }
    // The file that was opened is its own backup, and this host recovers no session and has no test mode.
    void setQueryNeedRecoverPlugin(QueryNeedRecoverEvent /*event*/) override {}
    void backUpHistoryProj(const QString& /*file*/) override {}
    void backUpBeforeRecover(const QString& /*file*/) override {}
    void setIsUpdateTest(bool /*isTest*/) override {}

    virtual ORBModel getNewFuncDataModel() const { return m_newFuncDataModel; }
    /// Units carry their own norms and prices, so there is no database to install.
    virtual bool checkDBHasInstalled(const ORBModel& /*unit*/) const { return true; }
    virtual IVELUpdateService* createJobUpdateService(IVELJobDataProvider* provider);
    /// Sees each unit model as soon as it is loaded, before anything is evaluated or upgraded.
    virtual void dealOldModel(const ORBModel& /*model*/) {}
    /// A provider that has loaded nothing yet; the arguments are those of VELJobDataProvider.
    virtual IVELJobDataProvider* createJobDataProvider(const QString& workPath, bool readOnly, const QString& password,
                                                       int nodeID);
    virtual IVELProgressForm* getProgressForm() const { return nullptr; }
    /// The host's own upgrade of the unit that is being read.
    virtual void update(IVELJobDataProvider* provider, IVELProgressForm* form);
    virtual VELUpdateServiceMgr* creatUpdateServiceMgr(IVELContextService* context,
                                                       const PluginFacadeList* pluginFacades,
                                                       IVELDataProvider* provider);
    /// Whether the files folder holds a command log, and which. The host itself knows of none.
    virtual bool logFileExist(const QString& /*filesPath*/, QString& /*logFile*/) { return false; }

protected:
    IVELJobDataProvider* m_dataProvider = nullptr;
    ORBModel m_jobModel;

private:
    std::unique_ptr<IVELJobDataProvider> m_ownedProvider;
    OpenProjectFileEvent m_onOpenProjectFile;
};
