#pragma once

// The reports of a FuncData model, on the thread that owns it. A node lists its reports as ids joined by ",".

#include "TEF.h"
#include "Vocabulary.h"

/// The ids of such a list, each once and in decimal. An entry that is no integer names nothing and is left out, so
/// the result is safe in a filter.
QStringList distinctIDs(const QString& list);

namespace VELDynamicReportUtils {

/// Adds a report that is named like `row` and holds the template's content to the folder of `reportType`, and lists
/// it with the node, which may be empty. A template that cannot be read throws, and nothing is added; a model without
/// the report tables is left alone. This host's reports ask no questions, so the three plug-in registries are unused.
void addReport(const ORBRecord& row, TEF::IPlugins*, TEF::IPlugins*, TEF::IPlugins*, const ORBModel& reportModel,
               const ORBRecord& bidNode, bool isCustom, int reportType, const QString& templateFile);

/// The first folder of that type, appended when there is none. Empty when the model cannot hold folders.
ORBRecord assureReportFolder(const ORBModel& reportModel, int reportType);

/// The report model's row for a node of the project; empty when it has none or `bidNode` is empty.
ORBRecord findReportNode(const ORBModel& reportModel, const ORBRecord& bidNode);

} // namespace VELDynamicReportUtils

namespace VELDelSingleJobFuncDataUtils {

/// Those of `ids` that no other node of the same table lists in `field`, so that `bidNode` may delete them.
QString getInvalidIDsStr(const ORBRecord& bidNode, const QString& field, const QString& ids);

} // namespace VELDelSingleJobFuncDataUtils
