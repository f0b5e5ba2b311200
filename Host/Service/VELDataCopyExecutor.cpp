/*
 * Copies one model's rows into another by walking the target's databases and tables and looking up
 * each counterpart in the source by name. The walk in copyTables leaves reporting and copying to
 * two callbacks, which execute fills with the form's progress and copyTable.
 */
#include "VELDataCopyExecutor.h"

#include "Vocabulary.h"

void VELDataCopyExecutor::execute(const ORBModel& source, const ORBModel& target, const QStringList& notCopied,
                                  IVELProgressForm* form)
{
    copyTables(source, target, notCopied, std::bind_front(reportCopyProgress, form), copyTable);
}

void VELDataCopyExecutor::copyTables(const ORBModel& source, const ORBModel& target, const QStringList& notCopied,
                                     const Report& report, const TableCopy& copy)
{
    int tableCount = 0;
    for (const ORBDatabase& database : target.databases())
        tableCount += database.tableCount();

    const ModeScope building(target, ModelMode::Building);
    int reached = 0;
    for (const ORBDatabase& database : target.databases()) {
        ORBDatabase originals = source.find(database.name());
        // The alias is tried only when the database's own name finds nothing.
        if (!originals && !database.aliasName().isEmpty())
            originals = source.find(database.aliasName());
        if (!originals)
            continue;
        for (const ORBTable& table : database.tables()) {
            // The fraction is cut off: the third of 8 tables reports 37, from 37.5.
            report(c_sProgressstepNameFmt.arg(table.displayName()), static_cast<int>(++reached * (100.0 / tableCount)));
            const ORBTable original = originals.findTable(table.fullName());
            if (original && !notCopied.contains(table.fullName()))
                copy(original, table);
        }
    }
}

void VELDataCopyExecutor::copyTable(const ORBTable& source, const ORBTable& target)
{
    // An empty source empties an ordinary table, but leaves a property table's values, as there is
    // no first row to assign from.
    if (target.tableKind() != TableKind::Properties) {
        target.clear();
        target.appendFrom(source);
    } else if (source.recordCount() > 0) {
        target[0].assign(source[0]);
    }
}

void VELDataCopyExecutor::reportCopyProgress(IVELProgressForm* form, const QString& text, int percent)
{
    if (form)
        form->UpdateProgressForm(text, percent * copiedPercent / fullPercent);
}
