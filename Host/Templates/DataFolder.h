#pragma once

#include "Templates.h"

/// The data folder, which the build writes and programs only read:
///
///     Priced/<template>.ORB
///     Audit/Core/Templates/<template>.ORB
///     Audit/Core/Report/{YS,JS}/Core/动态报表/*.rpt
///     Audit/Share/NewWizardConfig.ORB            the standard copy of the product configuration
///     Audit/Regions/<region>/NewWizardConfig.ORB its region copy; "Default" serves a region without a folder
///
/// Every folder below is returned with a trailing "/".

void writeDataFolder(const QString& folder);

namespace VELInstallPathUtils {

/// The data folder of this process, set when the engine is initialised. Any thread may ask.
void setDataPath(const QString& folder);
QString getDataPath();

/// The core folder is the same for every region.
QString getKAVCorePath(const QString& dataPath, const QString& region);
/// Only a region that has a folder of exactly its name gets it, so a name from a file cannot lead elsewhere.
QString getKAVRegionPath(const QString& dataPath, const QString& region);

} // namespace VELInstallPathUtils

namespace SUDShellInstallPathUtils {

QString getSHShareORBPath();

} // namespace SUDShellInstallPathUtils

/// A new model from the template's file in the data folder of this process.
ORBModel loadPricedTemplate(Template which);
ORBModel loadAuditTemplate(Template which);

/// The hash of a model's content.
QString templateHash(const ORBModel& model);
