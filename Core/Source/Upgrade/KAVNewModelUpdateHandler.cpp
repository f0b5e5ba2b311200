/*
 * Completes a rebuilt audit unit with values from two other models: the unit as it was before the
 * upgrade (the reference) and its submitted copy. update() runs the steps in order, and most of
 * them ask tablesNamed for one table in all three models; an empty table stands for one that is
 * missing and usually ends the step. Submitted values are mainly filled in where the old unit had
 * no field for them, so what it did hold is left alone. Rows are paired through ids kept in link
 * fields, and cells are copied by column plans worked out once per table.
 */
#include "KAVNewModelUpdateHandler.h"

#include "Build/BuildSteps.h"
#include "Build/KAVNewAuditModelBuilder.h"
#include "KAVAuditingDBHTUtils.h"
#include "KAVNewItemSyncronizer.h"
#include "KAVUtils.h"
#include "MIRStrings.h"

#include <algorithm>

namespace {

/// Each listed field of `source` that `target` has too, under `prefix`.
ORBCopyPlan planFor(const ORBTable& target, const ORBTable& source, const QStringList& fields,
                    const QString& prefix = {})
{
    // Positions are looked up once here, so the row loops need no names. A field missing on either
    // side has a negative index and drops out. With the prefix c_sSSPrefix, a source field X goes
    // to the target field that is named prefix plus X.
    ORBCopyPlan plan;
    for (const QString& name : fields) {
        const ORBCopyStep step{target.tableSchema().indexOf(prefix + name), source.tableSchema().indexOf(name)};
        if (step.target >= 0 && step.source >= 0)
            plan.push_back(step);
    }
    return plan;
}

void copyCells(const ORBRecord& target, const ORBRecord& source, const ORBCopyPlan& plan)
{
    // Without a source row the target keeps its cells; they are not cleared.
    if (!source)
        return;
    for (const ORBCopyStep& step : plan)
        target.copyValue(step.target, source, step.source);
}

ORBRecord linkedRow(const ORBRecord& row, int link, const ORBTable& source)
{
    // A negative `link` means that the target has no such column. Like a null id, it gives an
    // empty record, which copyCells passes over.
    return link < 0 || row.isNull(link) ? ORBRecord() : source.findByID(row.asInteger(link));
}

/// Each row takes the fields of the source row whose id its `link` holds.
void copyFieldsByID(const ORBTable& target, const ORBTable& source, const QStringList& fields, const QString& link,
                    const QString& prefix = {})
{
    const ORBCopyPlan plan = target && source ? planFor(target, source, fields, prefix) : ORBCopyPlan();
    // Covers missing tables as well, since the plan is left empty for them.
    if (plan.empty())
        return;
    const int position = target.tableSchema().indexOf(link);
    for (const ORBRecord& row : target)
        copyCells(row, linkedRow(row, position, source), plan);
}

// True as soon as one field is missing. The names are given without the prefix.
bool lacksSSFields(const ORBTable& table, const QStringList& fields)
{
    return std::ranges::any_of(fields, [&](const QString& name) { return !table.hasField(c_sSSPrefix + name); });
}

/// An audit index that older templates lacked, and the one that it follows.
struct NewIndex
{
    QString anchor;
    QString name;
    // An expression, not a fixed result: addAuditingIndexRows stores it with setExpression.
    QString value;
};

const std::vector<NewIndex>& newIndexes()
{
    // The single arg call fills both %1 places with the number of the cost part. The formula is
    // the audited value less the submitted one, rounded to two decimals: 120.456 against 100 gives
    // 20.46.
    const auto change = [](CostPart part) {
        return QStringLiteral("FloatToStr(FRound(CostIndex.Value[CostIndexID = %1] - "
                              "CostIndex._SS_Value[CostIndexID = %1], 2))")
            .arg(static_cast<int>(part));
    };
    // Built at the first call. The language lets one thread do this while others wait, which
    // matters because units are upgraded on several workers at once.
    static const std::vector<NewIndex> indexes{
        {"送审工程造价", "送审工程造价(大写)", "RMBNum(SSGCZJDX)"},
        {"审定工程造价", "审定工程造价(大写)", "RMBNum(SDGCZJDX)"},
        {"工程增减金额", "审增减比例(%)", "FloatToStr(SZJBL)"},
        {"其他项目增减金额", "规费增减金额", change(CostPart::Levies)},
        {"规费增减金额", "税金增减金额", change(CostPart::Tax)},
    };
    return indexes;
}

// The pointer leads into the static list and so stays valid after the call; it is null for a name
// that is no anchor.
const NewIndex* indexAfter(const QString& anchor)
{
    const auto found =
        std::ranges::find_if(newIndexes(), [&](const NewIndex& index) { return sameText(index.anchor, anchor); });
    return found == newIndexes().end() ? nullptr : &*found;
}

} // namespace

KAVOldModelUpdateHandler::KAVOldModelUpdateHandler(ORBModel reference, ORBModel updated, ORBModel submittedCopy)
    : m_reference(std::move(reference)), m_updated(std::move(updated)), m_submittedCopy(std::move(submittedCopy))
{}

// A model that is absent, such as the copy of a unit that was not submitted, gives an empty table.
// Callers unpack the result by position, so the order of reference, updated and submitted must
// stay.
KAVOldModelUpdateHandler::Tables KAVOldModelUpdateHandler::tablesNamed(const QString& table) const
{
    const auto in = [&](const ORBModel& model) { return model ? findBusinessTable(model, table) : ORBTable(); };
    return {in(m_reference), in(m_updated), in(m_submittedCopy)};
}

void KAVOldModelUpdateHandler::resetOptionUpdateFlags()
{
    if (const ORBPropTable option{tablesNamed(ptnOption).updated}) {
        setOption(m_updated, pfnShowLMMDetail, false);
        // An option table without this flag, or with the flag off, is not written to here.
        if (const ORBField flag = option.findField(pfnIsUpdateBQOrMeause); flag && flag.asBoolean())
            flag.setAsBoolean(false);
        setUpdateFlag(option);
    }
    refreshSSFieldsOfTable(ptnOption);
}

void KAVOldModelUpdateHandler::refreshSSFieldsOfTable(const QString& table) const
{
    const auto [reference, updated, submitted] = tablesNamed(table);
    if (!reference || !updated)
        return;
    QStringList fields = KAVUtils::getSSFieldList(updated);
    // The project type is added by hand for the option table only.
    if (updated.isSelfName(ptnOption))
        fields.append(pfnAuditingProjType);
    // The old unit is used first. The submitted copy follows only if there are names in `fields`
    // after that call.
    KAVUtils::dealUpdateFromSS(reference, updated, fields);
    if (!fields.isEmpty() && submitted)
        KAVUtils::dealUpdateFromSD(submitted, updated, fields);
}

// Asks the unit from before the upgrade, not the rebuilt one; without that table
// updateAuditingDBTables does nothing.
bool KAVOldModelUpdateHandler::hasOptionPropTable() const
{
    return static_cast<bool>(ORBPropTable(tablesNamed(ptnOption).reference));
}

// The order counts: updateAuditingDBTables works from business rows that the steps above it have
// filled, and fillSummaryGrossRateType reads an option, so it follows resetOptionUpdateFlags,
// which refreshes the option table.
void KAVNewModelUpdateHandler::update()
{
    fillBQItemSSFields();
    fillMeasureItemSSFields();
    fillOtherItemSSFields();
    fillResourceSSFields();
    addAuditingIndexRows();
    copyTableFromFirstModel(ptnAuditingLink);
    resetOptionUpdateFlags();
    matchAdjustTradeHSEFees();
    updateAuditingDBTables();
    linkProjectAttrSS();
    copyAuditingBasis();
    fillSummaryGrossRateType();
}

void KAVNewModelUpdateHandler::fillSSFieldsFromOld(const QString& table, const QStringList& fields,
                                                   const QString& link) const
{
    const Tables tables = tablesNamed(table);
    // Without the old table nothing tells which fields the old unit lacked, so none is filled.
    if (!tables.reference)
        return;
    QStringList lacked;
    // If the old unit had the submitted field for the file code but none for the labor rate, only
    // the labor rate is taken from the submitted copy.
    std::ranges::copy_if(fields, std::back_inserter(lacked),
                         [&](const QString& name) { return lacksSSFields(tables.reference, {name}); });
    copyFieldsByID(tables.updated, tables.submitted, lacked, link, c_sSSPrefix);
}

// Unlike fillSSFieldsFromOld this reads the old unit, and the fields have the same names on both
// sides.
void KAVNewModelUpdateHandler::copyLinkedFields(const QString& table, const QStringList& fields,
                                                const QString& link) const
{
    const Tables tables = tablesNamed(table);
    copyFieldsByID(tables.updated, tables.reference, fields, link);
}

QStringList KAVNewModelUpdateHandler::submittedFieldsOf(const QString& table) const
{
    QStringList names;
    if (const ORBTable updated = tablesNamed(table).updated) {
        for (const ORBFieldSchema& field : updated.tableSchema()) {
            // Fields of other kinds are passed over. The prefix is cut off because
            // fillSSFieldsFromOld expects bare names and adds it again for the target.
            if (field.kind == FieldKind::Data && field.name.startsWith(c_sSSPrefix))
                names.append(field.name.mid(c_sSSPrefix.size()));
        }
    }
    return names;
}

void KAVNewModelUpdateHandler::fillBQItemSSFields() const
{
    fillSSFieldsFromOld(ptnFBFXBQItem,
                        {pfnLaborRate, pfnLaborAmount, pfnEquipmentRate, pfnEquipmentAmount, pfnNormLaborRate,
                         pfnNormMaterialRate, pfnNormMachineRate, pfnNormEquipmentAmount, pfnMachineRate,
                         pfnMaterialRate, pfnFileCode},
                        pfn_SS_BQItemID);
}

void KAVNewModelUpdateHandler::fillMeasureItemSSFields() const
{
    fillSSFieldsFromOld(ptnCSXMMeasureItem, {pfnFileCode}, pfn_SS_MeasureItemID);
}

void KAVNewModelUpdateHandler::fillOtherItemSSFields() const
{
    // A row's own id names its submitted row only in a unit that is too old to keep the link.
    if (const ORBTable reference = tablesNamed(ptnOtherItem).reference;
        reference && !reference.hasField(pfn_SS_OtherItemID))
        fillSSFieldsFromOld(ptnOtherItem, {pfnNotSumToAmount}, pfnOtherItemID);
    // Runs in either case. Rows with a null submitted link are passed over, so what the call above
    // gave them stays.
    fillSSFieldsFromOld(ptnOtherItem, submittedFieldsOf(ptnOtherItem), pfn_SS_OtherItemID);
}

void KAVNewModelUpdateHandler::fillResourceSSFields() const
{
    fillSSFieldsFromOld(ptnResource, submittedFieldsOf(ptnResource), pfn_SS_ResID);
}

void KAVNewModelUpdateHandler::addAuditingIndexRows() const
{
    constexpr int olderIndexCount = 10;
    const ORBTable indexes = tablesNamed(ptnAuditingIndexInfo).updated;
    // A table with 11 rows or more is left as it is, its numbering included.
    if (!indexes || indexes.recordCount() > olderIndexCount)
        return;
    for (const ORBRecord& anchor : indexes.createRecordList()) {
        const NewIndex* index = indexAfter(anchor.asString(pfnName));
        // A table lists each index once: one that it holds already, since an earlier upgrade or as one of its
        // own, is not added again.
        if (!index || indexes.locate(pfnName, index->name))
            continue;
        const ORBRecord row = indexes.newRecord();
        row.setExpression(pfnIndex, index->value);
        // This field holds an expression, so the name goes in as a quoted literal; pfnName below
        // takes the plain text.
        row.setExpression(pfnNameExpr, quotedStr(index->name));
        row.setExpression(pfnSelected, QStringLiteral("true"));
        // The project tells the indices of its units apart by this name.
        row.setAsString(pfnName, index->name);
        indexes.insert(anchor.recNo() + 1, row);
    }
    // Types follow row positions, so they are dealt out again after the inserts, which shift the
    // rows behind them. The third row gets firstAuditingIndexType + 2.
    int type = firstAuditingIndexType;
    for (const ORBRecord& row : indexes)
        row.setAsInteger(pfnIndexType, type++);
}

void KAVNewModelUpdateHandler::copyTableFromFirstModel(const QString& table) const
{
    if (m_reference && m_updated)
        replaceBusinessTable(m_reference, m_updated, table);
}

void KAVNewModelUpdateHandler::matchAdjustTradeHSEFees() const
{
    // A contrast gives these fees no submitted values, so none of them has a submitted link, and its submitted copy
    // was priced apart: a trade id there may name another trade.
    if (isContrastAudit(m_updated))
        return;
    const Tables fees = tablesNamed(ptnAdjustTradeHSEFees1);
    // The first row speaks for the table: if it has a submitted link, no matching is done. The
    // count is tested before the row is accessed, since an empty table has no row 0.
    if (fees.updated && fees.submitted && fees.updated.recordCount() > 0 &&
        fees.updated[0].isNull(pfn_SS_AdjustTradeHSEFeesID))
        KAVNewItemSyncronizer::doMatchData_Normal(fees.updated, fees.submitted, pfnTradeSummaryID, {}, false);
}

void KAVNewModelUpdateHandler::updateAuditingDBTables() const
{
    const ORBDatabase audit = m_updated ? m_updated.find(dbnAuditingDB) : ORBDatabase();
    // Applies only to units of contract type Inside whose old unit had an option table.
    if (!audit || KAVAuditingDBHTUtils::getjobJSHTType(m_updated) != ContractType::Inside || !hasOptionPropTable())
        return;
    for (const ORBTable& twins : audit.tables()) {
        const ORBTable rows = findBusinessTable(m_updated, twins.fullName());
        // Twins are found through an index on the key of the business table with the same full
        // name. A table without such a partner or index is skipped, also for fillNewTwinFields.
        const ORBIndexFile links = rows ? twins.indexFiles().find(rows.tableSchema().primaryKey()) : ORBIndexFile();
        if (!links)
            continue;
        for (const ORBRecord& row : rows) {
            if (const ORBRecord twin = links.find(row.id()))
                KAVAuditingDBHTUtils::dealAuditingDBHTData(row, twin, false);
        }
        fillNewTwinFields(twins);
    }
}

void KAVNewModelUpdateHandler::fillNewTwinFields(const ORBTable& twins) const
{
    const auto [reference, rows, submitted] = tablesNamed(twins.fullName());
    const ORBTable oldTwins = findAuditingTable(m_reference, twins.fullName());
    if (!submitted || !oldTwins)
        return;
    QStringList lacked;
    // Only stored fields that the old twin table did not have are filled; the others are not
    // overwritten.
    for (const ORBFieldSchema& field : twins.tableSchema()) {
        if (field.kind == FieldKind::Data && !oldTwins.hasField(field.name))
            lacked.append(field.name);
    }
    // `rows` is not empty here, because updateAuditingDBTables calls this only for twins whose
    // business table it has found.
    const QString& key = rows.tableSchema().primaryKey();
    // If the old unit kept no submitted link for the key, the twin's own id is looked up directly
    // in the submitted table.
    if (!reference || lacksSSFields(reference, {key}))
        return copyFieldsByID(twins, submitted, lacked, key);

    // A twin holds the id of its audited row. In the submitted unit that id may belong to any other row.
    const ORBCopyPlan plan = planFor(twins, submitted, lacked);
    if (plan.empty())
        return;
    const int audited = twins.tableSchema().indexOf(key);
    const int submittedID = rows.tableSchema().indexOf(c_sSSPrefix + key);
    // Two hops: a twin with audited id 5 leads to row 5, whose submitted link says 3, so the
    // values come from submitted row 3. If either hop finds nothing, the twin stays as it is.
    for (const ORBRecord& twin : twins) {
        if (const ORBRecord row = linkedRow(twin, audited, rows))
            copyCells(twin, linkedRow(row, submittedID, submitted), plan);
    }
}

void KAVNewModelUpdateHandler::linkProjectAttrSS() const
{
    const Tables attributes = tablesNamed(ptnProjectAttr);
    if (!attributes.submitted || !attributes.updated || !attributes.updated.hasField(pfn_SS_Content) ||
        !attributes.updated.hasField(pfn_SS_ProjectAttrID))
        return;
    // Attributes are paired by description. An insert replaces an earlier entry, so if ids 3 and 8
    // share a description, 8 is used.
    QHash<QString, int> ids;
    for (const ORBRecord& row : attributes.submitted)
        ids.insert(row.asString(pfnDescription), row.asInteger(pfnProjectAttrID));
    for (const ORBRecord& row : attributes.updated) {
        const auto found = ids.constFind(row.asString(pfnDescription));
        // Only a missing link is filled in; one that is set stays.
        if (found != ids.constEnd() && row.isNull(pfn_SS_ProjectAttrID))
            row.setAsInteger(pfn_SS_ProjectAttrID, *found);
    }
}

void KAVNewModelUpdateHandler::copyAuditingBasis() const
{
    for (const QString& table : {ptnFBFXBQItem, ptnFBFXBQItemTitle, ptnFBFXNormItem, ptnFBFXNormItemTitle}) {
        // The link is the table's own primary key, so each row takes the basis from the old unit's
        // row with the same id. This relies on the rebuild keeping row ids.
        if (const ORBTable updated = tablesNamed(table).updated)
            copyLinkedFields(table, {pfnAuditingBasis}, updated.tableSchema().primaryKey());
    }
}

void KAVNewModelUpdateHandler::fillSummaryGrossRateType() const
{
    const ORBTable summary = tablesNamed(ptnSummary).updated;
    const ORBField canAdjust = summary ? findOption(m_updated, pfnJS_ResCanAdjust) : ORBField();
    // The option has to exist and be off; a unit without it is left alone.
    if (!canAdjust || canAdjust.asBoolean())
        return;
    constexpr int preferredFeeType = 2000003;
    constexpr int fallbackFeeType = 2000001;
    // At most one row is changed. The fallback is tried only if no row has the preferred type, not
    // when the preferred row turns out to be filled already.
    ORBRecord row = summary.locate(pfn_SS_GrossRateTypeID, preferredFeeType);
    if (!row)
        row = summary.locate(pfn_SS_GrossRateTypeID, fallbackFeeType);
    if (row && row.isNull(pfnGrossRateTypeID))
        row.copyValue(pfnGrossRateTypeID, row, pfn_SS_GrossRateTypeID);
}
