#pragma once

#include "Build/KAVBidModelBuilder.h"
#include "IKAVBidMatchForm.h"

class IVELServiceFacade;
class KAVCompareThreadManager;

/// Makes the audit model of a contrast. The audited project is the source and becomes the audited side; the match
/// form pairs its nodes with the submitted project's, and every node's file is then built on a compare worker.
///
/// The submitted project's files must lie in the provider's submitted-side copy, and are only read.
class KAVBidCompareModelBuilder : public KAVBidModelBuilder
{
public:
    /// The submitted project. Its provider is borrowed.
    struct Submitted
    {
        ORBModel model;
        IVELBidDataProvider* provider;
    };

    /// The match form is borrowed. Without one the tree stays as it was prepared.
    KAVBidCompareModelBuilder(IKAVNewJobService* newJobService, IVELContextService* context,
                              IVELBidDataProvider* provider, ORBModel auditedModel, Submitted submitted,
                              KAVProductType productType, KAVTransData transData, IKAVBidMatchForm* matchForm,
                              IVELProgressForm* progressForm, ORBModel funcDataModel);

    /// Ends the caller's main progress for the match form, and begins it again for the units.
    ORBModel buildModel(bool buildSubmittedSide) override;
    void afterJobModelBuilt(ORBModel& unitModel, ORBRecord& bidNode, ORBRecord& funcDataNode,
                            const QString& unitFile) override;

protected:
    void copyBidData(bool buildSubmittedSide) override;
    /// Throws VELException for a paired node that has neither file. Any other node without a file is passed over.
    void buildJobModels() override;
    /// Prepares the tree for the match form.
    void buildSSData(ORBModel& newModel, ORBModel& source) override;
    /// A pairing that is rejected, or fails, leaves no trace.
    virtual void doKAVBidModelMatch();

private:
    // The plan and the merge of the units (ContrastUnits.cpp)
    void nameSingleItem(const ORBRecord& node) const;
    void addCompareUnit(const ORBRecord& node, const ORBTable& funcDataNodes, KAVTransData transData,
                        KAVCompareThreadManager& manager) const;
    /// Made when missing. The report tree follows the project tree once all units are merged.
    ORBRecord funcDataNode(const ORBRecord& node) const;
    void takeSubmittedTemplateData(const ORBRecord& node) const;
    void giveProjectTaxValues(const ORBModel& unit, const QStringList& options) const;

    Submitted m_submitted;
    IKAVBidMatchForm* m_matchForm;
    /// By option: the project's tax method and adjustment number on each side, for the units that lack that side.
    QHash<QString, int> m_projectTaxValues;
};

/// Turns the audited project in the provider's work folder into the contrast with the submitted one. An empty
/// function-data model is loaded from the provider. Failures are thrown, and leave the work folder unfit to be saved.
void execBidCompareModelBuilder(IKAVNewJobService* newJobService, IVELServiceFacade* facade, ORBModel& bidModel,
                                ORBModel& funcDataModel, const ORBModel& submittedModel, const ORBModel& auditedModel,
                                IVELBidDataProvider** provider, IVELBidDataProvider* submittedProvider,
                                IVELContextService* context, KAVProductType productType, const QString& projectName,
                                KAVTransData transData, IKAVBidMatchForm* matchForm, IVELProgressForm* progressForm);
