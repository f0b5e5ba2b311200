/*
 * Adapts the host's project provider to audits, chiefly in what happens around saving. Saving
 * first merges the submitted side's overview and removes the temporary basis file, and then runs
 * the host's own saving; the model check ties the audit's own models to the presence of submitted
 * values. The two loaders build such a provider from a file or a folder and hand it over to the
 * caller.
 */
#include "KAVYSBidDataProvider.h"

#include "FileKinds.h"
#include "KAVBasisfileUtils.h"
#include "KAVUtils.h"
#include "MIRFiles.h"
#include "VELDebugLogUtils.h"

QStringList KAVYSBidDataProvider::excludeBasisFiles(const QString& /*target*/, QStringList& files)
{
    const QString filesPath = getORBFilesPath();
    // The option is looked up by the files path, not kept in this object. While it is off the
    // basis files are taken out; it is then switched on, so the next call leaves the list alone.
    if (!KAVBasisfileUtils::getOptionState(filesPath)) {
        for (const QString& basisFile : findFiles(KAVBasisfileUtils::getBasisFilePath(filesPath)))
            files.removeOne(basisFile);
    }
    KAVBasisfileUtils::setOption(filesPath, true);
    return files;
}

bool KAVYSBidDataProvider::checkJobFileExist(const ORBRecord& node) const
{
    // A node without the field is left to the host's check, as is one with any other type.
    if (node.hasField(pfnEstiType) && node.asEnum<VELEstiType>(pfnEstiType) == VELEstiType::None)
        return true;
    return VELBidDataProvider::checkJobFileExist(node);
}

void KAVYSBidDataProvider::saveToFile(const QString& target, const QString& overviewFile)
{
    // Has to come before the host's saving, which is given the same overview file and should find
    // the merge done.
    prepareAuditForSaving(getORBFilesPath(), overviewFile);
    VELBidDataProvider::saveToFile(target, overviewFile);
}

QString KAVYSBidDataProvider::getORBFilesDir() const
{
    QString folder = VELBidDataProvider::getORBFilesDir();
    if (!directoryExists(folder))
        forceDirectories(folder);
    return folder;
}

QString KAVYSBidDataProvider::getORBBidFile() const
{
    return findBidFile(getORBFilesDir());
}

VELDataProvider::ModelCheck KAVYSBidDataProvider::modelCheck(const QString& target) const
{
    QSet<QString> ownModels{getBidFile()};
    for (const IVELJobFileInfo* entry : getNodeFileInfos())
        ownModels.insert(entry->getFilePath());
    return auditModelCheck(target, std::move(ownModels));
}

VELDataProvider::ModelCheck auditModelCheck(const QString& target, QSet<QString> ownModels)
{
    // An empty check is returned for any other target, so a project saved as something else may
    // lack submitted values.
    if (!SUDFileUtils::isSHFile(target))
        return {};
    // The set is moved into the closure, so the check does not depend on the provider's lists
    // later. Paths are compared as exact strings.
    return [ownModels = std::move(ownModels)](const QString& file, const ORBModel& model) {
        if (ownModels.contains(file))
            KAVUtils::requireSubmittedSide(model);
    };
}

void prepareAuditForSaving(const QString& filesPath, const QString& overviewFile)
{
    // An audit without an editor folder skips the merge, but its temporary basis file is still
    // deleted.
    if (const QString editorFolder = getEditorFolder(filesPath); directoryExists(editorFolder))
        KAVUtils::dealEditSSOverviewINIFile(editorFolder + c_sOverViewFileName, overviewFile);
    KAVBasisfileUtils::deleteTempBasisFile(filesPath);
}

IVELBidDataProvider* loadKAVYSBidDataProviderFromFile(VELBidDataProvider::OpenCheck openCheck, const QString& file,
                                                      const QString& password, IVELUpdateProgressPlugin* openEvent)
{
    return loadProviderFromFile(std::make_unique<KAVYSBidDataProvider>(std::move(openCheck)), file, password,
                                openEvent);
}

IVELBidDataProvider* loadKAVYSBidDataProviderFromPath(VELBidDataProvider::OpenCheck openCheck, const QString& folder)
{
    const auto log = [](const QString& line) {
        VELDebugLogUtils::getInstance()->log(line, QStringLiteral("loadKAVYSBidDataProviderFromPath"));
    };
    auto provider = std::make_unique<KAVYSBidDataProvider>(std::move(openCheck));
    try {
        // A load that answers false ends in a null result, while an exception is logged and passed
        // on; the provider is freed in both cases. The last log line is "R:0" for a provider and
        // "R:1" for null.
        if (!provider->loadFromPath(folder)) {
            provider.reset();
            log(QStringLiteral("loadFromPath failed"));
        }
    } catch (...) {
        log(QStringLiteral("try catch"));
        throw;
    }
    log(QStringLiteral("R:%1").arg(provider ? 0 : 1));
    return provider.release();
}
