#include "KAVUtils.h"

#include "Exceptions.h"
#include "FileOperationHook.h"
#include "IVELDataProvider.h"
#include "MIRFiles.h"
#include "MIRIniFile.h"
#include "ProjectFiles.h"

namespace {

const QString unitMissingText = QStringLiteral("项目下有未新建单位工程，不能新建审核计价!");

/// The product's fixed text leads, as it stands, and the file and the cause follow.
[[noreturn]] void throwUnitMissing(const QString& file, const QString& cause)
{
    VELException failure(FailureContext::subjectOf(FileOperation::Read, file), cause);
    failure.lead(unitMissingText);
    throw failure;
}

/// Whether the archive holds the file that the node would have: its lacking entry is then damage, and not a unit whose
/// file neither side of a contrast had.
bool holdsOwnFile(const IVELBidDataProvider& provider, const ORBRecord& node)
{
    if (!node)
        return false;
    return fileExists(provider.getORBFilesPath() + getUnitFileName(node.asEnum<NodeType>(pfnNodeType), node.id()));
}

/// Sub-folders are left out: one of them is the submitted-side copy.
QStringList filesDirectlyIn(const QString& folder, const QString& mask)
{
    const QString root = includeTrailingPathDelimiter(folder);
    QStringList files;
    for (const QString& file : findFiles(root, mask)) {
        if (file == root + extractFileName(file))
            files.append(file);
    }
    return files;
}

void deleteFilesIn(const QString& folder, const QString& mask)
{
    for (const QString& file : filesDirectlyIn(folder, mask))
        deleteFile(file);
}

} // namespace

void KAVUtils::dealEditSSOverviewINIFile(const QString& submittedOverview, const QString& overview)
{
    if (!fileExists(submittedOverview))
        return;
    MIRIniFile submitted(submittedOverview);
    if (const QString updatedTo = submitted.readString(Overview::project, Overview::updatedTo); !updatedTo.isEmpty()) {
        submitted.writeString(Overview::project, Overview::version, updatedTo);
        submitted.deleteKey(Overview::project, Overview::updatedTo);
    }

    MIRIniFile merged(overview);
    const VELIniFileUpdateLocker writeOnce(&merged);
    merged.eraseSection(Overview::submitted);
    for (const QString& key : submitted.keys(Overview::project))
        merged.writeString(Overview::submitted, key, submitted.readString(Overview::project, key));
}

void KAVUtils::deleteLogFile(const QString& filesPath)
{
    deleteFilesIn(filesPath, logFileMask);
}

void KAVUtils::deleteGridSettingStatusFile(const QString& filesPath)
{
    deleteFilesIn(filesPath, gridSettingFileMask);
}

bool KAVUtils::logFileExist(const QString& filesPath, QString& logFile)
{
    logFile = filesDirectlyIn(filesPath, logFileMask).value(0);
    return !logFile.isEmpty();
}

QString KAVUtils::getUniqueKAVTempPath()
{
    return makePrivateFolder();
}

/// Refuses a project whose archive lacks a file that one of its entries names, or that a node of its tree needs when
/// `entries` is `NodeEntry::Required`: the node would be built, upgraded or contrasted as if it had no data, and the
/// audit would lack the file. A priced project that is generated needs every entry. An audit may have a node without
/// an entry, which a contrast makes of a unit whose file neither side had, but not while it holds the node's file; and
/// a contrast takes a unit that one side has no entry for from the other. A `Config.ini` that is missing or lists no
/// file at all leaves every node without one, which no project may do.
void KAVUtils::requireNodeFiles(const IVELBidDataProvider& provider, const QString& file, NodeEntry entries)
{
    const QList<int> missing = provider.getMissingJobs();
    if (!missing.isEmpty() && provider.getNodeFileInfos().isEmpty()) {
        const QString config = CVELFilesFolderName + '/' + configIniFileName;
        throwFileError(FileOperation::Read, file,
                       fileExists(provider.getBidConfigIni()->fileName())
                           ? QStringLiteral("%1 lists the file of no node").arg(config)
                           : QStringLiteral("the archive has no entry %1").arg(config));
    }
    const bool isRequired = entries == NodeEntry::Required;
    for (const int nodeID : missing) {
        const IVELJobFileInfo* entry = provider.findJobFileInfo(nodeID);
        const ORBRecord node = findBusinessRow(provider.getReadOnlyBidModel(), ptnBidNode, nodeID);
        if (!entry && !isRequired && !holdsOwnFile(provider, node))
            continue;
        QString cause = entry ? QStringLiteral("node %1 lacks its file %2/%3")
                                    .arg(nodeID)
                                    .arg(CVELFilesFolderName, entry->getFileName())
                              : QStringLiteral("node %1 has no file entry in %2/%3")
                                    .arg(nodeID)
                                    .arg(CVELFilesFolderName, configIniFileName);
        if (node && node.asEnum<NodeType>(pfnNodeType) == NodeType::Unit && isRequired)
            throwUnitMissing(file, cause);
        throw VELException(FailureContext::subjectOf(FileOperation::Read, file), cause);
    }
}

void KAVUtils::requireUnitFiles(const IVELBidDataProvider& provider, const QString& file)
{
    if (provider.getJobCount() == 0)
        throwUnitMissing(file, QStringLiteral("it holds no unit"));
}

void KAVUtils::refusePlantedCopy(const IVELDataProvider& priced, const QString& file)
{
    const QStringList planted = findFiles(getEditorFolder(priced.getORBFilesPath()));
    if (planted.isEmpty())
        return;
    FailureSubject subject = FailureContext::subjectOf(FileOperation::Read, file);
    subject.entry = planted.first().mid(priced.getWorkPath().size());
    throw VELException(subject,
                       QStringLiteral("a priced file holds no submitted-side copy, which only generating writes"));
}
