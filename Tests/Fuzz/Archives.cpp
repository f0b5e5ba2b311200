/*
 * Writes small archives to a fixed path for each kind and puts whatever a fuzzer stores there
 * through the real readers and writers. fuzzArchive watches the file operations while the input is
 * opened, saved as a copy and opened again, and then checks that the temporary folder is empty.
 * One sandbox per process owns the archives and that folder, so inputs have to be handled one at a
 * time.
 */
#include "Archives.h"

#include "FileOperationHook.h"
#include "Fuzzer.h"
#include "MIRFiles.h"
#include "NewProject.h"
#include "OneBillUnit.h"
#include "VELProjectReader.h"
#include "VELProjectWriter.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

/// Holds the archives, and the folder of the process's temporary files.
class Sandbox
{
public:
    Sandbox()
    {
        forceDirectories(m_temporary);
        // QDir::tempPath() follows TMPDIR on Unix, so temporary files made from now on land in the
        // sandbox. m_folder was created earlier, in the system's own temporary folder.
        qputenv("TMPDIR", m_temporary.toLocal8Bit());
    }

    QString path(const QString& name) const { return m_folder.filePath(name); }
    // Hidden entries are asked for explicitly, or a leftover dot file would go unnoticed.
    bool isClean() const { return QDir(m_temporary).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

    /// The temporary folder is the program's to use, but only through private folders in it.
    bool isInPrivateFolder(const QString& path) const
    {
        // Takes the first part of the path below the temporary folder. For abc/x.ini that is abc,
        // which passes if it is an existing folder; a file x.ini directly in the temporary folder
        // does not pass, nor does a path outside, which begins with "..". cleanPath comes first,
        // so that abc/../../x cannot pass as abc.
        const QString first = QDir(m_temporary).relativeFilePath(QDir::cleanPath(path)).section('/', 0, 0);
        return !first.isEmpty() && !first.startsWith('.') && directoryExists(m_temporary + '/' + first);
    }

private:
    QTemporaryDir m_folder;
    // Must stand after m_folder, which path() uses.
    QString m_temporary = path("temporary");
};

const Sandbox& sandbox()
{
    // Created at the first call, which also sets TMPDIR.
    static const Sandbox instance;
    return instance;
}

std::unique_ptr<IVELDataProvider> open(ArchiveKind kind, const QString& file)
{
    QString password = archivePassword;
    if (kind == ArchiveKind::Unit) {
        IVELJobDataProvider* unit = nullptr;
        VELBaseJobProjectReader(nullptr, nullptr)
            .read(file, password, false, false, true, false, {}, &unit, false, false);
        return std::unique_ptr<IVELDataProvider>(unit);
    }
    IVELBidDataProvider* project = nullptr;
    bool updated = false;
    VELBidProjectReader(nullptr, nullptr).read(file, &project, password, updated, false, true, false, false, false);
    // Takes ownership before the checks below, so the project is freed if one of them throws.
    std::unique_ptr<IVELDataProvider> provider(project);
    for (const IVELJobFileInfo* entry : project->getNodeFileInfos()) {
        require(isInsideFolder(entry->getFilePath(), project->getORBFilesPath()), "an entry stays in the files folder");
        // A refusal with a MIRException is accepted; an exception of another type gets out and
        // counts as a finding.
        attempt<MIRException>([&] { project->getNodeTemplateHashIdent(entry->getNodeID()); });
    }
    return provider;
}

void saveCopy(ArchiveKind kind, const QString& copy)
{
    readArchiveInfo(archivePath(kind), archivePassword);
    const auto provider = open(kind, archivePath(kind));
    VELInstallPathUtils::getKAVRegionPath(VELInstallPathUtils::getDataPath(), provider->getRegion());
    // Writes a value read from the input back under a new name, so the copy must be able to hold
    // it.
    provider->setIdentValue("Copy", provider->getIdentValue(TemplateIdents::hash));
    provider->setPassWord({}); // deriving the keys would take most of the time
    provider->saveToFile(copy, provider->getOverviewFile());
}

} // namespace

QString archivePath(ArchiveKind kind)
{
    return sandbox().path(kind == ArchiveKind::Project ? "input.vel5" : "input.vel4");
}

void writeSmallArchive(ArchiveKind kind, const QString& password)
{
    const QString file = archivePath(kind);
    const ORBModel unit = OneBillUnit(loadPricedTemplate(Template::BillUnit)).model();
    if (kind == ArchiveKind::Unit) {
        const auto provider = createSingleUnit(unit, "HeBei");
        provider->setPassWord(password);
        return VELJobProjectWriter().write(file, provider.get(), {}, {});
    }
    const NewProject project("学校", "HeBei");
    project.addNode(project.root(), NodeType::Unit, "土建", unit);
    project.provider().setPassWord(password);
    project.save(file);
}

void fuzzArchive(ArchiveKind kind)
{
    // Turns input.vel5 into copy.vel5; the suffix stays, and with it the kind.
    const QString copy = QString(archivePath(kind)).replace("/input.", "/copy.");
    // Stays in force to the end of the function, so opening the copy is watched too.
    const FileOperationHook::Scope guard([&](FileOperation operation, const QString& path) {
        // A private folder has no name yet when it is asked for, and goes by that of its parent.
        const bool isNewPrivateFolder = operation == FileOperation::CreateFolder && path == QDir::tempPath();
        const bool changes =
            operation != FileOperation::Read && operation != FileOperation::List && !isNewPrivateFolder;
        require(!changes || path == copy || sandbox().isInPrivateFolder(path), "nothing is written to " + path);
        return true;
    });
    // An input may be refused, and then there is no copy to open. Once a copy is saved, nothing
    // catches a refusal to open it, so that ends in a finding.
    if (attempt<MIRException>([&] { saveCopy(kind, copy); }))
        open(kind, copy);
    // Both providers are destroyed by now, so their work folders must be gone.
    require(sandbox().isClean(), "no temporary file is left");
}
