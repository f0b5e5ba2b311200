/*
 * Builds the audit model of one unit by copying the priced source onto a freshly loaded template.
 * buildModel sets the order: the source picks the template, fillModel copies the rows, and the
 * region's index formulas come last. Within fillModel two virtual steps follow the copy:
 * afterCopySDData tidies the audited side, then buildSSData, if asked for, makes the submitted
 * one. Derived builders replace these steps and keep the frame around them. The submitted step
 * still reads the source, so the source is let go only after it.
 */
#include "KAVJobModelBuilder.h"

#include "BuildSteps.h"
#include "IKAVConfigs.h"
#include "KAVAuditModelBuilderEX.h"
#include "KAVReportUtils.h"
#include "KAVUpdateDataCopyExecutor.h"
#include "KAVUtils.h"
#include "MIRStrings.h"
#include "Matching/KAVMeasureLockUtils.h"
#include "VELDataCopyExecutor.h"
#include "VELJobInfoUtils.h"
#include "VELORBUtils.h"

#include <QScopeGuard>

namespace {

const QString copyBeginsText = QStringLiteral("单位开始拷贝审定");
const QString auditedSideDoneText = QStringLiteral("单位拷贝审定完成，开始拷贝送审");
const QString submittedSideDoneText = QStringLiteral("单位拷贝送审完成");

/// Calls `action` with each row, and the field's position, of those of the tables that have the field.
template <class Action>
void forEachRowWith(const ORBModel& model, const QStringList& tableNames, const QString& field, Action action)
{
    for (const QString& name : tableNames) {
        const ORBTable table = findBusinessTable(model, name);
        // A missing table and a missing field both give -1, so one test skips either.
        const int position = table ? table.tableSchema().indexOf(field) : -1;
        if (position < 0)
            continue;
        for (const ORBRecord& row : table)
            action(row, position);
    }
}

void clearColours(const ORBModel& model)
{
    setOption(model, pfnBGColor, {});
    forEachRowWith(model,
                   {ptnFBFXBQItemTitle, ptnFBFXNormItemTitle, ptnFBFXBQItem, ptnFBFXNormItem, ptnCSXMMeasureItemTitle,
                    ptnCSXMMeasureItem, ptnCSXMNormItem},
                   pfnBGColor, [](const ORBRecord& row, int colour) { row.setIsNull(colour); });
}

void clearFilters(const ORBModel& model)
{
    setOption(model, pfnJustShowMainBQItem, false);
    for (const QString& filter : {pfnFilterResourceCondition, pfnFBFXFilterCondition, pfnCSXMFilterCondition})
        setOption(model, filter, {});
}

/// A detail line that was marked for deletion stays, but counts for nothing.
void clearDeletionMarks(const ORBModel& model)
{
    forEachRowWith(
        model,
        {ptnFBFXBQItem, ptnFBFXNormItem, ptnFBFXLMMDetail, ptnCSXMMeasureItem, ptnCSXMNormItem, ptnCSXMLMMDetail},
        pfnIsPreDeleted, [](const ORBRecord& row, int mark) {
            if (!row.asBoolean(mark))
                return;
            row.setAsBoolean(mark, false);
            // The mark is lifted in all the listed tables, but the factor is zeroed only where the
            // row's own schema bears the detail name; marked items and norms just lose the mark.
            if (sameText(row.tableSchema().name(), ptnLMMDetail))
                row.setAsFloat(pfnFactor1, 0.0);
        });
}

void clearBillLocks(const ORBModel& model)
{
    for (const QString& name : {pfnBQLocked, pfnIsUpdateBQOrMeause}) {
        // Writes only to an option that exists and is set; a missing or false one is left as it
        // is.
        if (const ORBField lock = findOption(model, name); lock && lock.asBoolean())
            lock.setAsBoolean(false);
    }
}

/// A settlement in ShangHai whose summary has no total takes its cost from three other rows.
void setRegionIndexExpressions(const ORBModel& model)
{
    const ORBTable summary = findBusinessTable(model, ptnSummary);
    const ORBTable indexes = findBusinessTable(model, ptnAuditingIndexInfo);
    if (optionValue(model, pfnRegion).toString() != QLatin1String("ShangHai") ||
        optionEnum<KAVProductType>(model, pfnAuditingProductType) != KAVProductType::Settlement || !summary || !indexes)
        return;

    const auto setCostIndex = [&](int indexType, const QString& amount, const QString& feeType) {
        const ORBRecord index = indexes.locate(pfnIndexType, indexType);
        // A summary that has a total row keeps the index as it stands; the formula is only a
        // substitute for that row.
        if (!index || summary.locate(feeType, static_cast<int>(CostPart::Total)))
            return;
        // %1 is the amount field and %2 the fee type that selects the row. With sums of 1000, 50
        // and 20 for the three rows, the index shows 1000 - 50 - 20 = 930.
        index.setExpression(pfnIndex, QStringLiteral("FloatToStr(FRound((Summary.%1[%2 = 2000001].SUM"
                                                     " - Summary.%1[%2 = 2004010].SUM"
                                                     " - Summary.%1[%2 = 2000900].SUM), 2))")
                                          .arg(amount, feeType));
    };
    constexpr int submittedCostIndex = firstAuditingIndexType;
    constexpr int auditedCostIndex = firstAuditingIndexType + 2;
    setCostIndex(submittedCostIndex, pfn_SS_Amount, pfn_SS_GrossRateTypeID);
    setCostIndex(auditedCostIndex, pfnAmount, pfnGrossRateTypeID);
}

} // namespace

KAVJobModelBuilder::KAVJobModelBuilder(IKAVNewJobService* newJobService, IVELContextService* context,
                                       KAVProductType productType, KAVTransData transData, QString sourcePath,
                                       IVELProgressForm* progressForm, ORBModel funcDataModel)
    : m_productType(productType), m_funcDataModel(std::move(funcDataModel)), m_newJobService(newJobService),
      m_context(context), m_progressForm(progressForm), m_transData(transData), m_sourcePath(std::move(sourcePath))
{}

ORBModel KAVJobModelBuilder::buildModel(ORBModel& source, bool buildSubmittedSide, bool templateLoadFlag,
                                        const QString& file)
{
    if (!source)
        source = VELShareORBUtils::loadORBModel(file, false, true, false);
    // This check and the template choice run before the guard below exists. If either throws, the
    // caller keeps its source, including one that was just loaded into its variable.
    refusePreviewStandard(source);
    ORBModel newModel = loadJobTemplate(source, templateLoadFlag);

    // Holds the caller's variable by reference and empties it on return and on an exception alike.
    // It has to be set before fillModel, which can throw. An override of buildSSData may have
    // emptied it already; doing so again changes nothing.
    const auto releaseSource = qScopeGuard([&source] { source = {}; });
    fillModel(newModel, source, buildSubmittedSide);
    setRegionIndexExpressions(newModel);
    return newModel;
}

void KAVJobModelBuilder::fillModel(ORBModel& newModel, ORBModel& source, bool buildSubmittedSide)
{
    const ProgressScope progress(m_progressForm, copyBeginsText);
    try {
        // Declared inside the try, so the scope has ended by the time the handler below touches
        // the model.
        const ModeScope building(newModel, ModelMode::Building, ModelMode::Normal);
        KAVUpdateDataCopyExecutor(m_progressForm, ReportTablesNotCopied).copyModelData(source, newModel);
        // The copy is over at copiedPercent; the two steps that follow share what is left up to
        // fullPercent.
        progress.update(auditedSideDoneText, VELDataCopyExecutor::copiedPercent);
        afterCopySDData(newModel);
        if (buildSubmittedSide)
            buildSSData(newModel, source);
    } catch (...) {
        // Withdraws the load state from the half-filled model, then passes the same exception on,
        // so callers still see its original type.
        newModel.setLoadModelState(false);
        throw;
    }
    progress.update(submittedSideDoneText, fullPercent);
}

ORBModel KAVJobModelBuilder::loadJobTemplate(const ORBModel& source, bool templateLoadFlag) const
{
    // Only a node that is not a unit takes the editor template. A unit node and a single unit
    // without a node both go on to the configuration.
    if (m_bidNode && m_bidNode.asEnum<NodeType>(pfnNodeType) != NodeType::Unit)
        return loadTemplateFile(KAVUtils::getEditorTplFileName(m_bidNode, source, m_productType, m_context),
                                templateLoadFlag);
    const auto& config =
        KAVUtils::requireConfig(KAVUtils::getJobClassificationConfig(source, m_context, m_productType));
    return loadTemplateFile(config.getSpecialFile(unitTemplateKey(source), true), templateLoadFlag);
}

QString KAVJobModelBuilder::unitTemplateKey(const ORBModel& source) const
{
    if (m_productType == KAVProductType::Settlement) {
        // Without a node the contract type is unknown and the unit counts as not inside, so a
        // single settlement gets the second key.
        const bool inside = m_bidNode && m_bidNode.asEnum<ContractType>(pfnJS_HTType) == ContractType::Inside;
        return inside ? identHTNBQEsti : identHTWBQEsti;
    }
    switch (VELShareJobInfoUtils::getEstiType(source)) {
    case VELEstiType::BillList:
        return identBQEsti;
    case VELEstiType::Norm:
    case VELEstiType::NormWithQuantities:
        return identNormEsti;
    // Other types have no key of their own; the empty one is handed to the configuration's lookup,
    // which then decides.
    default:
        return {};
    }
}

void KAVJobModelBuilder::afterCopySDData(const ORBModel& newModel)
{
    clearColours(newModel);
    clearFilters(newModel);
    clearDeletionMarks(newModel);
    KAVUtils::setOptionTblValue(newModel);
    clearBillLocks(newModel);
    if (m_funcDataModel) {
        // The reports go into the function data model, not the new one. Its folder table is
        // emptied first, so that entries already there do not stay beside this unit's.
        businessTable(m_funcDataModel, ptnReportFolder).clear();
        KAVReportUtils::importDynamicReport(m_context, m_funcDataModel, newModel, m_bidNode, m_productType);
    }
}

void KAVJobModelBuilder::buildSSData(ORBModel& newModel, ORBModel& source)
{
    KAVUtils::setProjTransData(m_transData, m_productType, newModel, m_sourcePath);
    execAuditModelBuilderEX(newModel, source, m_context);
}

KAVDBJobModelBuilder::KAVDBJobModelBuilder(IKAVNewJobService* newJobService, IVELContextService* context,
                                           KAVProductType productType, KAVTransData transData,
                                           IVELProgressForm* progressForm, ORBModel funcDataModel)
    : KAVJobModelBuilder(newJobService, context, productType, transData, {}, progressForm, std::move(funcDataModel))
{}

void KAVDBJobModelBuilder::buildSSData(ORBModel& newModel, ORBModel& source)
{
    // fillModel has put the model into building mode; this step leaves it early, so the option and
    // the copies below are written in normal mode. The base step is not called, which is why no
    // submitted fields get filled here.
    newModel.setMode(ModelMode::Normal);
    setOption(newModel, pfnAuditingProjType, static_cast<int>(AuditingProjType::Contrast));
    KAVUtils::setProjTransData(m_transData, m_productType, newModel, {});
    KAVMeasureLockUtils::copyMeasureValuesToSD(newModel, source);
    KAVMeasureLockUtils::lockBQRatesFromSourceModel(newModel, source, false);
}
