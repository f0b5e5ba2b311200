#pragma once

// Files and folders. Every failure throws MIRException naming the file and the cause. Any thread may call.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

bool fileExists(const QString& path);
bool directoryExists(const QString& path);

/// What follows the last "/" or "\".
QString extractFileName(const QString& path);
/// The path ending in "/". An empty path stays empty, so that it never comes to mean the root.
QString includeTrailingPathDelimiter(const QString& path);
/// Whether `path` is `folder` or lies below it, once links and ".." are resolved. Neither need exist.
bool isInsideFolder(const QString& path, const QString& folder);

/// Whether both paths name one file, by its device and its number there: also through a link, a second name of the
/// same file, or a folder mounted at another path. False when either is absent.
bool isSameFile(const QString& path, const QString& other);

/// Creates the folder and its missing parents.
void forceDirectories(const QString& folder);

/// The files at any depth below `folder` whose names match the wildcard `mask` (all for an empty one), sorted, each
/// as `folder` + "/" + its relative path. None when the folder is absent. Links to folders are not followed.
QStringList findFiles(const QString& folder, const QString& mask = {});
/// The folders at any depth below `folder`, in the same form.
QStringList findFolders(const QString& folder);

QByteArray readFile(const QString& path);

/// Throws, naming the file, when something other than a plain file stands at `path`, as a folder, a pipe or a device
/// does: opening a pipe waits for a writer, and a device may never end. What is absent passes, for opening to tell.
void refuseUnlessPlainFile(const QString& path);

/// Replaces the file in one step: after a failure the old file is whole. Its folder must exist.
void writeFileAtomically(const QString& path, const QByteArray& content);

/// The same for content that comes in pieces: `read` fills the buffer and returns the bytes given, 0 at the end. An
/// exception from it passes on and leaves the old file whole.
void writeFileAtomically(const QString& path, const std::function<qint64(char* buffer, qint64 size)>& read);

/// Replaces `target` atomically with a copy of `source`.
void copyFile(const QString& source, const QString& target);

/// What is absent counts as deleted. A link is deleted, never what it points at.
void deleteFile(const QString& path);
void deleteTree(const QString& folder);

namespace VELFileUtils {

/// Copies the folder itself into `target`, giving `target`/<its name>/..., or with `contentsOnly` straight into
/// `target`. A target that lies inside the source is left out of the copy. Without `overwrite` files that are already
/// there are kept. An absent source is a failure: test an optional folder with directoryExists first.
void copyDirectory(const QString& source, const QString& target, bool contentsOnly = false, bool skipHidden = false,
                   bool skipEmptyFolders = false, bool recursive = true, bool overwrite = true);

} // namespace VELFileUtils
