#pragma once

#include "Build/KAVTransitionThreadManager.h"

class KAVJobModelBuilder;

/// Builds the audit model of one node of a contrast, from whichever of its two files exist. The task's file is the
/// audited one.
class KAVCompareThread : public KAVTransitionThread
{
public:
    /// `submittedPath` is empty for a node that only the audited project has.
    KAVCompareThread(QString submittedPath, Task task, const Links& links);

    qint64 getFileSize() const override;

protected:
    void buildJobModel() override;

private:
    ORBModel buildContrastUnitModel() const;
    ORBModel buildSubmittedUnitModel() const;
    ORBModel buildAuditedUnitModel() const;
    ORBModel buildOneSide(const QString& file, bool buildSubmittedSide) const;
    ORBModel build(KAVJobModelBuilder& builder, const QString& file, bool buildSubmittedSide) const;

    QString m_submittedPath;
};

/// Runs the workers of a contrast, whose units make up the whole main level.
class KAVCompareThreadManager : public KAVTransitionThreadManager
{
public:
    using KAVTransitionThreadManager::KAVTransitionThreadManager;

    void addCompareThread(const QString& submittedPath, const QString& auditedPath, IKAVNewJobService* newJobService,
                          IVELContextService* context, KAVProductType productType, const ORBRecord& node,
                          const ORBRecord& funcDataNode, KAVTransData transData);

protected:
    void updateMainProgress() override { reportMainProgress(0); }
};
