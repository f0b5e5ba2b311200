/*
 * Guards submitted figures through work that deletes rows and may bring them back. From
 * construction to destruction the object listens to the model's before-delete event and keeps the
 * business rows that have a nonzero submitted figure. The closing check looks for each kept row by
 * its id, then by its submitted id, and throws at the first that neither finds.
 */
#include "SubmittedAmountWatch.h"

#include "Exceptions.h"
#include "VELEditCommands.h"

#include <algorithm>

namespace {

bool hasSubmittedFigure(const ORBRecord& row)
{
    static const QStringList figures{pfn_SS_Amount, pfn_SS_Quantity,   pfn_SS_Usage,
                                     pfn_SS_Rate,   pfn_SS_BudgetRate, pfn_SS_MarketRate};
    return row.database().name() == dbnBusinessDB && std::ranges::any_of(figures, [&](const QString& name) {
               const ORBField figure = row.findField(name);
               return figure && figure.asFloat() != 0;
           });
}

} // namespace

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
    // The row is judged before it goes, while its figures can still be read; deletions in other
    // command modes are not noted.
    if (hasSubmittedFigure(row) && m_model.doCommandMode() == ORBDoCommandMode::PlainEdit)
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
        // If the deleted row had submitted id 7, a new row 12 whose submitted id is 7 has taken
        // its figures over, and nothing is thrown.
        if (submittedID && !submittedID.isNull() && !table.locate(submittedID.fieldName(), submittedID.asVariant())) {
            throw VELException(VELEditCommands::describe(row) +
                               QStringLiteral(" has submitted figures that would be lost"));
        }
    }
}
