/*
 * Replaces many bills or norms of a unit by one source row. Both public methods check the source
 * before anything changes, then hand a step for one row to the shared batch loop, which adds the
 * common checks, the value check and the progress. The loop runs inside the service's
 * whole-or-nothing work, so an exception at one row also undoes the rows before it.
 */
#include "VELBatchReplaceService.h"

#include "Exceptions.h"
#include "IVELProgressForm.h"
#include "MIRStrings.h"
#include "VELEditCommands.h"
#include "VELMeasureItemUtils.h"

#include <memory>

namespace {

void require(bool condition, const ORBRecord& row, const char* otherwise)
{
    if (!condition)
        throw VELException(VELEditCommands::describe(row) + u' ' + QLatin1String(otherwise));
}

// Accepts a row of the bill table itself, or a measure item priced in the norm or the bill style.
void requireBill(const ORBRecord& row)
{
    require(row.table().isSelfName(ptnFBFXBQItem) || VELMeasureItemUtils::hasEstiStyle(row, EstiStyle::Norm) ||
                VELMeasureItemUtils::hasEstiStyle(row, EstiStyle::Bill),
            row, "is not an item that is priced by norms");
}

void requireNorm(const ORBRecord& row)
{
    require(sameText(row.table().name(), ptnNormItem), row, "is not a norm");
}

} // namespace

IVELBatchReplaceService::~IVELBatchReplaceService() = default;

void VELBatchReplaceService::replaceBQItems(YMap<int, ORBRecordList>& rows, VELBatchReplaceBQInfo* info,
                                            IVELProgressForm* form)
{
    requireBill(info->source);
    runBatch(rows, info->source, form, [&](const ORBRecord& bill) {
        requireBill(bill);
        require(bill.table() == info->source.table(), bill, "is of another table than its replacement");
        const std::unique_ptr<VELReplaceBQItemHandler> handler(createBQItemHandler(info->source, m_service));
        bool replaced = false;
        // The result goes back to the batch loop, where false throws and so undoes the whole
        // batch.
        return handler->executeReplace(bill, m_service, replaced);
    });
}

void VELBatchReplaceService::replaceNormItems(YMap<int, ORBRecordList>& rows, VELBatchReplaceNormInfo* info,
                                              bool keepQuantity, IVELProgressForm* form)
{
    requireNorm(info->source);
    runBatch(rows, info->source, form, [&](const ORBRecord& norm) {
        requireNorm(norm);
        // Each row gets a fresh handler, so no state passes from one replacement to the next; the
        // quantity choice must be set before the handler runs.
        const std::unique_ptr<VELReplaceNormItemHandler> handler(createNormItemHandler(info->source, m_service));
        handler->setKeepQuantity(keepQuantity);
        return replaceOneNormItem(handler.get(), m_service, norm);
    });
}

void VELBatchReplaceService::runBatch(const YMap<int, ORBRecordList>& rows, const ORBRecord& source,
                                      IVELProgressForm* form, const Step& replace)
{
    const QString text = QStringLiteral("正在批量替换");
    const ProgressScope progress(form, text);
    int total = 0;
    // The rows of all groups are counted first, because the progress is a share of the whole batch
    // and not of one group.
    for (const ORBRecordList& group : rows)
        total += group.count();

    m_service->runWhole([&] {
        require(!isSubmittedOnly(source), source, "is deleted, and cannot replace another");
        for (int done = 0; const ORBRecordList& group : rows) {
            for (const ORBRecord& row : group) {
                // The source is checked again for each row, since the replacements before it have
                // already changed the unit; a row that they detached stops the batch here.
                for (const ORBRecord& each : {source, row})
                    require(!each.isDetached() && each.model() == m_service->getProjModel(), each,
                            "is not in the unit");
                require(row != source, row, "cannot replace itself");
                // A deleted row stands for what was submitted and is worth nothing in the audit: norms put under it
                // would count nowhere.
                require(!isSubmittedOnly(row), row, "is deleted, and cannot be replaced");
                require(replace(row), row, "was not replaced");
                VELEditCommands::checkValues(row);
                // The count runs on across groups: with groups of 2 and 3 rows, the first row of
                // the second group reports 3 of 5.
                progress.update(text, percentOf(++done, total));
            }
        }
    });
}

VELReplaceBQItemHandler* VELBatchReplaceService::createBQItemHandler(ORBRecord source, IVELJobService* service)
{
    return new VELReplaceBQItemHandler(source, service);
}

VELReplaceNormItemHandler* VELBatchReplaceService::createNormItemHandler(ORBRecord source, IVELJobService* service)
{
    return new VELReplaceNormItemHandler(std::move(source), service);
}

bool VELBatchReplaceService::replaceOneNormItem(VELReplaceNormItemHandler* handler, IVELJobService* service,
                                                ORBRecord row)
{
    // The row is looked up anew by table and id, so the handler works on the unit's own record, or
    // gets an empty one when the lookup finds none.
    return handler->replaceNorm(getDestNormItem(service, row), service);
}

ORBRecord VELBatchReplaceService::getDestNormItem(IVELJobService* service, const ORBRecord& row)
{
    const ORBTable norms = findBusinessTable(service->getProjModel(), row.tableSchema().fullName());
    return norms ? norms.findByID(row.id()) : ORBRecord();
}
