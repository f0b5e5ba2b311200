#include "SubmittedCopy.h"

#include "KAVBasisfileUtils.h"
#include "MIRFiles.h"
#include "MIRIniFile.h"
#include "Vocabulary.h"

namespace {

/// It tells which version the copy is of: without it, the copy would count as out of date.
void copyOverview(const IVELDataProvider& provider, const QString& editorFolder)
{
    const QString overview = editorFolder + c_sOverViewFileName;
    if (!fileExists(overview) && fileExists(provider.getOverviewFile()))
        copyFile(provider.getOverviewFile(), overview);
}

/// The files folder of the copy.
QString submittedFilesFolder(const QString& filesPath)
{
    return includeTrailingPathDelimiter(getEditorFolder(filesPath) + CVELFilesFolderName);
}

} // namespace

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

QString getSubmittedUnitFile(const QString& filesPath, NodeType type, int submittedNodeID)
{
    return submittedFilesFolder(filesPath) + getUnitFileName(type, submittedNodeID);
}

bool listsSubmittedUnitFile(const QString& filesPath, int submittedNodeID)
{
    const QString config = submittedFilesFolder(filesPath) + configIniFileName;
    return fileExists(config) &&
           !MIRIniFile(config).readString(QStringLiteral("Files"), QString::number(submittedNodeID)).isEmpty();
}
