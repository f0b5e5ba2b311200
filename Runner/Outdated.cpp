/*
 * Rewrites a finished audit as the file of an earlier version. The audit is loaded through a
 * provider for a unit or for a project, each model file is changed in place, and the template hash
 * recorded for it is replaced. The earlier version number then goes into the overview and the
 * provider, and the result is saved to the target. For a sample, a priced file is first generated
 * and audited in a private folder.
 */
#include "Outdated.h"

#include "FileKinds.h"
#include "MIRFiles.h"
#include "PrivateFolders.h"
#include "VELBidDataProvider.h"
#include "VELJobDataProvider.h"
#include "VELORBUtils.h"

#include <QDir>
#include <QScopeGuard>

namespace {

const QVersionNumber earlierVersion(0, 9);
const QString earlierHash = QStringLiteral("an earlier template");

void changeFile(const QString& file, int nodeID, const ModelChange& change)
{
    const ORBModel model = VELShareORBUtils::loadORBModel(file);
    change(model, nodeID);
    VELORBUtils::saveModelToFile(model, file);
}

void saveOutdated(IVELDataProvider& provider, const QString& target)
{
    if (const QString overview = getEditorFolder(provider.getORBFilesPath()) + c_sOverViewFileName;
        fileExists(overview))
        MIRIniFile(overview).writeString(Overview::project, Overview::version, earlierVersion.toString());
    provider.setSavedVersion(earlierVersion);
    provider.saveToFile(target, provider.getOverviewFile());
}

} // namespace

void writeOutdated(const QString& audit, const QString& target, const ModelChange& change, const QString& password)
{
    if (!readArchiveInfo(audit, password).isProject) {
        VELJobDataProvider unit({}, false, singleUnitID);
        unit.setPassWord(password);
        unit.loadFromFile(audit);
        changeFile(unit.getJobORBFile(), singleUnitID, change);
        unit.setIdentValue(c_sINKAVHash, earlierHash);
        return saveOutdated(unit, target);
    }
    VELBidDataProvider project(CfgUtils::checkCanOpen);
    project.setPassWord(password);
    project.loadFromFile(audit);
    changeFile(project.getBidFile(), rootNodeID, change);
    project.setIdentValue(c_sINKAVBidHashValue, earlierHash);
    // A project has one model file for itself, handled above, and one for each node listed here,
    // each with its own hash.
    for (const IVELJobFileInfo* entry : project.getNodeFileInfos()) {
        changeFile(entry->getFilePath(), entry->getNodeID(), change);
        project.setNodeIdentValue(entry->getNodeID(), c_sINKAVHash, earlierHash);
    }
    saveOutdated(project, target);
}

void writeOutdatedSample(const HostSetup& setup, const QString& file, const SampleOptions& options)
{
    const QString folder = makePrivateFolder();
    // Declared before the session, so that the folder is released after the session is gone, also
    // when a step below throws.
    const auto removeFolder = qScopeGuard([&] { PrivateFolders::release(folder); });
    // What is made there is made for it.
    const FailureContext::FolderScope madeFor(folder, file, FailureContext::Holds::Output);
    const QString priced = folder + QStringLiteral("sample.vel5");
    const QString audit = folder + QStringLiteral("sample.kav5");
    writeSample(priced, options, setup.password);
    const HostSession session(setup, priced);
    session.write(session.read(), audit);

    // Both conditions are needed: a project gets the usual traits even under the older extension,
    // and so does a unit under a newer one.
    const bool isOldest = options.singleUnit && VELFileExtUtils::isKAV4File(file);
    const OlderTraits traits = isOldest ? oldestUnitTraits : usualOlderTraits;
    writeOutdated(
        audit, file, [traits](const ORBModel& model, int) { makeOlder(model, traits); }, setup.password);
}
