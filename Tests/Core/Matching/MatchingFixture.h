#pragma once

#include "DataFolder.h"
#include "KAVAuditingDBUtils.h"
#include "KAVNewItemSyncronizer.h"
#include "ORBJson.h"
#include "TestSupport.h"
#include "UnitComposer.h"

using Sync = KAVNewItemSyncronizer;

/// An audited and a submitted unit on the shipped templates. Their ids differ, so that a row taken for its partner
/// shows.
class UnitPair : public testing::Test
{
protected:
    explicit UnitPair(Template which = Template::BillUnit)
        : m_audited(loadAuditTemplate(which)), m_submitted(loadPricedTemplate(which))
    {
        for (const ORBTable& table : m_submitted.model()[0].tables()) {
            for (int skipped = 0; skipped < 100; ++skipped)
                table.newRecord();
        }
    }

    ORBTable audited(const QString& table) const { return businessTable(m_audited.model(), table); }
    ORBTable submitted(const QString& table) const { return businessTable(m_submitted.model(), table); }

    static ORBRecord twinOf(const ORBRecord& row) { return KAVAuditingDBUtils::getAudiRecByBusRec(row, false); }

    /// The texts of some fields, joined by "|", for one row or for each of several.
    static QString cells(const ORBRecord& row, const QStringList& fields)
    {
        QStringList texts;
        for (const QString& field : fields)
            texts.append(row.asString(field));
        return texts.join(u'|');
    }
    template <class Rows>
    static QStringList column(const Rows& rows, const QStringList& fields)
    {
        QStringList texts;
        for (const ORBRecord& row : rows)
            texts.append(cells(row, fields));
        return texts;
    }

    UnitComposer m_audited;
    UnitComposer m_submitted;
};
