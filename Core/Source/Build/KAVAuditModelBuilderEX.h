#pragma once

#include "IVELContextService.h"
#include "Vocabulary.h"

#include <functional>

/// Fills the submitted side of a unit or project from the model that its audited side was copied from: every `_SS_`
/// field, and the twins of the audit database. Rows are paired by id. The source is only read.
class KAVAuditModelBuilderEX
{
public:
    /// The context is borrowed.
    KAVAuditModelBuilderEX(ORBModel model, IVELContextService* context);
    virtual ~KAVAuditModelBuilderEX() = default;
    Q_DISABLE_COPY_MOVE(KAVAuditModelBuilderEX)

    /// Throws VELException for a source that is itself an audit, and for a project as the source of a unit.
    void buildSSFromSourceModel(const ORBModel& source) const;

private:
    /// What a table's rows get beyond their same-named values; empty for most tables.
    using RowStep = std::function<void(const ORBRecord& row, const ORBRecord& source)>;

    void fillBusinessDatabase(const ORBModel& source) const;
    void fillTable(const ORBTable& table, const ORBTable& source) const;
    RowStep rowStepFor(const ORBTable& table, const ORBTable& source) const;

    ORBModel m_model;
    VELEstiType m_estiType;
    bool m_byMarketRate;
    IVELContextService* m_context;
};

void execAuditModelBuilderEX(const ORBModel& newModel, ORBModel& source, IVELContextService* context);
