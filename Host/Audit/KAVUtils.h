#pragma once

#include "KAVTypes.h"
#include "Vocabulary.h"

class IKAVClassificationConfig;
class IVELBidDataProvider;
class IVELContextService;

/// The audit product's shared utilities, defined in several files named by topic. They keep no state and work on
/// the thread that owns the models they are given.
namespace KAVUtils {

// The product configuration (KAVUtilsConfig.cpp)

/// The classification of a unit, or of a project, in the context's region: the one of the model's norm series, else
/// the region's default, else the standard default. Null when the context has none. The context owns it; any thread
/// may ask. The model tells all that is needed, so `provider` is unused.
IKAVClassificationConfig* getJobClassificationConfig(const ORBModel& model, IVELContextService* context,
                                                     KAVProductType type);
IKAVClassificationConfig* getBidClassificationConfig(const ORBModel& model, IVELContextService* context,
                                                     KAVProductType type, IVELBidDataProvider* provider);
/// Throws VELException when one of the two has found nothing.
IKAVClassificationConfig& requireConfig(IKAVClassificationConfig* config);
/// The audit template of a project-level or building node's unit; empty for any other node. Throws VELException
/// without a classification.
QString getEditorTplFileName(const ORBRecord& bidNode, const ORBModel& source, KAVProductType type,
                             IVELContextService* context);

// The files of a project (KAVUtilsFiles.cpp)

/// Merges the submitted side's overview into the overview that is being saved, under a section of its own, and stamps
/// the submitted side with the version that it has been upgraded to. An absent `submittedOverview` is no failure.
void dealEditSSOverviewINIFile(const QString& submittedOverview, const QString& overview);
/// These delete the command logs, and the state of the grids, that lie directly in the files folder.
void deleteLogFile(const QString& filesPath);
void deleteGridSettingStatusFile(const QString& filesPath);
/// Whether a command log lies directly in the files folder; `logFile` receives the first.
bool logFileExist(const QString& filesPath, QString& logFile);
/// A new, empty folder that only this user can enter, ending in "/". The caller removes it when done with it, and not
/// before: made anew, it would be open to others.
QString getUniqueKAVTempPath();

// The FuncData model (KAVUtilsFuncData.cpp)

/// Removes the reports and report folders of the priced file, and the nodes' lists of them. The user's library of
/// custom reports stays.
void clearFuncDataReportInfo(const ORBModel& funcData);
/// Removes the window settings and saves the model to `file`. Does nothing for an empty model.
void clearDesktopInfo(const ORBModel& funcData, const QString& file);

// Rows (KAVUtilsRows.cpp)

/// Gives the row a new GUID, when its table has the field.
void setRecordGUID(const ORBRecord& row);
/// Marks a row as existing only for the submitted side, when its table has the field.
void setIsRealDel(const ORBRecord& row, bool isRealDel);

// Tax methods (KAVUtilsTax.cpp)

/// The tax method of the submitted side and of the audited side; 0 when the model names none.
TaxMethod getSSTaxMethod(const ORBModel& model);
TaxMethod getSDTaxMethod(const ORBModel& model);
/// Whether the submitted side is taxed by the general value-added method.
bool isSSAVTTaxMethod(const ORBModel& model);

// Submitted values (KAVUtilsSubmitted.cpp)

/// Empties the submitted values of a twin; flags become false. Its links, required fields and contract figures stay.
void clearAuditingFields(const ORBRecord& twin);
/// For two matched input-VAT tables: gives each paired audited row its submitted amount, and tags all rows so that
/// sorting by "@Tag" gives the submitted order, with a row that has no partner staying behind its predecessor.
void dealSSAmount(const ORBTable& submitted, const ORBTable& audited);

} // namespace KAVUtils
