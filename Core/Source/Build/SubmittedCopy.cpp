#include "SubmittedCopy.h"

#include "FileOperationHook.h"
#include "KAVBasisfileUtils.h"
#include "MIRFiles.h"
#include "MIRIniFile.h"
#include "MIRZipFile.h"
#include "Vocabulary.h"

#include <QDir>

namespace {

/// It tells which version the copy is of: without it, the copy would count as out of date.
void copyOverview(const IVELDataProvider& provider, const QString& editorFolder)
{
    const QString overview = editorFolder + c_sOverViewFileName;
    if (!fileExists(overview) && fileExists(provider.getOverviewFile()))
        copyFile(provider.getOverviewFile(), overview);
}

const QString filesSection = QStringLiteral("Files");

/// The files folder of the copy.
QString submittedFilesFolder(const QString& filesPath)
{
    return includeTrailingPathDelimiter(getEditorFolder(filesPath) + CVELFilesFolderName);
}

} // namespace

namespace {

/// How many times an audit surely holds each file of an archive that it is made of, by where the file lies.
struct EntryCopies
{
    quint64 outside = 1;
    quint64 inFilesFolder = 1;
    quint64 attached = 1;
};

/// The entries of `file` that an audit made of it surely holds; nothing for an archive that cannot be opened here,
/// such as one whose password is yet to be asked for, which the read then refuses or opens. Folders and the session
/// files that every command deletes count for nothing.
quint64 surelyWritten(const QString& file, const QString& password, EntryCopies copies)
{
    QStringList names;
    try {
        names = MIRZipFile(file, password).entryNames();
    } catch (const MIRZipException&) {
        return 0;
    }
    const QString filesFolder = CVELFilesFolderName + '/';
    const QString basisFolder = filesFolder + c_sSHBasisFile + '/';
    const auto copiesOf = [&](const QString& name) -> quint64 {
        if (name.endsWith('/'))
            return 0;
        if (!name.startsWith(filesFolder))
            return copies.outside;
        if (name.startsWith(basisFolder))
            return copies.attached;
        const QString inFolder = name.mid(filesFolder.size());
        const bool isSessionFile = !inFolder.contains('/') &&
                                   (QDir::match(logFileMask, inFolder) || QDir::match(gridSettingFileMask, inFolder));
        return isSessionFile ? 0 : copies.inFilesFolder;
    };
    quint64 entries = 0;
    for (const QString& name : std::as_const(names))
        entries += copiesOf(name);
    return entries;
}

void refuseEntriesBeyondBounds(quint64 entries, const QString& file, const QString& whose)
{
    if (entries > MIRZipBounds::entries)
        throwFileError(FileOperation::Read, file,
                       QStringLiteral("%1 would hold at least %2 entries with its submitted-side copy, and an archive "
                                      "may hold at most %3")
                           .arg(whose)
                           .arg(entries)
                           .arg(MIRZipBounds::entries));
}

} // namespace

void refuseAuditBeyondBounds(const QString& priced, const QString& password)
{
    // The files folder is copied whole but for the attached documents, which the copy alone keeps; and the overview.
    const quint64 entries = surelyWritten(priced, password, {.outside = 1, .inFilesFolder = 2, .attached = 1}) + 1;
    refuseEntriesBeyondBounds(entries, priced, QStringLiteral("its audit"));
}

void refuseContrastBeyondBounds(const QString& submitted, const QString& audited, const QString& password)
{
    // The audit is the audited side with the submitted one copied whole beside it; where either keeps its attached
    // documents is left uncounted.
    const EntryCopies once{.outside = 1, .inFilesFolder = 1, .attached = 0};
    const quint64 fromSubmitted = surelyWritten(submitted, password, once);
    const quint64 fromAudited = surelyWritten(audited, password, once);
    refuseEntriesBeyondBounds(fromSubmitted + fromAudited, fromSubmitted < fromAudited ? audited : submitted,
                              QStringLiteral("the audit of its contrast"));
}

void copyProjectToSubmittedSide(const IVELBidDataProvider& provider, KAVProductType type)
{
    const QString editorFolder = getEditorFolder(provider.getORBFilesPath());
    VELFileUtils::copyDirectory(provider.getORBFilesPath(), editorFolder);
    copyOverview(provider, editorFolder);
    if (type == KAVProductType::Settlement)
        KAVBasisfileUtils::copyEditorBasis(provider.getWorkPath(), editorFolder);
}

void copyUnitToSubmittedSide(const IVELDataProvider& provider)
{
    const QString editorFolder = getEditorFolder(provider.getORBFilesPath());
    VELFileUtils::copyDirectory(provider.getORBFilesPath(), editorFolder, false, false, true, true, true);
    copyOverview(provider, editorFolder);
    if (const QString takeOffs = provider.getWorkPath() + c_sZOTQtys; directoryExists(takeOffs))
        VELFileUtils::copyDirectory(takeOffs, editorFolder);
}

void requireWholeSubmittedCopy(const IVELDataProvider& audit)
{
    const QString editorFolder = getEditorFolder(audit.getORBFilesPath());
    if (!directoryExists(editorFolder))
        return;
    const auto require = [](const QString& file,
                            const QString& cause = QStringLiteral("the submitted-side copy lacks it")) {
        if (!fileExists(file))
            throwFileError(FileOperation::Read, file, cause);
    };
    const QString overview = editorFolder + c_sOverViewFileName;
    require(overview);
    const QString kind = MIRIniFile(audit.getOverviewFile()).readString(Overview::project, Overview::kind);
    if (MIRIniFile(overview).readString(Overview::project, Overview::kind) != kind)
        throwFileError(FileOperation::Read, overview,
                       QStringLiteral("the submitted side's overview lacks [%1] %2=%3")
                           .arg(Overview::project, Overview::kind, kind));

    const QString filesFolder = submittedFilesFolder(audit.getORBFilesPath());
    const QString config = filesFolder + configIniFileName;
    require(config);
    if (kind == Overview::unitKind) {
        require(filesFolder + CSingleVELFileName);
        return;
    }
    if (findBidFile(filesFolder).isEmpty())
        require(filesFolder + QStringLiteral("ZAK4/") + CBidFile);
    // A project's copy lists its nodes' files, as the project that it copies did: one that lists none has lost them.
    const MIRIniFile list(config);
    const QStringList nodes = list.keys(filesSection);
    if (nodes.isEmpty())
        throwFileError(FileOperation::Read, config, QStringLiteral("it lists the file of no node"));
    for (const QString& node : nodes)
        require(filesFolder + list.readString(filesSection, node), listedCopyMissingText);
}

QString getSubmittedUnitFile(const QString& filesPath, NodeType type, int submittedNodeID)
{
    return submittedFilesFolder(filesPath) + getUnitFileName(type, submittedNodeID);
}

bool listsSubmittedUnitFile(const QString& filesPath, int submittedNodeID)
{
    const QString config = submittedFilesFolder(filesPath) + configIniFileName;
    return fileExists(config) &&
           !MIRIniFile(config).readString(filesSection, QString::number(submittedNodeID)).isEmpty();
}
