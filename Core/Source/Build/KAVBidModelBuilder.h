#pragma once

#include "IVELContextService.h"
#include "IVELDataProvider.h"
#include "IVELProgressForm.h"
#include "KAVTypes.h"

class KAVTransitionThreadManager;

/// Makes the audit model of a project, and rebuilds the file of each of its nodes in place.
///
/// A builder serves one build. Everything here runs on the thread that made it, which needs an application object;
/// only the units are built on workers. The services, the provider and the form are borrowed; the form may be null.
class KAVBidModelBuilder
{
public:
    KAVBidModelBuilder(IKAVNewJobService* newJobService, IVELContextService* context, IVELBidDataProvider* provider,
                       ORBModel sourceModel, KAVProductType productType, KAVTransData transData, QString sourcePath,
                       IVELProgressForm* progressForm, ORBModel funcDataModel);
    virtual ~KAVBidModelBuilder() = default;
    Q_DISABLE_COPY_MOVE(KAVBidModelBuilder)

    /// After a failure, the files of the units that were merged until then stay rebuilt.
    virtual ORBModel buildModel(bool buildSubmittedSide);
    /// Merges a finished unit into the project and the function data, saves it and releases it.
    virtual void afterJobModelBuilt(ORBModel& unitModel, ORBRecord& bidNode, ORBRecord& funcDataNode,
                                    const QString& unitFile);

    /// Does nothing when the form has no main level.
    void updateMainProgressForm(const QString& text, int percent) const;

protected:
    /// Loads the project template into `m_newModel` and fills it from the source.
    virtual void copyBidData(bool buildSubmittedSide);
    /// A node without a file is passed over.
    virtual void buildJobModels();
    virtual void buildSSData(ORBModel& newModel, ORBModel& source);
    virtual void afterCopySDData();
    virtual bool needResourceTable() { return false; }

    /// Where the node's file entry points in the files folder; empty when it has no entry.
    QString findUnitFile(const ORBRecord& bidNode) const;
    /// Gives the function data the unit's report attributes and dynamic reports. `funcDataNode` may be empty.
    void importUnitReports(const ORBModel& unitModel, const ORBRecord& bidNode, const ORBRecord& funcDataNode) const;

    KAVProductType m_productType;
    ORBModel m_sourceModel;
    ORBModel m_newModel;
    ORBModel m_funcDataModel;
    IVELBidDataProvider* m_provider;
    IKAVNewJobService* m_newJobService;
    IVELContextService* m_context;
    IVELProgressForm* m_progressForm;
    KAVTransData m_transData;
    QString m_sourcePath;

private:
    void addTransitionUnit(const ORBRecord& bidNode, const ORBRecord& funcDataNode,
                           KAVTransitionThreadManager& manager) const;
};

/// Names a new audit project, saves it and its function data, and records its template.
void saveNewAuditProject(const ORBModel& bidModel, const ORBModel& funcDataModel, IVELBidDataProvider& provider,
                         IVELContextService* context, KAVProductType productType, const QString& projectName);

/// Turns the priced project in the provider's work folder into an audit, and keeps its files as the submitted-side
/// copy. An empty model is loaded from the provider; both handles end as the audit's. Failures are thrown, and leave
/// the work folder unfit to be saved.
void execBidModelBuilder(ORBModel& bidModel, ORBModel& funcDataModel, IVELBidDataProvider** provider,
                         IKAVNewJobService* newJobService, IVELContextService* context, KAVProductType productType,
                         const QString& projectName, KAVTransData transData, const QString& sourcePath,
                         IVELProgressForm* progressForm);
