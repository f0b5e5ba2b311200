/*
 * Makes an audit out of two projects, a submitted and an audited one, which the host's reader
 * loads one after the other. The submitted side gets a local provider, and its files wait in a
 * temporary folder until the audited side has been read into the caller's slot and the two have
 * been found to match. The copy then becomes the audited project's editor folder, and the builder
 * compares both models. Both reads fill the same members of the reader, so what the first one left
 * there is taken out or cleared before the second.
 */
#include "KAVYSBidProjectReader.h"

#include "Build/BuildSteps.h"
#include "Build/SubmittedCopy.h"
#include "Contrast/ContrastCheck.h"
#include "Contrast/KAVBidCompareModelBuilder.h"
#include "KAVUtils.h"
#include "MIRFiles.h"
#include "PrivateFolders.h"
#include "VELDataProvider.h"
#include "VELDebugLogUtils.h"
#include "VELORBUtils.h"

#include <QDir>
#include <QScopeGuard>

namespace {

void trace(const QString& line, SourceLocation place = SourceLocation::current())
{
    VELDebugLogUtils::getInstance()->log(line, QStringLiteral("KAVYSBidProjectReader::readContrast"), place);
}

/// Copies the submitted project whole, every file at its place: the models and also whatever else the user keeps in
/// the archive. Both folders end in "/".
void copySubmittedFiles(const QString& from, const QString& to)
{
    VELFileUtils::copyDirectory(from, to, true);
}

// The old folder goes first, since a plain copy over it would leave behind files that the new
// submitted side does not have.
void replaceSubmittedCopy(const IVELBidDataProvider& audit, const QString& from)
{
    const QString editorFolder = getEditorFolder(audit.getORBFilesPath());
    deleteTree(editorFolder);
    copySubmittedFiles(from, editorFolder);
}

} // namespace

void KAVYSBidProjectReader::readContrast(const QString& submittedFile, const QString& auditedFile,
                                         IVELBidDataProvider** provider, QString& password, bool& updated,
                                         IKAVBidMatchForm* matchForm, bool* canContinue, bool /*backUp*/, bool update,
                                         bool queryPassword)
{
    trace("readContrast begin");
    takeProgressForm();
    MainProgressScope progress(m_progressForm, ReadProgress::generateTitle);
    // Both sides are read without a backup and without recovery. They share `password` and
    // `updated`, so the second read starts with what the first left in them.
    const auto readSide = [&](const QString& file, IVELBidDataProvider** slot) {
        VELBidProjectReader::read(file, slot, password, updated, false, update, queryPassword, false, true);
    };
    bool isSubmittedRead = false;
    try {
        report(ReadProgress::generating);
        refuseContrastBeyondBounds(submittedFile, auditedFile, password);
        IVELBidDataProvider* submittedSlot = nullptr;
        readSide(submittedFile, &submittedSlot);
        // Takes ownership at once, so the provider is freed on every exit; it must live until the
        // builder, which gets a bare pointer to it, has returned.
        const std::unique_ptr<IVELBidDataProvider> submittedProvider(&providerIn(&submittedSlot));
        // A listed file that is missing is damage, not a unit that this side lacks.
        KAVUtils::requireNodeFiles(*submittedProvider, submittedFile, KAVUtils::NodeEntry::Optional);
        KAVUtils::refusePlantedCopy(*submittedProvider, submittedFile);
        trace("read shFileName begin");
        const ORBModel submitted = takeContrastSide(*submittedProvider);
        // Saved before the folder is copied below, so that the copy on disk holds the same model
        // that the builder gets in memory. The session files are deleted before the copying too,
        // and so do not reach the new audit.
        VELORBUtils::saveModelToFile(submitted, submittedProvider->getBidFile());
        deleteSessionFiles(*submittedProvider);

        const QString temporary = KAVUtils::getUniqueKAVTempPath();
        // Releases the folder on every way out: success, a mismatch of the two sides, or an
        // exception.
        const auto removeTemporary = qScopeGuard([&temporary] { PrivateFolders::release(temporary); });
        const FailureContext::FolderScope copyOfSubmitted(temporary, submittedFile, FailureContext::Holds::Input);
        copySubmittedFiles(submittedProvider->getWorkPath(), temporary);
        report(ReadProgress::submittedRead);
        // The submitted side's function data must not still be here when the audited side is read,
        // because the builder is given this member.
        m_newFuncDataModel = {};
        isSubmittedRead = true;

        readSide(auditedFile, provider);
        KAVUtils::requireNodeFiles(providerIn(provider), auditedFile, KAVUtils::NodeEntry::Optional);
        KAVUtils::refusePlantedCopy(providerIn(provider), auditedFile);
        trace("read sdFileName begin");
        const ORBModel audited = takeContrastSide(providerIn(provider));
        deleteSessionFiles(**provider);
        // A mismatch is no exception: the function returns normally, with the audited provider
        // still in the caller's slot and no model in the reader. Nothing here sets `canContinue`
        // to true, so the caller has to do so beforehand.
        if (!checkContrastFiles(submitted, audited, submittedProvider->getRegion())) {
            if (canContinue)
                *canContinue = false;
            return;
        }
        // Only after the check, so that a mismatch leaves the audited project's own editor folder
        // as it was.
        replaceSubmittedCopy(**provider, temporary);
        dynamic_cast<VELDataProvider&>(providerIn(provider))
            .holdFor(getEditorFolder(providerIn(provider).getORBFilesPath()), submittedFile);
        report(ReadProgress::auditedRead);

        m_oldModel = {};
        trace("execBidCompareModelBuilder begin");
        execBidCompareModelBuilder(m_newJobService, m_facade, m_bidModel, m_newFuncDataModel, submitted, audited,
                                   provider, submittedProvider.get(), m_context, KAVProductType::Budget, m_projectName,
                                   m_transData, matchForm, m_progressForm);
        trace("execBidCompareModelBuilder end");
    } catch (...) {
        if (isSubmittedRead)
            trace("read sdfile exception " + currentExceptionMessage());
        trace("readContrast exception");
        throw;
    }
    report(ReadProgress::done);
    progress.end();
    trace("readContrast end");
}

/// The reader keeps no model meanwhile, so that a contrast that is refused or fails hands out none.
ORBModel KAVYSBidProjectReader::takeContrastSide(const IVELBidDataProvider& provider)
{
    // The exchange empties the member, so the second side can never be given the first one's
    // model. If the read left no model, the provider's project file is loaded instead.
    ORBModel bid = std::exchange(m_bidModel, {});
    if (!bid)
        bid = VELShareORBUtils::loadORBModel(provider.getBidFile(), true, false, false);
    // As generating refuses it: a side's audited values would be taken for priced ones.
    refuseAuditedModel(bid, provider.getBidFile());
    refusePreviewStandard(bid);
    return bid;
}
