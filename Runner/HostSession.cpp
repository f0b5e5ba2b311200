/*
 * Drives a plug-in library for one file: it starts the engine, builds a context for the file's
 * region and obtains the facade that makes the readers and writers. Each read prepares a reader
 * with the project name and process, lets it fill a ProviderSlot, and gathers provider, models and
 * messages into an OpenFile. That OpenFile can be handed back to write, which chooses the writer
 * by the provider's kind.
 */
#include "HostSession.h"

#include "Exceptions.h"
#include "FileOperationHook.h"
#include "IKAVProjectReaders.h"
#include "MIRFiles.h"
#include "Vocabulary.h"

#include <QLibrary>

namespace {

/// The audit product's face of a reader that the facade has made.
template <class AuditReader, class Reader>
AuditReader& prepared(Reader& reader, const QString& projectName, KAVTransData process)
{
    // Casting to a reference throws std::bad_cast if the reader lacks the audit interface, so
    // there is no null to check.
    auto& auditReader = dynamic_cast<AuditReader&>(reader);
    auditReader.setProjectName(projectName);
    auditReader.setProjTransData(process);
    return auditReader;
}

} // namespace

EntryPoints loadPlugin(const QString& libraryFolder)
{
    // Destroying a QLibrary does not unload the library, so the resolved pointers outlive this
    // local.
    QLibrary library(includeTrailingPathDelimiter(libraryFolder) + QStringLiteral("costaudit"));
    const auto resolve = [&]<class Function>(Function& function, const char* name) {
        // The first resolve also loads the library, so a failed load shows up here as null, with
        // its reason in errorString.
        function = reinterpret_cast<Function>(library.resolve(name));
        if (!function)
            throw MIRException(library.errorString());
    };
    EntryPoints entryPoints;
    resolve(entryPoints.initEngine, "initEngine");
    resolve(entryPoints.getFacade, "getSHYSServiceFacade");
    return entryPoints;
}

// m_info is read using m_file and m_setup, which must stay declared before it. An archive that
// cannot be read thus fails before the engine starts.
HostSession::HostSession(HostSetup setup, QString file)
    : m_setup(std::move(setup)), m_file(std::move(file)), m_info(readArchiveInfo(m_file, m_setup.password))
{
    m_setup.entryPoints.initEngine(m_setup.dataPath);
    m_context = std::make_unique<AuditContext>(m_setup.dataPath, m_info.region, m_setup.progressForm);
    // The facade is given the addresses of the context and of the plug-in list, so both are kept
    // as members; m_facade is declared last and therefore destroyed first.
    m_facade.reset(m_setup.entryPoints.getFacade(c_PEX5, m_context.get(), &m_setup.pluginFacades));
    if (!m_facade)
        throw MIRException(QStringLiteral("The library does not serve the product %1").arg(c_PEX5));
}

OpenFile HostSession::read(KAVTransData process) const
{
    // A failure of the model itself, such as a formula that cannot be evaluated, knows no file.
    return FailureContext::concerning({.file = m_file},
                                      [&] { return m_info.isProject ? readProject(process) : readUnit(process); });
}

OpenFile HostSession::readProject(KAVTransData process) const
{
    const std::unique_ptr<IVELBidProjectReader> owner(m_facade->createBidProjectReader());
    auto& reader = prepared<IKAVYSBidProjectReader>(*owner, m_info.name, process);
    QString password = m_setup.password;
    bool updated = false;
    ProviderSlot<IVELBidDataProvider> provider;
    reader.read(m_file, provider.slot(), password, updated, /*backUp*/ false, /*update*/ true, /*queryPassword*/ false,
                /*recover*/ false, /*showProgress*/ true);
    // The models and the text are fetched while owner still holds the reader, which is deleted on
    // return.
    return {provider.take(), reader.getBidModel(), reader.getNewFuncDataModel(), reader.getOpenMessageText()};
}

std::optional<OpenFile> HostSession::contrastWith(const QString& submittedFile, IKAVBidMatchForm& matchForm) const
{
    const std::unique_ptr<IVELBidProjectReader> owner(m_facade->createBidProjectReader());
    auto& reader = prepared<IKAVYSBidProjectReader>(*owner, m_info.name, KAVTransData::Standard);
    QString password = m_setup.password;
    bool updated = false;
    bool canContinue = true;
    ProviderSlot<IVELBidDataProvider> provider;
    reader.readContrast(submittedFile, m_file, provider.slot(), password, updated, &matchForm, &canContinue,
                        /*backUp*/ false, /*update*/ true, /*queryPassword*/ false);
    // On a refusal the slot deletes whatever provider the reader had already put in it.
    if (!canContinue)
        return std::nullopt;
    return OpenFile{provider.take(), reader.getBidModel(), reader.getNewFuncDataModel(), reader.getOpenMessageText()};
}

OpenFile HostSession::readUnit(KAVTransData process) const
{
    const std::unique_ptr<IVELJobProjectReader> owner(m_facade->createJobProjectReader());
    auto& reader = prepared<IKAVYSJobProjectReader>(*owner, m_info.name, process);
    QString password = m_setup.password;
    ProviderSlot<IVELJobDataProvider> provider;
    // The flags stand in another order than in readProject, with queryPassword ahead of backUp;
    // swapped bools would still compile.
    reader.read(m_file, password, /*queryPassword*/ false, /*backUp*/ false, /*update*/ true, /*recover*/ false, {},
                provider.slot(), /*showProgress*/ true, /*readOnly*/ false);
    return {provider.take(), reader.getJobModel(), reader.getFuncDataModel(), reader.getOpenMessageText()};
}

void HostSession::write(const OpenFile& open, const QString& target) const
{
    // The temporary pointer deletes the writer once write returns or throws.
    if (IVELBidDataProvider* project = open.project())
        std::unique_ptr<IVELBidProjectWriter>(m_facade->createBidProjectWriter())
            ->write(target, project, open.model, open.funcData);
    else
        std::unique_ptr<IVELJobProjectWriter>(m_facade->createJobProjectWriter())
            ->write(target, open.unit(), open.model, open.funcData);
}
