#pragma once

#include "IMIRServicePluginFacade.h"
#include "IVELContextService.h"
#include "IVELDataProvider.h"
#include "IVELUpdateProgressPlugin.h"

class QMutex;

/// What is being upgraded.
enum class VELUpdateType { Job = 1, Bid = 4 };

/// The node kinds that updateJob is told.
namespace VELUpdateNodeKind {

constexpr int unit = 1;
constexpr int bidEditor = 5;
constexpr int buildingEditor = 6;

constexpr int of(NodeType type)
{
    return type == NodeType::ProjectLevel ? bidEditor : type == NodeType::Building ? buildingEditor : unit;
}

} // namespace VELUpdateNodeKind

/// One upgrade of a project or unit, on one thread: set the old models, update, take the new ones. An old model that
/// is not set is loaded from the provider. Every pointer is borrowed.
class IVELUpdateService
{
public:
    virtual ~IVELUpdateService() = default;

    /// These answer whether anything changed. The mutex, which may be null, guards what the units of a project share.
    virtual bool updateJob(const int& nodeKind, QMutex* mutex, QString& text) = 0;
    virtual bool updateBid() = 0;

    /// Lets the plug-ins subscribe, once however often it is called.
    virtual void loadPlugins() = 0;

    virtual void setOldProjModel(const ORBModel& model) = 0;
    virtual ORBModel getNewProjModel() const = 0;
    virtual void setOldFuncDataModel(const ORBModel& model) = 0;
    virtual ORBModel getNewFuncDataModel() const = 0;
    virtual void setNewFuncDataModel(const ORBModel& model) = 0;
    virtual ORBModel getNewConfigModel() const = 0;
    virtual void setNewConfigModel(const ORBModel& model) = 0;

    virtual void setPopupProgressForm(IVELProgressForm* form) = 0;
    /// The list that receives the upgrade's messages for the user.
    virtual void setUpdateErrMsgs(QStringList* messages) = 0;
    virtual void setUpdateType(VELUpdateType type) = 0;
    virtual void setBidType(int bidType) = 0;
    virtual void setJobID(int nodeID) = 0;
};

/// Holds what every upgrade needs, and upgrades nothing.
class VELBaseUpdateService : public virtual IVELUpdateService, public VELFormProgress
{
public:
    VELBaseUpdateService(IVELContextService* context, const PluginFacadeList* pluginFacades, VELUpdateType type);

    bool updateJob(const int& /*nodeKind*/, QMutex* /*mutex*/, QString& /*text*/) override { return false; }
    bool updateBid() override { return false; }

    void loadPlugins() override;
    /// The registry of this service's events; null until loadPlugins.
    TEF::IPlugins* plugins() const { return m_plugins.get(); }

    void setOldProjModel(const ORBModel& model) override { m_oldProjModel = model; }
    ORBModel getNewProjModel() const override { return m_newProjModel; }
    void setOldFuncDataModel(const ORBModel& model) override { m_oldFuncDataModel = model; }
    ORBModel getNewFuncDataModel() const override { return m_newFuncDataModel; }
    void setNewFuncDataModel(const ORBModel& model) override { m_newFuncDataModel = model; }
    ORBModel getNewConfigModel() const override { return m_newConfigModel; }
    void setNewConfigModel(const ORBModel& model) override { m_newConfigModel = model; }

    void setPopupProgressForm(IVELProgressForm* form) override { m_progressForm = form; }
    void setUpdateErrMsgs(QStringList* messages) override { m_updateErrMsgs = messages; }
    void setUpdateType(VELUpdateType type) override { m_updateType = type; }
    void setBidType(int bidType) override { m_bidType = bidType; }
    void setJobID(int nodeID) override { m_jobID = nodeID; }

    QString getRegionName() const { return m_context->getRegionName(); }

protected:
    /// Loads the old models that were not set: the project's or unit's from `file`.
    void loadOldModels(const QString& file, const IVELDataProvider& provider);

    IVELContextService* m_context;
    PluginFacadeList m_pluginFacades;
    ORBModel m_oldProjModel;
    ORBModel m_newProjModel;
    ORBModel m_oldFuncDataModel;
    ORBModel m_newFuncDataModel;
    ORBModel m_newConfigModel;
    QStringList* m_updateErrMsgs = nullptr;
    VELUpdateType m_updateType;
    int m_bidType = 0;
    int m_jobID = singleUnitID;

private:
    std::unique_ptr<TEF::IPlugins> m_plugins;
};

/// Chooses the update service for a provider. The host's own bring priced files onto the current priced templates and
/// save them in the work folder; for an audit they hand the old models back.
class VELUpdateServiceMgr
{
public:
    VELUpdateServiceMgr(IVELContextService* context, const PluginFacadeList* pluginFacades, IVELDataProvider* provider);
    virtual ~VELUpdateServiceMgr() = default;

    /// A new service, which the caller owns: the bid service for a project's provider, the unit service for a unit's.
    /// Throws VELException when none is made.
    virtual IVELUpdateService* getUpdateService();

protected:
    virtual IVELUpdateService* createJobUpdateService();
    virtual IVELUpdateService* createBidUpdateService();
    /// Null when the provider is of the other kind.
    virtual IVELJobDataProvider* getJobDataProvider() const;
    virtual IVELBidDataProvider* getBidDataProvider() const;

    IVELContextService* m_context;
    PluginFacadeList m_pluginFacades;

private:
    IVELDataProvider* m_provider;
};
