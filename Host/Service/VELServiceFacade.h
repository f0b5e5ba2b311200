#pragma once

#include "IVELServiceFacade.h"

/// Makes the host's own services, readers, writers and providers. The context and the plug-ins are borrowed; the list
/// is copied.
class VELBaseServiceFacade : public virtual IVELServiceFacade,
                             public virtual IDVServiceFacade,
                             public IVELBidProjectReader::CanRecoverEvent
{
public:
    VELBaseServiceFacade(IVELContextService* context, const PluginFacadeList* pluginFacades);
    ~VELBaseServiceFacade() override = default;
    Q_DISABLE_COPY_MOVE(VELBaseServiceFacade)

    IVELJobService* createJobService(ORBRecord bidNode, IMIRService* owner) override;
    IVELBidService* createBidService() override;
    IVELJobProjectReader* createJobProjectReader() override;
    IVELJobProjectWriter* createJobProjectWriter() override;
    IVELBidProjectReader* createBidProjectReader() override;
    IVELBidProjectWriter* createBidProjectWriter() override;
    IVELJobDataProvider* createJobDataProvider(const QString& workPath, bool readOnly, int nodeID) override;
    IVELBidDataProvider* createBidDataProvider() override;
    void logAction(int kind, const QString& module, const QString& action, const QString& detail) override;
    void setUserActivityLogger(IMIRUserActivityLogger* logger) override { m_logger = logger; }

    IVELJobDataProvider* dvCreateJobDataProvider(const QString& workPath, bool readOnly, int nodeID) override;
    void dvHandleTemplateUpdate(const QString& file, IVELJobDataProvider** provider, ORBModel& unit,
                                ORBModel& funcData) override;
    IVELJobService* dvCreateJobService(ORBRecord bidNode, IMIRService* owner) override;
    IVELBidService* dvCreateBidService() override;

    // This host imports no project into another, and recovers no session.
    IVELImportBidDataService* createImportBidDataServcie(IVELBidService*, IVELBidDataProvider*, IVELCoreUIFacade*,
                                                         IVELClassificationConfig*, int) override
    {
        return nullptr;
    }
    IVELImportBidDataService* dvCreateImportBidDataServcie(IDVBidService*, IVELBidDataProvider*, IDVUIFacade*,
                                                           IVELClassificationConfig*, int) override
    {
        return nullptr;
    }
    bool canRecover(const QString& /*file*/) override { return false; }

protected:
    IVELContextService* m_context;
    PluginFacadeList m_pluginFacades;

private:
    IMIRUserActivityLogger* m_logger = nullptr;
};

/// The facade of the pricing product line.
class PEXServiceFacade : public VELBaseServiceFacade
{
public:
    using VELBaseServiceFacade::VELBaseServiceFacade;

    // This host has no wizards: NewProject and createSingleUnit make new files.
    IVELWizardService* createNewBidWizardService(const PluginFacadeList*) override { return nullptr; }
    IVELWizardService* createNewJobWizardService(const PluginFacadeList*) override { return nullptr; }
};

/// Prepares the host's services for a data folder.
class VELBaseServiceORBEngineLoader
{
public:
    virtual ~VELBaseServiceORBEngineLoader() = default;

    /// Makes `path` the data folder of this process, and readies its heaps for workers that build models.
    virtual void initEngine(const QString& path);
};
