#pragma once

#include "HostSession.h"
#include "IVELService.h"

#include <map>
#include <optional>

/// An audit that is open for editing, with the facade's services at work on it. It borrows the session. Failures throw
/// MIRException, and nothing outside the work folder changes before `save`.
class EditSession
{
public:
    explicit EditSession(const HostSession& session);
    ~EditSession();
    Q_DISABLE_COPY_MOVE(EditSession)

    /// Null for a single unit.
    IVELBidService* project() const { return m_project.get(); }
    /// The service of a node's unit, which is opened when it is first asked for; without a node, that of a single unit.
    IVELJobService& unit(std::optional<int> nodeID);

    /// Synchronises every opened unit into its node, then replaces `target` atomically.
    void save(const QString& target);

private:
    struct Unit
    {
        std::unique_ptr<IVELJobDataProvider> provider;
        std::unique_ptr<IVELJobService> service;
    };

    Unit openUnit(int nodeID) const;

    const HostSession& m_session;
    OpenFile m_file;
    std::unique_ptr<IVELBidService> m_project;
    std::unique_ptr<IVELJobService> m_singleUnit;
    std::map<int, Unit> m_units;
};
