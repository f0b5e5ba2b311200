#pragma once

#include "IVELContextService.h"
#include "ORB.h"

/// Carries the submitted side of an older audit into the model that was rebuilt from it: `_SS_` values, remarks, marks
/// and twins. Rows are paired by id; what only one of the two models has is passed over.
class KAVNewAuditModelBuilder
{
public:
    /// The context is borrowed.
    explicit KAVNewAuditModelBuilder(IVELContextService* context) : m_context(context) {}
    virtual ~KAVNewAuditModelBuilder() = default;
    Q_DISABLE_COPY_MOVE(KAVNewAuditModelBuilder)

    void buildSSFromOldModel(const ORBModel& preUpgradeModel, const ORBModel& newModel);

private:
    void carryTable(const ORBTable& old, const ORBTable& table) const;

    bool m_hasProcessType = false; ///< only then do the old `_SD_` copies count
    [[maybe_unused]] IVELContextService* m_context;
};

/// Older audits kept some codes as floats. A copy into an integer field rounds those; this gives every row of the
/// rebuilt model, twins included, the whole part of its old code instead.
void truncateFloatCodes(const ORBModel& oldModel, const ORBModel& newModel);

/// Replaces the rows of a business table by those of `source`, when both models have it.
void replaceBusinessTable(const ORBModel& source, const ORBModel& target, const QString& table);
