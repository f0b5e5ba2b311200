/*
 * Wraps file and folder work so that a failure becomes an exception with the operation, the path
 * and the cause. Folder work runs through `perform`, reading through openForReading and writing
 * through AtomicFile, and each of these passes FileOperationHook before it touches the disk.
 * Copying a folder is built from the listing, creating and copying functions here.
 */
#include "MIRFiles.h"

#include "FileOperationHook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr qint64 pieceSize = 256 * 1024;

// Folders go through std::filesystem, which tells why an operation failed; QDir lists an unreadable folder as empty.
fs::path toPath(const QString& path)
{
    return path.toStdU16String();
}

QString fromPath(const fs::path& path)
{
    return QString::fromStdU16String(path.generic_u16string());
}

/// Runs `action` behind the hook and turns its failure into ours.
template <class Action>
void perform(FileOperation operation, const QString& path, Action action)
{
    FileOperationHook::pass(operation, path);
    try {
        action(toPath(path));
    } catch (const fs::filesystem_error& error) {
        // The path named is the one given to `perform`, even when an entry below it caused the
        // failure.
        throwFileError(operation, path, QString::fromStdString(error.code().message()));
    }
}

/// Throws when the system cannot tell: taken for absent, a file would be left out of a result in silence.
fs::file_type typeOf(const QString& path)
{
    fs::file_type type = fs::file_type::not_found;
    if (path.isEmpty())
        return type;
    // Status follows links, so a link to a file counts as a file, and a link that points at
    // nothing as absent.
    perform(FileOperation::Read, path, [&](const fs::path& entry) { type = fs::status(entry).type(); });
    return type;
}

QString resolvedPath(const QString& path)
{
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(toPath(path), error), error);
    // When links cannot be resolved, the absolute path stands in with its links as they are.
    // Cleaning also drops a trailing "/", which callers add back where they compare.
    return QDir::cleanPath(error ? QFileInfo(path).absoluteFilePath() : fromPath(resolved));
}

QStringList findBelow(const QString& folder, const std::function<bool(const fs::directory_entry&)>& accepts)
{
    QStringList found;
    if (!directoryExists(folder))
        return found;
    perform(FileOperation::List, folder, [&](const fs::path& root) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            if (accepts(entry))
                found << fromPath(entry.path());
        }
    });
    // The iterator promises no order, so without sorting, results could differ between systems.
    found.sort();
    return found;
}

void openForReading(QFile& file)
{
    FileOperationHook::pass(FileOperation::Read, file.fileName());
    // Must come before the open, which could itself block on a pipe.
    refuseUnlessPlainFile(file.fileName());
    if (!file.open(QIODevice::ReadOnly))
        throwFileError(FileOperation::Read, file.fileName(), file.errorString());
}

/// A file that takes the place of the old one on commit, and not before.
class AtomicFile
{
public:
    explicit AtomicFile(const QString& path) : m_file(path)
    {
        FileOperationHook::pass(FileOperation::Write, path);
        // QSaveFile follows links, and would put a plain file in the place of a device or a pipe.
        if (const QFileInfo old(path); old.exists() && !old.isFile())
            throwFileError(FileOperation::Write, path, QStringLiteral("it is not a plain file"));
        check([&] { return m_file.open(QIODevice::WriteOnly); });
    }

    void write(const char* data, qint64 size)
    {
        check([&] { return m_file.write(data, size) == size; });
    }

    // QSaveFile::commit alone overlooks a failure to write out its buffer, as on a full disk.
    void commit()
    {
        // Commit is not tried after a failed flush, so incomplete content does not replace the old
        // file.
        check([&] { return m_file.flush() && m_file.commit(); });
    }

private:
    /// The system's own cause of a failure, when it gave one: after a failed write, as on a full disk, QSaveFile's
    /// error string says only "Unknown error".
    void check(const std::function<bool()>& operation)
    {
        // Successful calls do not reset errno, so an older error would otherwise be taken for the
        // cause.
        errno = 0;
        if (operation())
            return;
        // Kept at once, since the calls that build the message may change errno.
        const int cause = errno;
        throwFileError(FileOperation::Write, m_file.fileName(), cause ? qt_error_string(cause) : m_file.errorString());
    }

    // Destroyed without a commit, it discards what was written; so an exception between opening
    // and commit leaves the old file alone.
    QSaveFile m_file;
};

} // namespace

bool fileExists(const QString& path)
{
    return typeOf(path) == fs::file_type::regular;
}

bool directoryExists(const QString& path)
{
    return typeOf(path) == fs::file_type::directory;
}

QString extractFileName(const QString& path)
{
    // A separator that is missing gives -1, so a bare name starts at 0 and comes back whole. A
    // path that ends in a separator gives an empty name.
    return path.mid(std::max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}

QString includeTrailingPathDelimiter(const QString& path)
{
    if (path.isEmpty() || path.endsWith('/'))
        return path;
    return (path.endsWith('\\') ? path.chopped(1) : path) + '/';
}

bool isInsideFolder(const QString& path, const QString& folder)
{
    // The slash on both sides keeps "/a/bc" from counting as inside "/a/b", while a folder still
    // counts as inside itself.
    return (resolvedPath(path) + '/').startsWith(includeTrailingPathDelimiter(resolvedPath(folder)));
}

bool isSameFile(const QString& path, const QString& other)
{
    std::error_code error;
    return !path.isEmpty() && !other.isEmpty() && fs::equivalent(toPath(path), toPath(other), error) && !error;
}

void forceDirectories(const QString& folder)
{
    // A folder that is already there returns here without passing the hook.
    if (!QFileInfo(folder).isDir())
        perform(FileOperation::CreateFolder, folder, [](const fs::path& path) { fs::create_directories(path); });
}

QStringList findFiles(const QString& folder, const QString& mask)
{
    return findBelow(folder, [&](const fs::directory_entry& entry) {
        // The mask is matched against the file's name alone, not its path. Links to files are
        // accepted too.
        return entry.is_regular_file() && (mask.isEmpty() || QDir::match(mask, fromPath(entry.path().filename())));
    });
}

QStringList findFolders(const QString& folder)
{
    // The link test is needed because is_directory follows links, and would list a linked folder
    // whose content the iterator does not enter.
    return findBelow(folder,
                     [](const fs::directory_entry& entry) { return !entry.is_symlink() && entry.is_directory(); });
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    openForReading(file);
    QByteArray content = file.readAll();
    if (file.error() != QFile::NoError)
        throwFileError(FileOperation::Read, path, file.errorString());
    // Reading can stop early without an error, so a part of the file must not pass for the whole.
    if (!file.atEnd())
        throwFileError(FileOperation::Read, path, QStringLiteral("the file is too large"));
    return content;
}

void refuseUnlessPlainFile(const QString& path)
{
    std::error_code error;
    const fs::file_type type = fs::status(toPath(path), error).type();
    // An error of the query itself passes, since the open that follows reports the cause.
    if (!error && type != fs::file_type::regular && type != fs::file_type::not_found)
        throwFileError(FileOperation::Read, path, QStringLiteral("it is not a plain file"));
}

void writeFileAtomically(const QString& path, const QByteArray& content)
{
    AtomicFile file(path);
    file.write(content.constData(), content.size());
    file.commit();
}

void writeFileAtomically(const QString& path, const std::function<qint64(char*, qint64)>& read)
{
    AtomicFile file(path);
    std::vector<char> piece(pieceSize);
    // Only 0 ends the loop, so `read` must tell a failure by throwing, not by a negative count, as
    // the one in copyFile does.
    while (const qint64 size = read(piece.data(), pieceSize))
        file.write(piece.data(), size);
    file.commit();
}

void copyFile(const QString& source, const QString& target)
{
    QFile file(source);
    // The source is opened first, so a missing one fails before anything is prepared at the
    // target.
    openForReading(file);
    writeFileAtomically(target, [&](char* buffer, qint64 size) {
        const qint64 given = file.read(buffer, size);
        if (given < 0)
            throwFileError(FileOperation::Read, source, file.errorString());
        return given;
    });
}

void deleteFile(const QString& path)
{
    perform(FileOperation::Delete, path, [](const fs::path& file) { fs::remove(file); });
}

void deleteTree(const QString& folder)
{
    // With a trailing "/" a link would stand for the folder that it points at.
    perform(FileOperation::Delete, QDir::cleanPath(folder), [](const fs::path& root) { fs::remove_all(root); });
}

void VELFileUtils::copyDirectory(const QString& source, const QString& target, bool contentsOnly, bool skipHidden,
                                 bool skipEmptyFolders, bool recursive, bool overwrite)
{
    if (!directoryExists(source))
        throwFileError(FileOperation::List, source, QStringLiteral("there is no such folder"));
    if (target.isEmpty())
        throwFileError(FileOperation::CreateFolder, target, QStringLiteral("the name is empty"));

    const QString from = includeTrailingPathDelimiter(resolvedPath(source));
    const QString into = includeTrailingPathDelimiter(resolvedPath(target));
    // Copying "/a/src" to "/b" goes to "/b/src/", or with `contentsOnly` to "/b/". The name comes
    // from the source as given, so a linked folder keeps the link's name.
    const QString to = contentsOnly ? into : into + QDir(QDir::cleanPath(source)).dirName() + '/';
    // The second case is copying "/a/src" to "/a", which would lead back to "/a/src".
    if (into == from || to == from)
        throwFileError(FileOperation::Write, target, QStringLiteral("a folder cannot be copied onto itself"));

    const bool targetIsInside = into.startsWith(from);
    const auto wanted = [&](const QString& path) {
        // Works because the listings start from `from` and so begin each path with it.
        const QString relative = path.mid(from.size());
        // With "/a" copied to "/a/backup", whatever lies in the backup is left out, and so is that
        // folder itself, thanks to the added "/". The "/" before the relative path lets a hidden
        // entry at the top match "/." as well; what lies below a hidden folder matches through
        // that folder's name.
        return !(targetIsInside && (path + '/').startsWith(into)) && (recursive || !relative.contains('/')) &&
               !(skipHidden && ('/' + relative).contains(QLatin1String("/.")));
    };

    // Both lists are complete before anything is created, so the copy does not meet its own
    // output. Files are listed at full depth even when `recursive` is off, and `wanted` then drops
    // the deeper ones.
    const QStringList files = findFiles(from);
    const QStringList folders = recursive && !skipEmptyFolders ? findFolders(from) : QStringList();
    forceDirectories(to);
    for (const QString& folder : folders) {
        if (wanted(folder))
            forceDirectories(to + folder.mid(from.size()));
    }
    for (const QString& file : files) {
        const QString copy = to + file.mid(from.size());
        if (!wanted(file) || (!overwrite && fileExists(copy)))
            continue;
        // With `skipEmptyFolders` the loop above has nothing to do, and folders arise here as
        // files need them.
        forceDirectories(QFileInfo(copy).path());
        copyFile(file, copy);
    }
}
