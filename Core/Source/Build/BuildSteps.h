#pragma once

// Steps that generating, contrasting and upgrading an audit have in common.

#include "IVELDataProvider.h"
#include "KAVTypes.h"

class IVELContextService;

/// Throws VELException for a project or unit of the preview bill standard, which cannot be audited.
void refusePreviewStandard(const ORBModel& model);

/// Loads the template that the configuration names; throws VELException when `file` is no file.
ORBModel loadTemplateFile(const QString& file, bool loadFlag);
/// Throws VELException for an audit's model found where a priced one must be: its audited values would be taken for
/// submitted ones, and every row would get a second twin.
void refuseAuditedModel(const ORBModel& model);
/// The same, naming the user's file that `file`, the model's own, was unpacked from, and its entry.
void refuseAuditedModel(const ORBModel& model, const QString& file);
/// Why a node's file that holds a project's tree of nodes is refused: its nodes would be taken for the node's rows.
inline const QString projectInPlaceOfUnitText = QStringLiteral("A project was found in the place of a unit");
/// Throws VELException for a model of a node's own file that holds a tree of nodes, as only a project's model does.
void refuseProjectModel(const ORBModel& model);
/// Loads the file of a node of a priced project, which an audit is made of, and refuses it as above, naming the file.
ORBModel loadPricedUnit(const QString& file);

/// The hash that the configuration holds under `key` for the unit's classification; throws VELException without one.
QString unitTemplateHash(const ORBModel& unit, IVELContextService* context, KAVProductType type, const QString& key);

/// Record which audit template a project, a node's unit or a single unit is on. They throw VELException when the
/// context has no classification for the model.
void storeBidTemplateHash(IVELBidDataProvider& provider, const ORBModel& bid, IVELContextService* context,
                          KAVProductType type);
void storeNodeTemplateHash(IVELBidDataProvider& provider, int nodeID, const ORBModel& unit, IVELContextService* context,
                           KAVProductType type);
void storeUnitTemplateHash(IVELJobDataProvider& provider, const ORBModel& unit, IVELContextService* context,
                           KAVProductType type);

/// Empties a node's lists of reports in the function data. Does nothing for an empty row.
void clearReportIDs(const ORBRecord& funcDataNode);
/// Leaves the function data with one report folder, of the first report type.
void resetReportFolders(const ORBModel& funcData);

/// Opens a lock among the options of a project, when it has that lock.
void clearBidLock(const ORBModel& bid, const QString& lock);
/// A unit has no submitted floor area of its own.
void clearUnitFloorAreas(const ORBModel& bid);

/// A model remembers the values of its formulas. Asking for the unit's costs here spares the merge, which all units
/// have to queue for, the pricing of the whole unit.
void priceAhead(const ORBModel& unit);

/// The fields that hold a nested table in both schemas.
QStringList sharedNestedFields(const ORBTableSchema& target, const ORBTableSchema& source);
