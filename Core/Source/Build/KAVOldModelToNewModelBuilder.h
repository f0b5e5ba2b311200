#pragma once

// The rebuild of an audit on the current template. The old model, as the host has read it, is copied; where that lacks
// the current audit data, the submitted side is carried over from the model as it stood before the host's upgrade.

#include "KAVBidModelBuilder.h"
#include "KAVJobModelBuilder.h"

/// Rebuilds a project's model, and none of its units.
class KAVBidOldModelToNewModelBuilder : public KAVBidModelBuilder
{
public:
    KAVBidOldModelToNewModelBuilder(IVELContextService* context, IVELBidDataProvider* oldProvider,
                                    IVELBidDataProvider* provider, ORBModel oldModel, ORBModel preUpgradeModel,
                                    KAVProductType productType, KAVTransData transData, IVELProgressForm* progressForm,
                                    ORBModel funcDataModel);

    static ORBModel execBidOldModelToNewModelBuilder(IVELContextService* context, IVELBidDataProvider* oldProvider,
                                                     IVELBidDataProvider* provider, const ORBModel& oldModel,
                                                     const ORBModel& preUpgradeModel, KAVProductType productType,
                                                     KAVTransData transData, IVELProgressForm* progressForm,
                                                     const ORBModel& funcDataModel);

    ORBModel buildModel(bool buildSubmittedSide) override;

protected:
    void buildSSData(ORBModel& newModel, ORBModel& source) override;
    /// Nothing is cleared as for a new audit; only the copy's float codes are put right.
    void afterCopySDData() override;

private:
    ORBModel m_preUpgradeModel;
    [[maybe_unused]] IVELBidDataProvider* m_oldProvider;
};

/// Rebuilds the model of a single unit or of a node's file.
class KAVJobOldModelToNewModelBuilder : public KAVJobModelBuilder
{
public:
    KAVJobOldModelToNewModelBuilder(IVELContextService* context, ORBModel preUpgradeModel, KAVProductType productType,
                                    KAVTransData transData, IVELProgressForm* progressForm);

    /// Releases `oldModel`. `bidNode` is empty for a single unit.
    static ORBModel execJobOldModelToNewModelBuilder(IVELContextService* context, ORBModel& oldModel,
                                                     const ORBModel& preUpgradeModel, KAVProductType productType,
                                                     const ORBRecord& bidNode, KAVTransData transData,
                                                     IVELProgressForm* progressForm);

protected:
    /// Colours, filters, locks and marks are the auditor's here, and stay.
    void afterCopySDData(const ORBModel& newModel) override;
    void buildSSData(ORBModel& newModel, ORBModel& source) override;

private:
    ORBModel m_preUpgradeModel;
    ORBModel m_copiedModel; ///< the old model, until its copy is finished
};

/// Whether the project is so old that its nodes have no submitted amount.
bool lacksSubmittedNodeAmount(const ORBModel& bid);
