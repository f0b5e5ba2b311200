#pragma once

#include "IVELContextService.h"
#include "KAVTypes.h"
#include "ORB.h"

/// Carries a submitted unit's values into the audit model of its audited counterpart: measure items with all below
/// them, day work that the audited unit lacks, indices, attributes and options. Bills and their titles, their norms,
/// the resources and the other tables get no submitted values, and none is made up from an audited one.
///
/// A builder serves one unit, on the thread that owns both models. The services are borrowed.
class KAVContrastAuditModelBuilder
{
public:
    KAVContrastAuditModelBuilder(IVELContextService* context, IKAVNewJobService* newJobService,
                                 KAVProductType productType);
    virtual ~KAVContrastAuditModelBuilder() = default;
    Q_DISABLE_COPY_MOVE(KAVContrastAuditModelBuilder)

    /// An empty `submitted` is loaded from the file, and it is released on success. After a failure `audited` is as
    /// it was.
    void buildContrastAudit(const ORBModel& audited, ORBModel& submitted, const QString& submittedFile) const;

private:
    IVELContextService* m_context;
    IKAVNewJobService* m_newJobService;
    KAVProductType m_productType;
};

void execContrastAuditModelBuilder(const ORBModel& audited, ORBModel& submitted, IVELContextService* context,
                                   IKAVNewJobService* newJobService, KAVProductType productType,
                                   const QString& submittedFile);
