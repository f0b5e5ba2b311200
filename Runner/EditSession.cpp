#include "EditSession.h"

#include "Exceptions.h"
#include "KAVUtils.h"
#include "ProjectFiles.h"
#include "UnpackedFile.h"
#include "VELEditCommands.h"
#include "VELJobDataProvider.h"
#include "VELORBUtils.h"

namespace {

/// Runs a step that brings a unit to its file. A value of the unit that cannot be written, such as a sum that reaches
/// a figure that is refused or a cost index that cannot be read, concerns the unit's file in the target.
void toFileOf(const IVELJobDataProvider& unit, const std::function<void()>& step)
{
    FailureContext::concerning(FailureContext::contentOf(FileOperation::Write, unit.getJobORBFile()), step);
}

} // namespace

EditSession::EditSession(const HostSession& session) : m_session(session), m_file(session.read())
{
    if (IVELBidDataProvider* provider = m_file.project()) {
        m_project.reset(session.facade().createBidService());
        m_project->openModel(m_file.model, provider);
    } else {
        m_singleUnit.reset(session.facade().createJobService({}, nullptr));
        m_singleUnit->openModel(m_file.model, m_file.unit());
    }
}

EditSession::~EditSession() = default;

IVELJobService& EditSession::unit(std::optional<int> nodeID)
{
    if (!nodeID) {
        if (!m_singleUnit)
            throw MIRException(QStringLiteral("no unit is named"));
        return *m_singleUnit;
    }
    if (!m_units.contains(*nodeID))
        m_units.emplace(*nodeID, openUnit(*nodeID));
    return *m_units.at(*nodeID).service;
}

EditSession::Unit EditSession::openUnit(int nodeID) const
{
    const ORBRecord node = m_project ? businessTable(m_file.model, ptnBidNode).findByID(nodeID) : ORBRecord();
    const IVELJobFileInfo* entry = node ? m_file.project()->findJobFileInfo(nodeID) : nullptr;
    if (!entry && !m_project)
        throw MIRException(QStringLiteral("there is no unit %1").arg(nodeID));
    if (!entry)
        refuseNoUnit(*m_file.project(), nodeID);
    Unit unit{makeNodeProvider(*m_file.project(), *entry),
              std::unique_ptr<IVELJobService>(m_session.facade().createJobService(node, m_project.get()))};
    unit.service->openModel(KAVUtils::loadAuditModel(unit.provider->getJobORBFile()), unit.provider.get());
    return unit;
}

void EditSession::save(const QString& target)
{
    if (m_singleUnit) {
        toFileOf(*m_file.unit(), [&] { VELEditCommands::checkCostIndexes(m_file.model); });
        return m_session.write(m_file, target);
    }
    for (const auto& [nodeID, unit] : m_units) {
        const VELSyncJobResToBidParam parameters{unit.service->getBidNode(), unit.service->getProjModel(),
                                                 m_file.model};
        // A unit's sums are reckoned as it goes to its node, so only then can they reach a figure that is refused.
        toFileOf(*unit.provider, [&] {
            m_project->execute(QStringLiteral("syncVELModelToBid"),
                               [&] { m_project->syncVELModelToBid(parameters, {}, {}, m_project.get()); });
        });
        VELORBUtils::saveModelToFile(parameters.unit, unit.provider->getJobORBFile());
    }
    m_project->saveToFile(target, m_file.funcData);
}
