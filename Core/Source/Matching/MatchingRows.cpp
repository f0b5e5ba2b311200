/*
 * Small questions and operations on single rows, shared by the matching and creating code. The
 * questions accept a missing field or table and answer with an empty record, -1 or false, so
 * callers need to test only the result. The writing helpers change the row they are given and
 * leave adding it to a table to the caller.
 */
#include "MatchingRows.h"

#include "KAVNewItemSyncronizer.h"
#include "KAVUtils.h"
#include "MIRStrings.h"
#include "VELORBUtils.h"

namespace matching {

bool isRoot(const ORBRecord& row)
{
    // In a tree a root is a row whose parent link is null.
    const ORBField parent = row.findField(pfnPID);
    return !parent || parent.isNull();
}

bool hasChildren(const ORBRecord& row)
{
    return row.hasField(pfnPID) && row.table().locate(pfnPID, row.id());
}

QString descriptionOf(const ORBRecord& row)
{
    return row.asString(pfnDescription);
}

ORBRecord resourceOf(const ORBRecord& row)
{
    return row.masterRecord(pfnResID);
}

ORBRecord formulaOf(const ORBDatabase& database, int id)
{
    const ORBTable formulas = database.findTable(ptnCSXMFormulaEstiItem);
    return formulas ? formulas.locate(pfnMeasureItemID, id) : ORBRecord();
}

int expressionBehind(const QString& name, const ORBTableSchema& source)
{
    // "BaseAmountExpr" leads to the position of "BaseAmount" in `source`, or to -1 if `source`
    // lacks it.
    return name.endsWith(c_sExprSuffix) ? source.indexOf(stringReplace(name, c_sExprSuffix, {})) : -1;
}

int keptExpression(const QString& name, const ORBTableSchema& source)
{
    const int base = expressionBehind(name, source);
    return base >= 0 && source[base].isExpression() ? base : -1;
}

void copyFields(const ORBRecord& target, const ORBRecord& source, FieldNames fields)
{
    for (const QString& field : fields)
        VELShareORBUtils::copyFieldValue(target, source, field, field, true);
}

bool linkIfListed(const ORBRecord& row, const QString& field, const QString& dictionary, const QVariant& id)
{
    const ORBTable entries = row.database().findTable(dictionary);
    // A null id or a missing dictionary table counts as not listed, and the field then keeps its
    // value.
    const bool listed = !id.isNull() && entries && entries.findByID(id.toInt());
    if (listed)
        row.setValue(field, id);
    return listed;
}

void markSubmittedOnly(const ORBRecord& row)
{
    KAVUtils::setIsRealDel(row, true);
    KAVUtils::setRecordGUID(row);
}

void keepSubmittedValues(const ORBRecord& audited, const ORBRecord& submitted)
{
    KAVNewItemSyncronizer::copyFieldsFromSH(audited, submitted);
    KAVNewItemSyncronizer::dealAuditingDBData(audited, submitted, false);
}

void keepBaseAmountExpression(const ORBRecord& audited, const ORBRecord& submitted)
{
    // A base amount that is invalid or is no expression field leaves the audited text untouched.
    if (submitted.isInvalid(pfnBaseAmount) || !audited.hasField(pfn_SS_BaseAmountExpr))
        return;
    const ORBField base = submitted.findField(pfnBaseAmount);
    if (base.fieldSchema().isExpression())
        audited.setAsString(pfn_SS_BaseAmountExpr, base.expression());
}

} // namespace matching
