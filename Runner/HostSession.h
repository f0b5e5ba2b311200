#pragma once

#include "AuditContext.h"
#include "IKAVBidMatchForm.h"
#include "KAVEntryPoints.h"

#include <memory>
#include <optional>

/// The library's two exports. A program that has the library linked in may name them directly.
struct EntryPoints
{
    decltype(&::initEngine) initEngine = nullptr;
    decltype(&::getSHYSServiceFacade) getFacade = nullptr;
};

/// Loads the library of an installation and finds its exports by name; it then stays loaded. Throws MIRException.
EntryPoints loadPlugin(const QString& libraryFolder);

/// What a session is started with. The form and the plug-ins are borrowed.
struct HostSetup
{
    EntryPoints entryPoints;
    QString dataPath;
    /// Opens the files that are read, and stays on what is made from them.
    QString password;
    IKAVProgressForm* progressForm = nullptr;
    PluginFacadeList pluginFacades;
};

/// A project or a single unit as a reader left it. Its work folder goes with it.
struct OpenFile
{
    std::unique_ptr<IVELDataProvider> provider;
    /// The project's model, or the single unit's.
    ORBModel model;
    ORBModel funcData;
    /// The reader's open-message text.
    QString messages;

    /// Each is null for a file of the other kind.
    IVELBidDataProvider* project() const { return dynamic_cast<IVELBidDataProvider*>(provider.get()); }
    IVELJobDataProvider* unit() const { return dynamic_cast<IVELJobDataProvider*>(provider.get()); }
};

/// Owns the provider that a reader puts into it, also when the read then throws.
template <class Provider>
class ProviderSlot
{
public:
    ProviderSlot() = default;
    ~ProviderSlot() { delete m_provider; }
    Q_DISABLE_COPY_MOVE(ProviderSlot)

    Provider** slot() { return &m_provider; }
    std::unique_ptr<Provider> take() { return std::unique_ptr<Provider>(std::exchange(m_provider, nullptr)); }

private:
    Provider* m_provider = nullptr;
};

/// The host's side of the work on one file: the engine, a context for the file's region, and the library's facade. It
/// belongs to the user-interface thread, and outlives what the facade makes. Failures throw MIRException.
class HostSession
{
public:
    HostSession(HostSetup setup, QString file);

    IVELServiceFacade& facade() const { return *m_facade; }
    AuditContext& context() const { return *m_context; }

    /// Reads the file with the facade's reader for its kind, upgrades allowed: a priced file becomes an audit in the
    /// given process, and an audit is opened.
    OpenFile read(KAVTransData process = KAVTransData::Standard) const;
    /// Contrasts the file, as the audited project, with a submitted one. Nothing when the library refuses the pair,
    /// which it explains in a message box.
    std::optional<OpenFile> contrastWith(const QString& submittedFile, IKAVBidMatchForm& matchForm) const;
    /// Replaces `target` atomically.
    void write(const OpenFile& open, const QString& target) const;

private:
    OpenFile readProject(KAVTransData process) const;
    OpenFile readUnit(KAVTransData process) const;

    HostSetup m_setup;
    QString m_file;
    ArchiveInfo m_info;
    std::unique_ptr<AuditContext> m_context;
    std::unique_ptr<IVELServiceFacade> m_facade;
};
