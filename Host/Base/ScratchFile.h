#pragma once

#include "FileOperationHook.h"

#include <QTemporaryDir>

/// A private path for a library that insists on a file of its own; whatever is put there goes with this object.
class ScratchFile
{
public:
    /// A failure is reported as one of `operation` on `purpose`, the file that the user knows.
    ScratchFile(FileOperation operation, const QString& purpose)
    {
        FileOperationHook::pass(operation, purpose);
        if (!m_folder.isValid())
            throwFileError(operation, purpose, QStringLiteral("no temporary folder: ") + m_folder.errorString());
    }

    QString path() const { return m_folder.filePath(QStringLiteral("scratch")); }

private:
    QTemporaryDir m_folder;
};
