#pragma once

// What lies where in a project's archive and work folder, and which program wrote it (see Docs/Formats.md).

#include "FileOperationHook.h"
#include "StoredNumbers.h"

#include <QString>
#include <QVersionNumber>

#include <functional>
#include <optional>

/// Sections and keys of Overview.ini.
namespace Overview {

inline const QString project = QStringLiteral("Project");
/// The submitted side's `project` section, in an audit.
inline const QString submitted = QStringLiteral("Submitted");

inline const QString name = QStringLiteral("Name");
inline const QString kind = QStringLiteral("Kind");
inline const QString region = QStringLiteral("Region");
inline const QString version = QStringLiteral("Version");
/// The version that the files of a work folder were brought to; it becomes `version` on saving.
inline const QString updatedTo = QStringLiteral("UpdatedTo");
inline const QString fileType = QStringLiteral("FileType");

inline const QString projectKind = QStringLiteral("Project");
inline const QString unitKind = QStringLiteral("Unit");
inline const QString pricedType = QStringLiteral("Priced");
inline const QString auditType = QStringLiteral("Audit");

/// Why an archive whose overview lacks `kind`, such as an empty one, is refused by every reader.
inline const QString noKindText = QStringLiteral("its overview names neither a project nor a unit");

} // namespace Overview

/// The ini of file entries and ident values, in the files folder.
inline const QString configIniFileName = QStringLiteral("Config.ini");
/// Command logs and the state of the grids, which a program with windows leaves in the files folder.
inline const QString logFileMask = QStringLiteral("*.log");
inline const QString gridSettingFileMask = QStringLiteral("GridSetting*");

/// Stands for the node of a single unit, which has none.
constexpr int singleUnitID = -1;

/// The one name that the file of such a node may have.
QString getUnitFileName(NodeType type, int nodeID);
/// The kind of node whose file has this name and id; nothing when there is none.
std::optional<NodeType> findUnitFileType(const QString& fileName, int nodeID);
/// Whether the file, told by its name, holds a model.
bool isModelFileName(const QString& path);
/// The bid file in the first product folder of `filesPath` that has one; empty when none has.
QString findBidFile(const QString& filesPath);
/// The folder of the submitted-side copy, ending in "/". It need not exist.
QString getEditorFolder(const QString& filesPath);

/// A new temporary folder that only this user can enter, ending in "/". The caller removes it with
/// `PrivateFolders::release`.
QString makePrivateFolder();

struct ArchiveInfo
{
    bool isProject = false; ///< else a single unit
    QString name;
    QString region;
    QVersionNumber version;
    bool isAudit = false; ///< whatever its extension says
};

/// What an archive holds, without unpacking it. Throws as opening it would for a bad archive or password.
ArchiveInfo readArchiveInfo(const QString& file, const QString& password = {});

QVersionNumber getProgramVersion();
/// Whether the file is older than the program.
bool checkProjectNeedUpdate(const QVersionNumber& programVersion, const QVersionNumber& fileVersion);

namespace VELFileUtils {

/// The version that saved the project of this work folder; null, which is older than any, when it does not say.
QVersionNumber getProjVersionInfo(const QString& workPath);

} // namespace VELFileUtils

namespace VELInstallPathUtils {

/// All regions are released with the program, and have its version.
QVersionNumber getRegionVerInfo(const QString& region);

} // namespace VELInstallPathUtils
