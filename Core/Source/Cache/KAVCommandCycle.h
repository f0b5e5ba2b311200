#pragma once

#include "Cache/KAVDeleteHandleCenter.h"
#include "IKAVService.h"

#include <memory>

/// Runs every outermost command of a host service inside the audit's cycle: what the command deletes is cached, and
/// put back at its end. `HostService` is the host's bid or unit service.
template <class HostService>
class KAVCommandCycle : public HostService, public virtual IKAVService
{
public:
    template <class... Arguments>
    explicit KAVCommandCycle(Arguments... arguments) : HostService(std::move(arguments)...)
    {
        HostService::setNeedBeforeAndAfterExec(true);
    }

    ~KAVCommandCycle() override
    {
        if (m_center)
            m_center->detach();
    }

    void setNeedBeforeAndAfterExec(bool need) override
    {
        HostService::setNeedBeforeAndAfterExec(need);
        if (need || !m_center)
            return;
        m_center->detach();
        this->getCommandLog()->setEnabled(true);
        m_isIdle = true;
    }

    ORBModel getCacheModel() override { return m_center ? m_center->getCacheModel() : ORBModel(); }

    void doRestoreCacheData() override
    {
        if (!this->getProjModel())
            return;
        if (m_center)
            m_center->restoreCacheData(this);
        this->getCommandLog()->setEnabled(true);
    }

    void doCacheRecord(ORBRecord row) override
    {
        if (m_center)
            m_center->dealDeletedRecord(row);
    }

    bool getDeleteHandleIdle() override { return m_isIdle; }

    void clearCache() override
    {
        if (m_center)
            m_center->clearCacheData();
    }

protected:
    void doBeforeExecute(const QString& name) override
    {
        if (!m_isIdle)
            return;
        m_isIdle = false;
        m_commandName = name;
        HostService::doBeforeExecute(name);
        const ORBModel project = this->getProjModel();
        if (!project)
            return;
        if (!m_center)
            m_center = std::make_unique<KAVDeleteHandleCenter>(this, project);
        m_center->attach();
        this->getCommandLog()->setEnabled(false);
    }

    void doAfterExecute(const QString& name) override
    {
        if (name != m_commandName)
            return;
        HostService::doAfterExecute(name);
        doRestoreCacheData();
        doAfterRestore();
        m_isIdle = true;
        m_commandName.clear();
    }

    /// The last step of the cycle.
    virtual void doAfterRestore() {}

private:
    std::unique_ptr<KAVDeleteHandleCenter> m_center;
    bool m_isIdle = true;
    QString m_commandName;
};
