#include "ProjectFiles.h"

#include "Exceptions.h"
#include "MIRFiles.h"
#include "MIRIniFile.h"
#include "MIRZipFile.h"
#include "PrivateFolders.h"
#include "ScratchFile.h"
#include "Vocabulary.h"

#include <QDir>

QString getUnitFileName(NodeType type, int nodeID)
{
    if (type == NodeType::ProjectLevel)
        return CBidEditorVELFileName;
    return (type == NodeType::Building ? CBuildingEditorVELFileName : CVELFileName).arg(nodeID);
}

std::optional<NodeType> findUnitFileType(const QString& fileName, int nodeID)
{
    for (const NodeType type : {NodeType::Unit, NodeType::Building, NodeType::ProjectLevel}) {
        if (nodeID >= 0 && fileName == getUnitFileName(type, nodeID))
            return type;
    }
    return std::nullopt;
}

bool isModelFileName(const QString& path)
{
    return path.endsWith(QLatin1String(".ORB"), Qt::CaseInsensitive);
}

QString findBidFile(const QString& filesPath)
{
    for (const char* productFolder : {"ZAK4/", "RIK4/", "MOZ9/"}) {
        if (QString file = filesPath + productFolder + CBidFile; fileExists(file))
            return file;
    }
    return {};
}

QString getEditorFolder(const QString& filesPath)
{
    return includeTrailingPathDelimiter(filesPath + c_sEditorSHFile);
}

QString makePrivateFolder()
{
    FileOperationHook::pass(FileOperation::CreateFolder, QDir::tempPath());
    return PrivateFolders::make();
}

ArchiveInfo readArchiveInfo(const QString& file, const QString& password)
{
    const ScratchFile scratch(FileOperation::Read, file, c_sOverViewFileName);
    writeFileAtomically(scratch.path(), MIRZipFile(file, password).readEntry(c_sOverViewFileName));
    const MIRIniFile overview(scratch.path());
    const auto value = [&](const QString& key) { return overview.readString(Overview::project, key); };
    const QString kind = value(Overview::kind);
    if (kind != Overview::projectKind && kind != Overview::unitKind)
        throwFileError(FileOperation::Read, file, Overview::noKindText);
    return {kind == Overview::projectKind, value(Overview::name), value(Overview::region),
            QVersionNumber::fromString(value(Overview::version)), value(Overview::fileType) == Overview::auditType};
}

QVersionNumber getProgramVersion()
{
    return QVersionNumber::fromString(QStringLiteral(COSTAUDIT_VERSION));
}

bool checkProjectNeedUpdate(const QVersionNumber& programVersion, const QVersionNumber& fileVersion)
{
    return fileVersion.normalized() < programVersion.normalized();
}

QVersionNumber VELFileUtils::getProjVersionInfo(const QString& workPath)
{
    const MIRIniFile overview(includeTrailingPathDelimiter(workPath) + c_sOverViewFileName);
    return QVersionNumber::fromString(overview.readString(Overview::project, Overview::version));
}

QVersionNumber VELInstallPathUtils::getRegionVerInfo(const QString& /*region*/)
{
    return getProgramVersion();
}
