#pragma once

#include "ORB.h"

/// Notes, for as long as it lives, the deleted rows that carry a submitted amount, quantity, usage or price. A product
/// line decides which rows it brings back, mostly by their codes and names; this catches the nameless row that has
/// figures all the same.
class SubmittedAmountWatch final : ORBBeforeDeleteRecordImpl
{
public:
    explicit SubmittedAmountWatch(ORBModel model);
    ~SubmittedAmountWatch() override;
    Q_DISABLE_COPY_MOVE(SubmittedAmountWatch)

    /// Throws VELException for a noted row that is not back and whose submitted values no other row has taken over.
    void throwIfAnyIsGone() const;

private:
    void doBeforeDeleteRecord(ORBRecord row) override;

    ORBModel m_model;
    std::vector<ORBRecord> m_deleted;
};
