#pragma once

#include "Exceptions.h"
#include "FailureContext.h"
#include "FileOperationHook.h"
#include "PrivateFolders.h"

/// A private path for a library that insists on a file of its own; whatever is put there goes with this object. While
/// it lives, a failure on the path concerns `purpose`, the file that the user knows, and names the temporary folder.
class ScratchFile
{
public:
    /// `entry` is what the path holds of `purpose`, when it is one of its entries.
    ScratchFile(FileOperation operation, const QString& purpose, const QString& entry = {})
        : m_folder(makeFolder(operation, purpose)),
          m_path(m_folder + (entry.isEmpty() ? QStringLiteral("scratch") : entry)),
          m_scope(entry.isEmpty() ? m_path : m_folder, purpose,
                  operation == FileOperation::Read ? FailureContext::Holds::Input : FailureContext::Holds::Output)
    {}
    ~ScratchFile() { PrivateFolders::release(m_folder); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const QString& path() const { return m_path; }

private:
    static QString makeFolder(FileOperation operation, const QString& purpose)
    {
        FileOperationHook::pass(operation, purpose);
        try {
            return PrivateFolders::make();
        } catch (const MIRException& failure) {
            throw MIRException(FailureContext::subjectOf(operation, purpose),
                               QStringLiteral("no folder can be made in %1: %2")
                                   .arg(FailureContext::temporaryFolderText(), failure.cause()));
        }
    }

    QString m_folder;
    QString m_path;
    FailureContext::FolderScope m_scope;
};
