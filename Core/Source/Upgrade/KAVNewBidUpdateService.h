#pragma once

#include "IKAVConfigs.h"
#include "VELUpdateService.h"

class NodeTurns;

/// Upgrades an audit project in its work folder: its own model, the project-level node's file, and then the files of
/// the buildings and of the units, each on a worker. A service runs once, on a thread that has an application object;
/// the context, the providers and the plug-ins are borrowed.
class KAVNewBidUpdateService : public VELBaseUpdateService
{
public:
    /// `oldProvider` and `preUpgradeModel` are the project as it stood before the host's own upgrade.
    KAVNewBidUpdateService(IVELContextService* context, IVELBidDataProvider* provider,
                           const PluginFacadeList* pluginFacades, KAVProductType productType,
                           IVELBidDataProvider* oldProvider, ORBModel preUpgradeModel, KAVTransData transData);

    /// After a failure, what was saved until then stays saved, and another service can finish the upgrade.
    bool updateBid() override;

    /// The root node of the new model; empty while there is none.
    ORBRecord getProjectBidNode() const;
    IVELBidDataProvider& provider() const { return *m_provider; }

    virtual bool updateBidFile();
    virtual bool updateFuncData() { return false; }
    virtual bool updateBidEditor();
    virtual bool updateAllBuildingEditorData();
    virtual bool updateAllJobData();
    /// These pass over a node without a file.
    virtual void updateNodeData(const ORBRecord& node, bool& changed);
    /// For several workers at once, each with a node of its own. The project is written under `mutex` only.
    virtual bool updateNodeDataInThread(const ORBRecord& node, QMutex* mutex, bool& changed, IVELProgressForm* form);
    /// While a batch of workers runs, they write their units into the project in these turns; borrowed, may be null.
    void setSyncTurns(NodeTurns* turns) { m_syncTurns = turns; }

protected:
    virtual void doBeforeCustomJobModelBuild(IVELDataProvider* provider, const ORBRecord& node,
                                             const ORBModel& oldModel, const ORBModel& preUpgradeModel);
    virtual bool doQueryCanUpdate(IVELDataProvider* provider, bool& canUpdate, QString& message);

private:
    bool updateModels();
    void rebuildBidModel();
    void migrateAuditingDBDetailData() const;
    void relinkSummaryToBidNode() const;
    void copyOrgHTNBidNode() const;
    /// Without a mutex it runs on the service's own thread, and the plug-ins are asked for their fields.
    bool updateNode(const ORBRecord& node, QMutex* mutex, IVELProgressForm* form);
    void syncNode(const ORBRecord& node, const ORBModel& unit, QMutex* mutex);

    IVELBidDataProvider* m_provider;
    IKAVClassificationConfig* m_config = nullptr;
    KAVProductType m_productType;
    IVELBidDataProvider* m_oldProvider;
    ORBModel m_preUpgradeModel;
    KAVTransData m_transData;
    NodeTurns* m_syncTurns = nullptr;
};
