#pragma once

#include "IVELContextService.h"
#include "IVELProgressForm.h"
#include "KAVTypes.h"
#include "ORB.h"

/// Makes the audit model of one unit: a new model on the audit template, with the source as its audited side and, on
/// request, as its submitted side too.
///
/// A builder serves one build on one thread. The services and the form are borrowed; the form may be null.
class KAVJobModelBuilder
{
public:
    /// `sourcePath` names the priced file. With a `funcDataModel`, the unit's dynamic reports are imported into it.
    KAVJobModelBuilder(IKAVNewJobService* newJobService, IVELContextService* context, KAVProductType productType,
                       KAVTransData transData, QString sourcePath, IVELProgressForm* progressForm,
                       ORBModel funcDataModel);
    virtual ~KAVJobModelBuilder() = default;
    Q_DISABLE_COPY_MOVE(KAVJobModelBuilder)

    /// The unit's node in its project, which chooses the template. A single unit has none.
    void setBidNode(const ORBRecord& bidNode) { m_bidNode = bidNode; }

    /// An empty `source` is loaded from `file`. Once the copy has begun, `source` is released however the build ends.
    /// Throws VELException for a unit of the preview standard, and when the configuration has no template for it.
    virtual ORBModel buildModel(ORBModel& source, bool buildSubmittedSide, bool templateLoadFlag, const QString& file);

protected:
    /// Removes from the audited side what belongs to the work of pricing: colours, filters, locks and marks.
    virtual void afterCopySDData(const ORBModel& newModel);
    virtual void buildSSData(ORBModel& newModel, ORBModel& source);

    ORBRecord m_bidNode;
    KAVProductType m_productType;
    ORBModel m_funcDataModel;
    IKAVNewJobService* m_newJobService;
    IVELContextService* m_context;
    IVELProgressForm* m_progressForm;
    KAVTransData m_transData;
    QString m_sourcePath;

private:
    ORBModel loadJobTemplate(const ORBModel& source, bool templateLoadFlag) const;
    QString unitTemplateKey(const ORBModel& source) const;
    void fillModel(ORBModel& newModel, ORBModel& source, bool buildSubmittedSide);
};

/// Builds the audited unit of a contrast: rates are locked and audited copies kept, but no `_SS_` field is filled.
class KAVDBJobModelBuilder : public KAVJobModelBuilder
{
public:
    KAVDBJobModelBuilder(IKAVNewJobService* newJobService, IVELContextService* context, KAVProductType productType,
                         KAVTransData transData, IVELProgressForm* progressForm, ORBModel funcDataModel);

protected:
    void buildSSData(ORBModel& newModel, ORBModel& source) override;
};
