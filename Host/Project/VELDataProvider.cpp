#include "VELDataProvider.h"

#include "FileKinds.h"
#include "FileOperationHook.h"
#include "MIRFiles.h"
#include "MIRStrings.h"
#include "MIRZipFile.h"
#include "ORBFile.h"
#include "PrivateFolders.h"
#include "VELDebugLogUtils.h"
#include "Vocabulary.h"

#include <QDir>

void CfgUtils::checkCanOpen(const ORBModel& model)
{
    if (!model || !optionOf(model))
        throw VELException(QStringLiteral("its model has no options, so it is neither a project nor a unit"));
}

VELDataProvider::VELDataProvider(QString kind, const QString& folder)
    : m_kind(std::move(kind)),
      m_workPath(folder.isEmpty() ? makePrivateFolder() : includeTrailingPathDelimiter(folder)),
      m_ownsWorkPath(folder.isEmpty())
{}

VELDataProvider::~VELDataProvider()
{
    releaseWorkPath();
}

bool VELDataProvider::loadFromFile(const QString& file)
{
    refuseUnlessPlainFile(file);
    if (!fileExists(file))
        return false;
    const MIRZipFile archive(file, m_password);
    moveTo(makePrivateFolder(), true);
    m_loadedFile = file;
    holdFor(m_workPath, file);
    FailureContext::concerning({.file = file}, [&] {
        archive.extractTo(m_workPath);
        if (!fileExists(getOverviewFile()))
            throw VELException(QStringLiteral("it lacks %1").arg(c_sOverViewFileName));
        checkOverview();
        keepVersion();
        if (!fileExists(mainFile()))
            throw VELException(QStringLiteral("it lacks %1").arg(entryOf(mainFile())));
        workPathChanged();
        checkLoaded();
    });
    return true;
}

bool VELDataProvider::loadFromPath(const QString& folder)
{
    if (!directoryExists(includeTrailingPathDelimiter(folder) + CVELFilesFolderName))
        return false;
    setWorkPath(folder);
    if (!fileExists(mainFile()))
        return false;
    checkOverview();
    keepVersion();
    checkLoaded();
    return true;
}

void VELDataProvider::keepVersion()
{
    m_savedVersion = VELFileUtils::getProjVersionInfo(m_workPath);
}

void VELDataProvider::checkOverview() const
{
    const QString kind = MIRIniFile(getOverviewFile()).readString(Overview::project, Overview::kind);
    if (kind != Overview::projectKind && kind != Overview::unitKind)
        throw VELException(Overview::noKindText);
    if (kind != m_kind) {
        throw VELException(m_kind == Overview::projectKind ? QStringLiteral("it holds no project")
                                                           : QStringLiteral("it holds no single unit"));
    }
    const QVersionNumber version = VELFileUtils::getProjVersionInfo(m_workPath);
    if (version.normalized() > getProgramVersion().normalized()) {
        throw VELException(QStringLiteral("it was saved by version %1, which is newer than this program (%2)")
                               .arg(version.toString(), getProgramVersion().toString()));
    }
}

void VELDataProvider::saveToFile(const QString& target, const QString& overviewFile)
{
    if (!fileExists(mainFile()))
        throwFileError(FileOperation::Write, target, QStringLiteral("%1 is missing").arg(extractFileName(mainFile())));
    configIni()->updateFile();
    stampOverview(overviewFile);
    checkModels(target);

    MIRZipFile archive;
    archive.addFolder(m_workPath);
    leaveOut(archive, target);
    // The submitted side is evidence: whatever was left out, it is saved whole.
    QStringList always = findFiles(getEditorFolder(getORBFilesPath()));
    if (const QString ini = getORBFilesPath() + configIniFileName; fileExists(ini))
        always.append(ini);
    for (const QString& file : always)
        archive.addFile(file.mid(m_workPath.size()), file);
    archive.addFile(c_sOverViewFileName, overviewFile);
    archive.saveToFile(target, m_password);
    m_dataChanged = false;
}

void VELDataProvider::checkModels(const QString& target) const
{
    // A model that came with the file that was loaded is at fault in that file, or in the one whose folder within the
    // work holds it, such as a contrast's submitted side; one made since, in the target.
    const auto subjectOf = [&](const QString& model) {
        if (m_loadedFile.isEmpty())
            return FailureSubject{.file = target, .operation = FileOperation::Write, .entry = entryOf(model)};
        return FailureContext::subjectOf(FileOperation::Read, model);
    };
    const ModelCheck check = modelCheck(target);
    for (const QString& model : findFiles(m_workPath)) {
        // A model that this run saved itself is sound as it was encoded, and comes from the audit's own templates.
        if (!isModelFileName(model) || orb::holdsModelSavedHere(model))
            continue;
        FailureContext::concerning(subjectOf(model), [&] {
            const ORBModel sound = decodeModel(readFile(model));
            if (check)
                check(model, sound);
        });
    }
}

void VELDataProvider::stampOverview(const QString& overviewFile) const
{
    MIRIniFile overview(overviewFile);
    const VELIniFileUpdateLocker writeOnce(&overview);
    overview.writeString(Overview::project, Overview::kind, m_kind);
    overview.writeString(Overview::project, Overview::region, getRegion());
    overview.writeString(Overview::project, Overview::version, m_savedVersion.toString());
    overview.deleteKey(Overview::project, Overview::updatedTo);
}

void VELDataProvider::setWorkPath(const QString& folder, bool create)
{
    if (folder.isEmpty())
        throw VELException(QStringLiteral("a work folder needs a path"));
    if (create)
        forceDirectories(folder);
    moveTo(includeTrailingPathDelimiter(folder), false);
    workPathChanged();
}

void VELDataProvider::holdFor(const QString& folder, const QString& userFile, FailureContext::Holds holds)
{
    m_held.push_back(std::make_unique<FailureContext::FolderScope>(folder, userFile, holds));
}

QString VELDataProvider::entryOf(const QString& file) const
{
    return file.startsWith(m_workPath) ? file.mid(m_workPath.size()) : file;
}

void VELDataProvider::moveTo(const QString& folder, bool own)
{
    if (folder != m_workPath) {
        releaseWorkPath();
        m_held.clear();
        m_workPath = folder;
        m_ownsWorkPath = own;
        m_loadedFile.clear();
    }
    const std::lock_guard lock(m_iniMutex);
    m_configIni.reset();
}

void VELDataProvider::releaseWorkPath()
{
    if (m_ownsWorkPath && !PrivateFolders::release(m_workPath))
        VELDebugLogUtils::getInstance()->log(QStringLiteral("cannot remove ") + m_workPath);
}

QString VELDataProvider::getORBFilesPath() const
{
    return includeTrailingPathDelimiter(m_workPath + CVELFilesFolderName);
}

QString VELDataProvider::getFuncDataFile() const
{
    return getORBFilesPath() + CFuncDataFile;
}

QString VELDataProvider::getOverviewFile() const
{
    return m_workPath + c_sOverViewFileName;
}

QString VELDataProvider::getRegion() const
{
    return m_region ? *m_region : MIRIniFile(getOverviewFile()).readString(Overview::project, Overview::region);
}

bool VELDataProvider::isAudit() const
{
    if (SUDFileUtils::isSHFile(m_loadedFile) || SUDFileUtils::isYSFile(m_loadedFile))
        return SUDFileUtils::isSHFile(m_loadedFile);
    return MIRIniFile(getOverviewFile()).readString(Overview::project, Overview::fileType) == Overview::auditType;
}

QString VELDataProvider::getIdentValue(const QString& ident) const
{
    return configIni()->readString(identSection(), ident);
}

void VELDataProvider::setIdentValue(const QString& ident, const QString& value)
{
    configIni()->writeString(identSection(), ident, value);
}

MIRIniFile* VELDataProvider::configIni() const
{
    const std::lock_guard lock(m_iniMutex);
    if (!m_configIni) {
        forceDirectories(getORBFilesPath());
        m_configIni = std::make_unique<MIRIniFile>(getORBFilesPath() + configIniFileName);
    }
    return m_configIni.get();
}

QString VELDataProvider::nodeSection(int nodeID)
{
    return QStringLiteral("Node") + intToStr(nodeID);
}
