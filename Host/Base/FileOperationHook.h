#pragma once

#include "Replaceable.h"

#include <QString>

#include <functional>

enum class FileOperation { Read, Write, Delete, CreateFolder, List };

/// Throws the MIRException of a failed file operation, as in `Cannot read "path": cause`, naming the path as the user
/// knows it (see FailureContext::subjectOf).
[[noreturn]] void throwFileError(FileOperation operation, const QString& path, const QString& cause);

/// The one point that every reading or changing file operation of the host passes before it touches the disk, so
/// that an interrupted program, or a test, can make any of them fail.
class FileOperationHook
{
public:
    /// Answers whether the operation may go on. Called on the operation's thread, so perhaps on several at once.
    using Function = std::function<bool(FileOperation operation, const QString& path)>;

    /// Installs a hook while it lives.
    class Scope : Replaceable<Function>::Scope
    {
    public:
        explicit Scope(Function hook);
    };

    /// Throws as a failed operation does when the installed hook refuses.
    static void pass(FileOperation operation, const QString& path);
};
