#include "SubmittedAmountWatch.h"

#include "Exceptions.h"
#include "VELEditCommands.h"

SubmittedAmountWatch::SubmittedAmountWatch(ORBModel model) : m_model(std::move(model))
{
    m_model.recordEventContainer().beforeDeleteEventList().attach(this);
}

SubmittedAmountWatch::~SubmittedAmountWatch()
{
    m_model.recordEventContainer().beforeDeleteEventList().detach(this);
}

void SubmittedAmountWatch::doBeforeDeleteRecord(ORBRecord row)
{
    const ORBField amount = row.findField(pfn_SS_Amount);
    if (amount && amount.asFloat() != 0 && m_model.doCommandMode() == ORBDoCommandMode::PlainEdit)
        m_deleted.push_back(std::move(row));
}

void SubmittedAmountWatch::throwIfAnyIsGone() const
{
    for (const ORBRecord& row : m_deleted) {
        const ORBTable table = row.table();
        if (table.findByID(row.id()))
            continue;
        // Without its submitted id, a row cannot be told from the one that took its place.
        const ORBField submittedID = row.findField(c_sSSPrefix + table.tableSchema().primaryKey());
        if (submittedID && !submittedID.isNull() && !table.locate(submittedID.fieldName(), submittedID.asVariant())) {
            throw VELException(VELEditCommands::describe(row) +
                               QStringLiteral(" has a submitted amount that would be lost"));
        }
    }
}
