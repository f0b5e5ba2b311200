#pragma once

#include "IVELService.h"

#include <QSet>

#include <memory>

/// The project's resource summary as a user sees it: a temporary model that shows the project's resources. They are
/// derived from the units, so only a field that belongs to the summary alone can be set.
class IVELBidResourceService
{
public:
    virtual ~IVELBidResourceService() = default;

    /// The temporary model, filled anew from the project.
    virtual ORBModel getTempModel() = 0;
    /// Sets a field of a resource, in the temporary model and, as one command, in the project. Throws MIRException.
    virtual void setResourceValue(int resourceID, const QString& field, const QVariant& value) = 0;
};

class VELBidResourceTempModelTrigger;

/// Carries a change of the temporary resource table into the project. It borrows the trigger and the service.
class VELTempRescourceTableObserver
{
public:
    VELTempRescourceTableObserver(VELBidResourceTempModelTrigger* /*trigger*/, IVELBidService* service)
        : m_service(service)
    {}
    virtual ~VELTempRescourceTableObserver() = default;

    /// Answers whether the project takes the field.
    bool afterFieldChange(const ORBField& field);

protected:
    /// Adds the fields that belong to the summary alone. The host has none.
    virtual void dealOtherFields(QSet<QString>& /*fields*/) {}

private:
    IVELBidService* m_service;
};

/// Passes the changes of the fields that it listens to on to its observer.
class VELBidResourceTempModelTrigger
{
public:
    /// The service is a bid service, and borrowed.
    explicit VELBidResourceTempModelTrigger(IVELService* service) : m_service(service) {}
    virtual ~VELBidResourceTempModelTrigger() = default;

    IVELBidService* getBidService() const { return dynamic_cast<IVELBidService*>(m_service); }
    /// Answers whether the change has reached the project.
    bool afterFieldChange(const ORBField& field);

protected:
    virtual void dealListenFields(QStringList& /*fields*/) {}
    /// The trigger owns the observer.
    virtual VELTempRescourceTableObserver* getTableObserver();

private:
    IVELService* m_service;
    std::unique_ptr<VELTempRescourceTableObserver> m_observer;
};

class VELBidResourceService : public IVELBidResourceService
{
public:
    /// The service is borrowed.
    explicit VELBidResourceService(IVELBidService* service) : m_service(service) {}
    /// Makes the temporary model, with the tables of a priced project, and its trigger.
    void init();

    ORBModel getTempModel() override;
    void setResourceValue(int resourceID, const QString& field, const QVariant& value) override;

protected:
    /// This service owns the trigger.
    virtual VELBidResourceTempModelTrigger* getBidResourceTempModelTrigger();
    /// Adds a product line's fields to the temporary model.
    virtual void dealAddFields(ORBModel /*tempModel*/) {}

    IVELBidService* m_service;

private:
    ORBModel m_tempModel;
    std::unique_ptr<VELBidResourceTempModelTrigger> m_trigger;
};

// The pricing product line adds nothing to them.
using PEXBidResourceService = VELBidResourceService;
using PEXBidResourceTempModelTrigger = VELBidResourceTempModelTrigger;
