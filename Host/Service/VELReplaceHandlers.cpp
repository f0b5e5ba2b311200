/*
 * Copies norms with their sub-norms and detail lines over those of a bill or of another norm. Both
 * handlers first gather the source in a temporary model and clone it for the destination, and only
 * then touch the unit, so the rows being deleted are no longer needed as a source. Writing goes
 * through RowInserter, whose constructor deletes the old rows and whose insert adds the new ones,
 * while insertContents walks down the tree of sub-norms.
 */
#include "VELReplaceHandlers.h"

#include "VELORBUtils.h"
#include "VELTempModel.h"

namespace {

/// All of a temporary row but its place in the unit and its mark.
ORBCopyPlan contents(const ORBTableSchema& target, const ORBTableSchema& source)
{
    // True means the field is left out. Owning links would point to rows of the temporary model;
    // insert sets them anew, and a norm that is overwritten in place keeps its own.
    return sameNamedFieldsBut(target, source, [](const ORBFieldSchema& field) {
        return field.owning || field.name == pfnIsRealDel || field.name == pfnBQWorkScopeID ||
               field.name == pfnMeasureWorkScopeID;
    });
}

/// Inserts new rows into one table, each behind the one before it.
class RowInserter
{
public:
    /// Deletes the rows that are replaced; the new ones start where the first of them was.
    RowInserter(ORBTable table, const ORBRecordList& replaced, const ORBRecord& before = {}) : m_table(std::move(table))
    {
        // Read before the removal, since a removed row no longer has a place in the table.
        const int first = replaced.isEmpty() ? -1 : replaced[0].recNo();
        m_table.model().batchRemoveRecord(replaced);
        // `before` may itself be one of the rows just removed. It is then detached, and the place
        // of the first removed row is used instead.
        m_position = before && !before.isDetached() ? before.recNo() : first;
    }

    /// A child in the owner's own table takes over the links to the owner's owners.
    ORBRecord insert(const ORBRecord& temporary, const ORBRecord& owner)
    {
        ORBRecord row = m_table.newRecord();
        row.copyFrom(temporary, contents);
        renewGUID(row);
        const bool isChild = owner.table() == m_table;
        for (const ORBFieldSchema& field : m_table.tableSchema()) {
            if (isChild && field.owning)
                row.copyValue(field.name, owner, field.name);
        }
        // Comes after the loop, so the parent link names the owner itself and not the owner's
        // parent. A sub-norm of norm 12 in bill 5 gets the link to bill 5 from the loop and 12 as
        // its parent here.
        row.setAsInteger(isChild ? pfnPID : owner.tableSchema().primaryKey(), owner.id());
        // With a start of 3 in a table of 5 rows, new rows go to 3, 4, 5 and so on. When the
        // removed rows were the last ones, the start equals the row count and -1 is passed for
        // each new row.
        m_table.insert(m_position >= 0 && m_position < m_table.recordCount() ? m_position++ : -1, row);
        return row;
    }

private:
    ORBTable m_table;
    int m_position;
};

// Goes depth first: a sub-norm is inserted before its own contents, because they need its new id.
// Sub-norms B, with a child C, and D are inserted as B, C, D.
void insertContents(const ORBRecord& temporary, const ORBRecord& norm, RowInserter& norms, RowInserter& lines)
{
    for (const ORBRecord& line : linesOf(temporary))
        lines.insert(line, norm);
    for (const ORBRecord& subNorm : childrenOf(temporary))
        insertContents(subNorm, norms.insert(subNorm, norm), norms, lines);
}

// Stays in the namespace of the row, so a row of FBFX:BQItem leads to the norms of FBFX and not to
// those of another part of the unit.
ORBTable normTableBeside(const ORBRecord& row)
{
    return VELORBUtils::getTableInSameNameSpace(row, ptnNormItem);
}

ORBTable lineTableBeside(const ORBRecord& row)
{
    return VELORBUtils::getTableInSameNameSpace(row, ptnLMMDetail);
}

ORBRecordList normsOf(const ORBRecord& bill)
{
    // Finds norms by their link to the bill. Sub-norms made by RowInserter carry that link too, so
    // they are in this list beside their parents.
    return rowsLinkedTo(normTableBeside(bill), bill.tableSchema().primaryKey(), bill.id());
}

} // namespace

VELReplaceBQItemHandler::VELReplaceBQItemHandler(const ORBRecord& source, IVELJobService* service)
    : m_service(service), m_model(VELTempModel::createForWork(source.model())),
      m_normTable(normTableBeside(source).fullName())
{
    VELTempModel::addRow(m_model, source);
    for (const ORBRecord& norm : normsOf(source))
        VELTempModel::addNorm(m_model, norm);
}

bool VELReplaceBQItemHandler::executeReplace(ORBRecord bill, IVELJobService* service, bool& replaced)
{
    return execute(std::move(bill), service, replaced, {});
}

bool VELReplaceBQItemHandler::execute(ORBRecord bill, IVELJobService* service, bool& replaced, ORBRecord position)
{
    replaced = false;
    if (!bill)
        return false;
    m_bill = std::move(bill);
    m_position = std::move(position);
    fillDstTempModel();
    doAfterFillReplaceBQTempModel(service);
    doBeforeReplaceBQEsti(m_bill, m_dstTempModel, true);
    fillToDstJobModel(replaced);
    return replaced;
}

void VELReplaceBQItemHandler::fillDstTempModel()
{
    // A clone for each bill leaves m_model as it was filled, so one handler can serve many bills
    // even though lines are dropped from the clone.
    m_dstTempModel = m_model.clone();
}

void VELReplaceBQItemHandler::doBeforeReplaceBQEsti(ORBRecord bill, ORBModel model, bool dropUnpriced)
{
    const ORBTable lines = findBusinessTable(model, lineTableBeside(bill).fullName());
    // The filter follows the line's resource link and picks the lines whose resource has the flag
    // set.
    if (dropUnpriced && lines)
        model.batchRemoveRecord(lines.createRecordList(pfnResID + u'.' + pfnIsEmptyRes));
}

void VELReplaceBQItemHandler::fillToDstJobModel(bool& replaced)
{
    RowInserter norms(normTableBeside(m_bill), normsOf(m_bill), m_position);
    RowInserter lines(lineTableBeside(m_bill), {});
    for (const ORBRecord& norm : businessTable(m_dstTempModel, m_normTable)) {
        // Only top norms start here. A norm with a parent is reached through insertContents, and
        // would otherwise be inserted twice.
        if (!norm.masterRecord(pfnPID))
            insertContents(norm, norms.insert(norm, m_bill), norms, lines);
    }
    replaced = true;
}

// m_sourceNorm is declared before m_sourceTempModel and so is initialised first; the model must be
// made from it, as `source` has been moved from by then.
VELReplaceNormItemHandler::VELReplaceNormItemHandler(ORBRecord source, IVELJobService* service)
    : m_service(service), m_sourceNorm(std::move(source)),
      m_sourceTempModel(m_sourceNorm ? VELTempModel::createForWork(m_sourceNorm.model()) : ORBModel())
{}

void VELReplaceNormItemHandler::canCopyNorm(ORBRecord norm, bool& can)
{
    can = !isSubmittedOnly(norm);
}

bool VELReplaceNormItemHandler::replaceNorm(ORBRecord destination, IVELJobService* service)
{
    if (!m_sourceTempModel || !destination || !service)
        return false;
    initDestInfo(destination, service);
    fillSourceTempModel();
    fillDestTempModel();
    // Only the writing to the unit runs inside the command; both temporary models are complete
    // before it starts.
    service->execute(QStringLiteral("ReplaceNormItem"), [this] { fillJobModel(); });
    return true;
}

void VELReplaceNormItemHandler::initDestInfo(const ORBRecord& destination, IVELJobService* service)
{
    m_destNorm = destination;
    m_service = service;
}

void VELReplaceNormItemHandler::fillSourceTempModel()
{
    // Emptied so that a second replaceNorm does not add to the rows of the first, and so that the
    // source is row 0, where fillDestTempModel looks for it.
    for (const ORBTable& table : m_sourceTempModel[0].tables())
        table.clear();
    addWithSubNorms(m_sourceNorm);
}

void VELReplaceNormItemHandler::addWithSubNorms(const ORBRecord& norm)
{
    VELTempModel::addNorm(m_sourceTempModel, norm);
    for (const ORBRecord& subNorm : childrenOf(norm)) {
        bool can = true;
        canCopyNorm(subNorm, can);
        // A refused sub-norm takes its whole branch with it, as its children are never visited.
        // The source norm itself is not tested.
        if (can)
            addWithSubNorms(subNorm);
    }
}

void VELReplaceNormItemHandler::fillDestTempModel()
{
    m_destTempNorm = businessTable(m_sourceTempModel.clone(), m_sourceNorm.tableSchema().fullName())[0];
    m_destTempNorm.copyValue(pfnSequenceNo, m_destNorm, pfnSequenceNo);
    // Put into the temporary row so that the later copy writes the destination's own expression
    // back: with "2*3" there and "10" in the source, the norm still has "2*3".
    if (m_keepsQuantity)
        m_destTempNorm.copyValue(pfnQuantityExpr, m_destNorm, pfnQuantityExpr);
}

void VELReplaceNormItemHandler::fillJobModel()
{
    // The two constructors delete the old sub-norms and lines, so they must run before
    // insertContents adds the new ones.
    RowInserter norms(m_destNorm.table(), childrenOf(m_destNorm));
    RowInserter lines(lineTableBeside(m_destNorm), linesOf(m_destNorm));
    m_destNorm.copyFrom(m_destTempNorm, contents);
    insertContents(m_destTempNorm, m_destNorm, norms, lines);
}
