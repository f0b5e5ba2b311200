#pragma once

#include "KAVExport.h"
#include "KAVTypes.h"
#include "ORB.h"
#include "ORBView.h"

class IVELContextService;
class IVELService;

/// The reports of an audit. A report model is the FuncData model of a project or of a single unit; a single unit has
/// no bid node, for which an empty row is passed. A step whose table or field is absent does nothing. There is no
/// state: call on the thread that owns the models.
class KAV_EXPORT KAVReportUtils
{
public:
    KAVReportUtils() = delete;

    /// The "key=value;..." text by which reports tell how a node's unit is priced. For the library's builders only.
    Q_DECL_HIDDEN static QString buildReportAttributes(KAVProductType type, const ORBPropTable& option,
                                                       const ORBRecord& bidNode);

    /// Adds a report for each expense dictionary row and each unprotected resource class of the unit that asks for
    /// one. A settlement unit inside the contract gets none. The report model may be empty.
    static void importDynamicReport(IVELContextService* context, const ORBModel& reportModel, const ORBModel& unitModel,
                                    const ORBRecord& bidNode, KAVProductType type);
    /// Throws when the row's template cannot be read.
    static void addDynamicReport(IVELContextService* context, const ORBRecord& row, const ORBModel& reportModel,
                                 const ORBRecord& bidNode);
    /// In the region's folder when there is one, else in the core folder. Empty for a row of any other table.
    static QString getDynamicReportTemplateFile(IVELContextService* context, const ORBRecord& row);

    /// Removes the reports that the user did not make: those of a node of `model` that no other node lists, or all
    /// those of a single unit.
    static void clearReportInfoUnCustomReport(const ORBModel& model, const ORBRecord& bidNode);
    static void clearBidNodeReportInfoUnCustomReport(const ORBModel& model, const ORBRecord& bidNode);
    static void clearAloneJobReportInfoUnCustomReport(const ORBModel& model);

    /// The bill database of a unit; -1 for a project, or without the option.
    static int getBQDBID(const ORBModel& model);
    /// Gives the report types the names they have in a priced file.
    static void setVELReportTypeID(const ORBModel& model);

    /// An audit has no standard reports to import, so these three change nothing.
    static void importBidReport(IVELService* service, const ORBRecord& bidNode);
    static void importJobReport(IVELService* service, const ORBRecord& node);
    static void importBackReport(const ORBModel& model, IVELService* service, const ORBRecord& node, const QString&,
                                 const QString&, const QString&);

private:
    static ORBRecord addOwnerReportFolder(const ORBModel& model);
    /// `ids` less one entry for each of `kept`.
    static QString getDelReportIDs(const QString& ids, const QStringList& kept);
    static QStringList getIDList(const ORBView& view, const QString& field);
};
