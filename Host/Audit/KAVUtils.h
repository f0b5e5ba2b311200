#pragma once

#include "KAVTypes.h"
#include "Vocabulary.h"

class IKAVClassificationConfig;
class IVELBidDataProvider;
class IVELDataProvider;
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
/// Whether a node of a project's tree that owns a file must have an entry for it in the project's `Config.ini`.
enum class NodeEntry { Required, Optional };

/// Refuses, naming `file`, a project that lacks a file that one of its entries names, or that a node needs when
/// entries are required; and one whose `Config.ini` is missing or lists no file, where a node that owns a file lacks
/// one.
void requireNodeFiles(const IVELBidDataProvider& provider, const QString& file, NodeEntry entries);

/// Refuses, naming `file`, a project without a unit, of which there is nothing to audit.
void requireUnitFiles(const IVELBidDataProvider& provider, const QString& file);
/// Refuses, naming `file` and the entry, a priced project or unit that holds a file of a submitted-side copy: only
/// generating writes one, whole, and what was planted would be taken for the submitted side's own.
void refusePlantedCopy(const IVELDataProvider& priced, const QString& file);
/// A new, empty folder that only this user can enter, ending in "/". The caller removes it when done with it, and not
/// before: made anew, it would be open to others.
QString getUniqueKAVTempPath();

// The FuncData model (KAVUtilsFuncData.cpp)

/// Removes the reports and report folders of the priced file, and the nodes' lists of them. The user's library of
/// custom reports stays.
void clearFuncDataReportInfo(const ORBModel& funcData);
/// Removes the window settings and saves the model to `file`. Does nothing for an empty model.
void clearDesktopInfo(const ORBModel& funcData, const QString& file);

// A new audit (KAVUtilsNewAudit.cpp). What a model has no table or field for is passed over.

/// Records the audit's kind and process and, unless `file` is empty, the name of the submitted file without its folder.
void setProjTransData(KAVTransData transData, KAVProductType type, const ORBModel& model, const QString& file);
/// Names a project or unit in its options, its information and its root node. The empty name changes nothing.
void setProjectName(const QString& name, const ORBModel& model);
/// Names the auditing program in one row of the audit's process information.
void addSHInfo(const ORBDatabase& database, const QString& program);
/// Replaces the audit's submitted overhead templates by those of `submitted`. `file` is not read.
void addSSCostViewInfo(const ORBModel& submitted, const ORBModel& audit, const QString& file);
/// Replaces the audit's submitted mixes by those of `submitted`, each ingredient with its resource's code and prices.
/// An audited ingredient with the same id, mix and code gets those in its own `_SS_` fields.
void addSSMixResLMMDetail(const ORBModel& submitted, const ORBModel& audit);
/// Nothing to do in this host, where the options of an audit come with its template.
inline void setOptionTblValue(const ORBModel& /*model*/) {}
/// Nothing to do in this host, whose cost view holds plain texts and their `_SS_` copies, and derives nothing from
/// them.
inline void assignBidderCostViewInfo(const ORBTable& /*costView*/) {}
/// Nothing to do in this host, whose settlements are not divided into periods.
inline void dealPeriodInfo(const ORBModel& /*submitted*/, const ORBModel& /*audit*/) {}

// Upgrading an audit (KAVUtilsUpdate.cpp)

/// The names of the table's stored `_SS_` fields.
QStringList getSSFieldList(const ORBTable& table);
/// An audit's own model, of its project or of one of its units, keeps submitted values beside the audited ones; a
/// priced model put in its place does not: its business database has no `_SS_` field.
bool hasSubmittedSide(const ORBModel& model);
/// Throws ORBException for a model without them.
void requireSubmittedSide(const ORBModel& model);
/// Loads a model of an audit, refused as a load is when it has no submitted side.
ORBModel loadAuditModel(const QString& file);
/// These refresh the listed fields of a property table, and take those that they served out of the list: the first from
/// an older audit's fields of the same names, the second from the originals in the submitted model.
void dealUpdateFromSS(const ORBTable& olderAudit, const ORBTable& target, QStringList& fields);
void dealUpdateFromSD(const ORBTable& submitted, const ORBTable& target, QStringList& fields);
/// Copies a cell of an older audit. Those kept some codes as floats, whose fraction is dropped and never rounded.
void copyOlderValue(const ORBField& target, const ORBField& older);

// Rows (KAVUtilsRows.cpp)

/// Gives the row a new GUID, when its table has the field.
void setRecordGUID(const ORBRecord& row);
/// Marks a row as existing only for the submitted side, when its table has the field.
void setIsRealDel(const ORBRecord& row, bool isRealDel);
/// The full names of a project node's nested tables.
QStringList bidNodeNestTablesNames();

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
/// Gives each `_SS_` field of the audit's property table the submitted model's value. Both need the table.
void dealComparePropTbl(const ORBModel& submitted, const ORBModel& audit, const QString& table);
/// Fills the audit's submitted options: from the options of a priced `source` or, with `fromAudit`, from the submitted
/// options of an earlier audit.
void dealOptionData(const ORBModel& source, const ORBModel& audit, bool fromAudit);
/// Nothing to do in this host, where input-VAT factors are fields of the resources and have no table of their own.
inline void dealInputVATFactorData(const ORBModel& /*source*/, const ORBModel& /*audit*/, bool /*fromAudit*/) {}

} // namespace KAVUtils
