#pragma once

#include "IVELProgressForm.h"
#include "ORB.h"

#include <QStringList>

#include <functional>

/// Copies the rows of one model into a model on another template. Tables and fields are paired by name, and rows keep
/// their ids; what only one of the two has is passed over.
namespace VELDataCopyExecutor {

/// How far a build has come when its copy is done.
constexpr int copiedPercent = 70;

/// The tables of `notCopied`, by full name, keep the target's rows. The form may be null.
void execute(const ORBModel& source, const ORBModel& target, const QStringList& notCopied, IVELProgressForm* form);

using Report = std::function<void(const QString& text, int percent)>;
using TableCopy = std::function<void(const ORBTable& source, const ORBTable& target)>;

/// The walk of `execute`, which keeps the target in building mode. `report` hears of each table before its copy.
void copyTables(const ORBModel& source, const ORBModel& target, const QStringList& notCopied, const Report& report,
                const TableCopy& copy);
/// A property table keeps its row and takes the values; any other table has its rows replaced.
void copyTable(const ORBTable& source, const ORBTable& target);
/// Shows the `percent` of a copy as its share of the build.
void reportCopyProgress(IVELProgressForm* form, const QString& text, int percent);

} // namespace VELDataCopyExecutor
