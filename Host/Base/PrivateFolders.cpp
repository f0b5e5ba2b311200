#include "PrivateFolders.h"

#include "Exceptions.h"
#include "FileOperationHook.h"
#include "MIRFiles.h"

#include <QDir>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

const QString prefix = QStringLiteral("costaudit-");
const QString lockSuffix = QStringLiteral(".lock");
/// The run's part of a name, and a folder's own part after it.
constexpr int idLength = 6;

/// The lock of this process in one temporary folder, held while the process has folders there.
struct RunLock
{
    std::unique_ptr<QLockFile> lock;
    QString id;
    int folders = 0;
};

/// What this process has made and not yet released.
struct Registry
{
    std::mutex mutex;
    std::map<QString, RunLock> runs;              ///< by temporary folder
    std::map<QString, QString> temporaryOfFolder; ///< of each folder not yet released
    /// Locks of ended runs whose folders this process could not wholly remove: held until it ends, and then left.
    std::vector<std::unique_ptr<QLockFile>> abandonedLocks;
};

/// Never destroyed: a folder that outlives the process must keep its lock file, which the system then no longer holds,
/// so that the next run removes it.
Registry& registry()
{
    static Registry* const folders = new Registry;
    return *folders;
}

QString lockOf(const QString& temporary, const QString& id)
{
    return temporary + '/' + prefix + id + lockSuffix;
}

/// Null when a live process holds the lock, or when the file is no lock that QLockFile wrote. The lock of a process
/// that has ended is taken over, and so is one left without its content for a minute, by a process that ended as it
/// was writing it: the system's lock on the file, which a live process holds from the start, keeps that from being
/// taken however old it is.
std::unique_ptr<QLockFile> takeLock(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(60'000);
    return lock->tryLock(0) ? std::move(lock) : nullptr;
}

QString randomID()
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString id;
    for (int index = 0; index < idLength; ++index)
        id += letters[QRandomGenerator::global()->bounded(letters.size())];
    return id;
}

/// The user chose the temporary folder, perhaps by TMPDIR, and no file of the user's is concerned.
[[noreturn]] void failInTemporaryFolder(const QString& cause)
{
    throw MIRException(FailureContext::temporaryFolderSubject(), cause);
}

/// Takes the run's lock in the temporary folder before its first folder there, so that no folder is ever without one.
void lockRun(RunLock& run, const QString& temporary)
{
    errno = 0;
    for (int attempt = 0; !run.lock && attempt < 16; ++attempt) {
        run.id = randomID();
        run.lock = takeLock(lockOf(temporary, run.id));
    }
    if (!run.lock) {
        const int cause = errno; // QLockFile names no cause of its own
        failInTemporaryFolder(cause ? qt_error_string(cause) : QStringLiteral("a lock cannot be made in it"));
    }
}

/// The names that this program gives: of a run's lock, with its run's part, and of a folder of some run.
const QRegularExpression ownLockName(QRegularExpression::anchoredPattern(prefix + QStringLiteral("([A-Za-z0-9]{6})") +
                                                                         QRegularExpression::escape(lockSuffix)));
/// What follows the prefix in the name of a folder of some run.
const QString folderPart = QStringLiteral("[A-Za-z0-9]{6}-[A-Za-z0-9]{6}");
const QRegularExpression ownFolderName(QRegularExpression::anchoredPattern(prefix + folderPart));

} // namespace

QString PrivateFolders::make()
{
    const QString temporary = temporaryFolder();
    Registry& folders = registry();
    const std::lock_guard guard(folders.mutex);
    RunLock& run = folders.runs[temporary];
    const auto dropUnused = qScopeGuard([&] {
        if (run.folders == 0)
            folders.runs.erase(temporary);
    });
    if (!run.lock)
        lockRun(run, temporary);
    QTemporaryDir folder(temporary + '/' + prefix + run.id + QStringLiteral("-XXXXXX"));
    if (!folder.isValid())
        failInTemporaryFolder(folder.errorString());
    folder.setAutoRemove(false);
    QString path = includeTrailingPathDelimiter(folder.path());
    ++run.folders;
    folders.temporaryOfFolder[path] = temporary;
    return path;
}

bool PrivateFolders::release(const QString& folder)
{
    const bool removed = QDir(folder).removeRecursively();
    Registry& folders = registry();
    const std::lock_guard guard(folders.mutex);
    const auto found = folders.temporaryOfFolder.find(includeTrailingPathDelimiter(folder));
    // A folder that is still there keeps the run's lock for as long as the process lives, so that the lock is left when
    // the process ends and a later run removes the folder; ended now, the folder would look like no run's.
    if (!removed || found == folders.temporaryOfFolder.end())
        return removed;
    // The lock ends only with the run's last folder there, when it is gone.
    if (const auto run = folders.runs.find(found->second); run != folders.runs.end() && --run->second.folders == 0)
        folders.runs.erase(run);
    folders.temporaryOfFolder.erase(found);
    return true;
}

void PrivateFolders::removeAbandoned()
{
    const QDir temporary(temporaryFolder());
    for (const QString& lockName : temporary.entryList({prefix + '*' + lockSuffix}, QDir::Files)) {
        const QRegularExpressionMatch lock = ownLockName.match(lockName);
        if (!lock.hasMatch())
            continue;
        std::unique_ptr<QLockFile> abandoned = takeLock(temporary.absoluteFilePath(lockName));
        if (!abandoned)
            continue; // its run is alive, or it is no lock of ours
        const QString runFolders = prefix + lock.captured(1) + '-' + '*';
        bool removed = true;
        // Only a folder of this user: a link of that name, or another's folder, was put there by someone else, and
        // removing its content would empty what is not ours.
        for (const QFileInfo& folder :
             temporary.entryInfoList({runFolders}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
            if (ownFolderName.match(folder.fileName()).hasMatch() && folder.ownerId() == ::geteuid())
                removed = QDir(folder.absoluteFilePath()).removeRecursively() && removed;
        }
        // A folder that is still there keeps the lock, as `release` keeps it, so that a later run tries again.
        if (!removed) {
            Registry& folders = registry();
            const std::lock_guard guard(folders.mutex);
            folders.abandonedLocks.push_back(std::move(abandoned));
        }
    }
}

QString PrivateFolders::temporaryFolder()
{
    if (QString temporary = QDir::tempPath(); !temporary.isEmpty())
        return temporary;
    const QString named = qEnvironmentVariable("TMPDIR");
    return QDir::cleanPath(named.isEmpty() ? QStringLiteral("/tmp") : named);
}
