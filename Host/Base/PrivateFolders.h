#pragma once

#include <QString>

/// The program's private folders in the temporary folder. A process that has folders there holds a lock there,
/// "costaudit-RUN.lock", taken before its first folder and ended after its last; its folders are named
/// "costaudit-RUN-XXXXXX". The system ends the lock with the process, however that ends, so a later run can tell the
/// folders of runs that no longer exist. Safe on any thread.
namespace PrivateFolders {

/// A new folder that only this user can enter, ending in "/". Throws MIRException. The caller releases it.
QString make();
/// Removes the folder, then ends its lock. False when not all of it could be removed: the lock is then kept until the
/// process ends, and a later run removes the folder. Releasing it again tries once more.
bool release(const QString& folder);
/// Removes the folders of runs that ended without removing them, and nothing else: never the folder of a live run,
/// nor one without a lock of the program's own.
void removeAbandoned();

/// The folder that holds the private folders: the system's temporary folder, or the one that TMPDIR names even when
/// it does not exist, so that making a folder there fails and tells why.
QString temporaryFolder();

} // namespace PrivateFolders
