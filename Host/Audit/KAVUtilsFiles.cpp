#include "KAVUtils.h"

#include "MIRFiles.h"
#include "MIRIniFile.h"
#include "ProjectFiles.h"

namespace {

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
