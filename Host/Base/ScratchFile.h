#pragma once

#include "Exceptions.h"
#include "FileOperationHook.h"
#include "PrivateFolders.h"

/// A private path for a library that insists on a file of its own; whatever is put there goes with this object. A
/// message that names the path is shown with the temporary folder in its place, as PrivateFolders::nameUserFiles says.
class ScratchFile
{
public:
    /// A failure is reported as one of `operation` on `purpose`, the file that the user knows.
    ScratchFile(FileOperation operation, const QString& purpose) : m_folder(makeFolder(operation, purpose)) {}
    ~ScratchFile() { PrivateFolders::release(m_folder); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    QString path() const { return m_folder + QStringLiteral("scratch"); }

private:
    static QString makeFolder(FileOperation operation, const QString& purpose)
    {
        FileOperationHook::pass(operation, purpose);
        try {
            return PrivateFolders::make();
        } catch (const MIRException& failure) {
            throwFileError(operation, purpose, QStringLiteral("no temporary folder: ") + failure.message());
        }
    }

    QString m_folder;
};
