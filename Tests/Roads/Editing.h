#pragma once

#include "EditSession.h"
#include "IKAVService.h"
#include "Road.h"
#include "UnitComposer.h"
#include "VELEditCommands.h"

/// All that a model keeps of the submitted side. The key is "table submitted-id", and the value is the row's `_SS_`
/// values and its twin's; a row that is there twice has two.
using SubmittedSide = std::multimap<QString, QStringList>;
SubmittedSide submittedSideOf(const ORBModel& model);
/// Names the first row that differs, is missing or is there twice, or that hangs from no owner.
testing::AssertionResult isWhole(const ORBModel& model, const SubmittedSide& submitted);
/// The business tables, and the nested tables of all their rows.
std::vector<ORBTable> allTablesOf(const ORBModel& model);

/// A generated audit of a sample project, open for editing.
class Editing : public Road
{
protected:
    void TearDown() override;

    /// Generates "audit.kav5" and opens it.
    void generate(const SampleOptions& options = {.bills = 4}, KAVTransData process = KAVTransData::Standard);
    void open(const QString& file);

    /// The unit nodes, of which the third is priced by norms.
    ORBRecordList unitNodes() const;
    IVELJobService& service(int unit = 0) const { return m_session->unit(unitNodes()[unit].id()); }
    IKAVService& audit() const { return dynamic_cast<IKAVService&>(service()); }
    ORBModel project() const { return m_session->project()->getProjModel(); }
    ORBModel unit() const { return service().getProjModel(); }
    ORBTable table(const QString& name) const { return businessTable(unit(), name); }
    ORBRecordList normsOf(const ORBRecord& bill) const;

    std::unique_ptr<HostSession> m_host;
    std::unique_ptr<EditSession> m_session;
};
