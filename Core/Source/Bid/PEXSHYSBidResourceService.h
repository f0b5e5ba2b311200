#pragma once

#include "VELBidResourceService.h"

/// The resource summary of an audit. Each of the three classes adds one field to the host's: the change remark.
class PEXSHYSBidResourceService final : public PEXBidResourceService
{
public:
    using PEXBidResourceService::PEXBidResourceService;

    VELBidResourceTempModelTrigger* getBidResourceTempModelTrigger() override;
    void dealAddFields(ORBModel tempModel) override;
};

class PEXSHBidResourceTempModelTrigger final : public PEXBidResourceTempModelTrigger
{
public:
    using PEXBidResourceTempModelTrigger::PEXBidResourceTempModelTrigger;

    void dealListenFields(QStringList& fields) override;
    VELTempRescourceTableObserver* getTableObserver() override;
};

class PEXSHTempRescourceTableObserver final : public VELTempRescourceTableObserver
{
public:
    using VELTempRescourceTableObserver::VELTempRescourceTableObserver;

    void dealOtherFields(QSet<QString>& fields) override;
};
