#pragma once

#include "Cache/KAVCommandCycle.h"
#include "KAVYSBatchReplaceService.h"

/// The service of an audit unit.
class PEXSHYSJobService final : public KAVCommandCycle<PEXJobService>,
                                public IPEXSHYSJobService,
                                public IKAVLMMDetailOperator
{
public:
    using KAVCommandCycle::KAVCommandCycle;

    IVELJobServiceContainer* getJobServiceContainer() override;

    ORBModel getLMMDetailTmpModel() override { return m_lmmDetailModel; }
    QString getLMMDetailText() override { return m_lmmDetailText; }
    void setLMMDetailText(QString text) override { m_lmmDetailText = std::move(text); }

private:
    void doAfterOpenModel() override;
    void doAfterRestore() override;

    ORBModel m_lmmDetailModel;
    std::unique_ptr<KAVYSJobServiceContainer> m_container;
    QString m_lmmDetailText;
};
