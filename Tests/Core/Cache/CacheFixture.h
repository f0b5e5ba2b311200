/*
 * Puts a KAVDeleteHandleCenter to work on a small audit behind a minimal IKAVService. The
 * constructor fills the audit from a priced unit, takes a text snapshot of its submitted norms and
 * lines, and only then attaches the centre. A test deletes or replaces rows in model() and has the
 * cache restored; keepsItsWork then takes a second snapshot and compares it with the first.
 */
#pragma once

#include "AuditContext.h"
#include "Build/KAVAuditModelBuilderEX.h"
#include "Cache/KAVDeleteHandleCenter.h"
#include "DataFolder.h"
#include "IKAVService.h"
#include "KAVAuditingDBUtils.h"
#include "KAVResourceUtils.h"
#include "Sample.h"
#include "SubmittedSide.h"
#include "UnitComposer.h"
#include "VELDataCopyExecutor.h"

/// An audit of `priced` on the shipped template, with no more of a service than the cache needs.
class CachedAudit : public IKAVService, public UnitComposer
{
public:
    // The base UnitComposer is initialised first, so model() is valid when the centre receives it.
    // Attaching comes last, so that the centre does not take the filling of the audit for work of
    // the user.
    explicit CachedAudit(ORBModel source, Template which = Template::BillUnit)
        : UnitComposer(loadAuditTemplate(which)), priced(std::move(source)), centre(this, model())
    {
        AuditContext context(VELInstallPathUtils::getDataPath());
        VELDataCopyExecutor::execute(priced, model(), {}, nullptr);
        KAVAuditModelBuilderEX(model(), &context).buildSSFromSourceModel(priced);
        m_submitted = submittedWork();
        centre.attach();
    }
    explicit CachedAudit(Template which = Template::BillUnit) : CachedAudit(makeSampleUnit(which, {.bills = 4}), which)
    {}
    // Runs while all members still exist, so the centre lets go of the model before either is
    // destroyed.
    ~CachedAudit() override { centre.detach(); }
    Q_DISABLE_COPY_MOVE(CachedAudit)

    ORBModel getCacheModel() override { return centre.getCacheModel(); }
    void doRestoreCacheData() override { centre.restoreCacheData(this); }
    void doCacheRecord(ORBRecord row) override { centre.dealDeletedRecord(row); }
    bool getDeleteHandleIdle() override { return false; }
    void clearCache() override { centre.clearCacheData(); }

    ORBTable table(const QString& name) const { return businessTable(model(), name); }
    // Looks for the lines in the namespace of the norm's own table, so it serves bill norms and
    // measure norms alike.
    ORBRecordList linesOf(const ORBRecord& norm) const
    {
        return norm.detailRecords(norm.table().nameSpace() + u':' + ptnLMMDetail, u'~' + pfnNormItemID, false);
    }
    /// What a user gets by entering the norm's code again below `parent`: no submitted data, and no lines yet.
    ORBRecord reenter(const ORBRecord& norm, const ORBRecord& parent) const
    {
        ORBRecord entered = addNorm(parent, norm.asString(pfnCode), norm.asString(pfnDescription), "7");
        entered.copyValue(pfnUnit, norm, pfnUnit);
        return entered;
    }

    /// Whether each submitted norm and line is there once with its values and twin, whatever its id, and no row of
    /// theirs is an orphan.
    testing::AssertionResult keepsItsWork() const
    {
        const QStringList now = submittedWork();
        if (now == m_submitted)
            return testing::AssertionSuccess();
        // Both lists are sorted, so this finds the first row that differs. Either iterator may be
        // at its end when one list merely continues the other, hence the empty texts below.
        const auto [was, is] = std::ranges::mismatch(m_submitted, now);
        return testing::AssertionFailure() << m_submitted.size() << " rows became " << now.size() << "\nwas "
                                           << (was == m_submitted.end() ? "" : was->toStdString()) << "\nis  "
                                           << (is == now.end() ? "" : is->toStdString());
    }

    const ORBModel priced;
    KAVDeleteHandleCenter centre;

private:
    // Writes one row as text: its submitted fields, a mark for each owning link that leads
    // nowhere, and the data fields of its twin. A lost twin shortens the text and so shows up as a
    // difference.
    static QString submittedText(const ORBRecord& row)
    {
        QString text = row.table().fullName();
        for (const ORBFieldSchema& field : row.tableSchema()) {
            if (field.name.startsWith(c_sSSPrefix))
                text += u'|' + row.asString(field.name);
            else if (field.owning && !row.isNull(field.name) && !row.masterRecord(field.name))
                text += "|dangling " + field.name;
        }
        const ORBRecord twin = TwinSlot(row).find();
        for (int field = 0; twin && field < twin.fieldCount(); ++field) {
            // Fields of other kinds are left out of the comparison.
            if (twin[field].fieldKind() == FieldKind::Data)
                text += u'|' + twin.asString(field);
        }
        return text;
    }

    QStringList submittedWork() const
    {
        QStringList rows;
        for (const QString& name : {ptnFBFXNormItem, ptnFBFXLMMDetail, ptnCSXMNormItem, ptnCSXMLMMDetail}) {
            const ORBTable work = findBusinessTable(model(), name);
            // Not every template has all four tables.
            if (!work)
                continue;
            // Rows that a test adds and that receive no submitted code stay out of the snapshot.
            for (const ORBRecord& row : work.createRecordList("not IsNull(_SS_Code)"))
                rows.append(submittedText(row));
            // The count reveals surplus twins, which no listed row would lead to.
            rows.append(name + " twins " + QString::number(findAuditingTable(model(), name).recordCount()));
        }
        // Restored rows may come back at another position, which must not count as a difference.
        rows.sort();
        return rows;
    }

    QStringList m_submitted;
};
