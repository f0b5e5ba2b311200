#pragma once

#include "IVELDataProvider.h"
#include "TEF.h"
#include "VELBidSyncUtils.h"

#include <functional>

class IVELBidResourceService;
class IVELJobServiceContainer;

class IMIRService
{
public:
    virtual ~IMIRService();
};

/// The names of the commands that a service has run, but for those that failed.
class IVELMultiCommandLog
{
public:
    virtual ~IVELMultiCommandLog();

    /// While it is off, nothing is recorded.
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual QStringList commands() const = 0;
};

/// The host's way to work on one open model. A service belongs to the user-interface thread.
class IVELService : public virtual IMIRService
{
public:
    /// The registry to which the service's events go.
    virtual TEF::IPlugins* plugins() = 0;
    virtual IVELMultiCommandLog* getCommandLog() = 0;

    /// Runs `work`, which may hold any number of commands, whole or not at all. If it or a hook fails, the model is as
    /// it was before, the service is ready for the next command, and the failure passes on. Nested work that fails
    /// takes the work around it along, even when that catches the failure.
    virtual void runWhole(const std::function<void()>& work) = 0;
    /// Runs `work` whole, as one command. Commands nest, and only the outermost reaches the hooks.
    virtual void execute(const QString& name, const std::function<void()>& work) = 0;
    /// The two ends of a command. They throw outside `runWhole`, which alone can close what a failure leaves open.
    virtual void setBeforeExecute(const QString& name) = 0;
    virtual void setAfterExecute(const QString& name) = 0;
    /// Whether commands run between the service's before- and after-execute hooks.
    virtual void setNeedBeforeAndAfterExec(bool need) = 0;
};

/// The model that a service works on; empty until one is opened.
class IUTJobService
{
public:
    virtual ~IUTJobService();
    virtual ORBModel getProjModel() const = 0;
};

class IUTBidService
{
public:
    virtual ~IUTBidService();
    virtual ORBModel getProjModel() const = 0;
};

enum class JobServiceMode { Normal = 1, ReplacingNorm = 11 };

/// The service of one unit.
class IVELJobService : public virtual IVELService, public IUTJobService
{
public:
    /// Starts work on a unit's model. The provider is borrowed for the life of the service.
    virtual void openModel(const ORBModel& model, IVELJobDataProvider* provider) = 0;
    virtual IVELJobDataProvider* getJobDataProvider() const = 0;
    /// The unit's node in its project; empty for a single unit.
    virtual ORBRecord getBidNode() const = 0;
    virtual VELEstiType getEstiType() const = 0;
    virtual JobServiceMode getJobServiceMode() const = 0;
    virtual void setJobServiceMode(JobServiceMode mode) = 0;
    /// It belongs to the service.
    virtual IVELJobServiceContainer* getJobServiceContainer() = 0;
};

struct VELSyncJobResToBidParam
{
    ORBRecord node;
    ORBModel unit;
    ORBModel project;
    VELJobToBidType type = VELJobToBidType::Edited;
};

/// The service of a project.
class IVELBidService : public virtual IVELService, public IUTBidService
{
public:
    /// Starts work on a project's model. The provider is borrowed for the life of the service.
    virtual void openModel(const ORBModel& model, IVELBidDataProvider* provider) = 0;
    virtual IVELBidDataProvider* getBidDataProvider() const = 0;
    /// Replaces `file` atomically with the project, whose units are as they were last saved to the work folder.
    virtual void saveToFile(const QString& file, const ORBModel& funcData) = 0;
    /// It belongs to the service.
    virtual IVELBidResourceService* getBidResourceService() = 0;
    /// Carries a unit's figures into its node and the resource summary. The lists are names separated by ";".
    virtual void syncVELModelToBid(const VELSyncJobResToBidParam& parameters, QString regionFields, QString mergeFields,
                                   IVELBidService* service) = 0;
};
