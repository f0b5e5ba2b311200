/*
 * Lets a replaceable hook refuse a file operation; a refusal goes through throwFileError and so
 * reads like a real failure of that path.
 */
#include "FileOperationHook.h"

#include "Exceptions.h"

namespace {

Replaceable<FileOperationHook::Function> installedHook;

} // namespace

void throwFileError(FileOperation operation, const QString& path, const QString& cause)
{
    throw MIRException(FailureContext::subjectOf(operation, path), cause);
}

FileOperationHook::Scope::Scope(Function hook) : Replaceable<Function>::Scope(installedHook, std::move(hook)) {}

void FileOperationHook::pass(FileOperation operation, const QString& path)
{
    // With no hook installed, each operation goes on.
    if (const auto hook = installedHook.get(); hook && !(*hook)(operation, path))
        throwFileError(operation, path, QStringLiteral("the operation was refused"));
}
