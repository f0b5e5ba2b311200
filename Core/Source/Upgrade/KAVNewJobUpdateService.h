#pragma once

#include "KAVTypes.h"
#include "VELUpdateService.h"

/// Upgrades one audit unit, single or of a project's node, on the thread of its caller. A service runs once; the
/// context, the provider and the plug-ins are borrowed.
class KAVNewJobUpdateService : public VELBaseUpdateService
{
public:
    /// Of `bidNode`, which is empty for a single unit, only stored fields are read.
    KAVNewJobUpdateService(IVELContextService* context, IVELJobDataProvider* provider,
                           const PluginFacadeList* pluginFacades, KAVProductType productType, ORBModel preUpgradeModel,
                           ORBRecord bidNode, KAVTransData transData);

    /// Rebuilds and saves a unit that is on another template or has no audit database, and says whether it did. The
    /// new template is recorded last, so a unit that failed is upgraded at the next try.
    bool updateJob(const int& nodeKind, QMutex* mutex, QString& text) override;

protected:
    virtual void doBeforeCustomJobModelBuild(IVELDataProvider* provider, const ORBRecord& bidNode,
                                             const ORBModel& oldModel, const ORBModel& preUpgradeModel);
    virtual bool doQueryCanUpdate(IVELDataProvider* provider, bool& canUpdate, QString& message);

private:
    void rebuild();
    /// Empty when the unit was not submitted, or its copy is gone.
    ORBModel loadSubmittedCopy() const;

    IVELJobDataProvider* m_provider;
    KAVProductType m_productType;
    ORBModel m_preUpgradeModel;
    ORBRecord m_bidNode;
    KAVTransData m_transData;
};
