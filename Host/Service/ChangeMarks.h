#pragma once

#include <QString>

/// The marks that the audit writes in a row's change remark (`AuditingDeltaRemark`): what it did to the row.
namespace ChangeMarks {

inline const QString deleted = QStringLiteral("[减项]");
inline const QString added = QStringLiteral("[增项]");
inline const QString edited = QStringLiteral("[改项]");
inline const QString requantified = QStringLiteral("[调量]");
inline const QString repriced = QStringLiteral("[调价]");

/// Whether the remark holds marks alone, or nothing: such a remark is the audit's, rewritten whenever the row is
/// marked again, and any other is the auditor's own.
inline bool holdsOnlyMarks(QString remark)
{
    for (const QString& mark : {deleted, added, edited, requantified, repriced})
        remark.remove(mark);
    return remark.isEmpty();
}

} // namespace ChangeMarks
