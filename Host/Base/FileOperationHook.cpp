#include "FileOperationHook.h"

#include "Exceptions.h"

namespace {

Replaceable<FileOperationHook::Function> installedHook;

QString verbOf(FileOperation operation)
{
    switch (operation) {
    case FileOperation::Read:
        return QStringLiteral("read");
    case FileOperation::Write:
        return QStringLiteral("write");
    case FileOperation::Delete:
        return QStringLiteral("delete");
    case FileOperation::CreateFolder:
        return QStringLiteral("create the folder");
    case FileOperation::List:
        return QStringLiteral("list the folder");
    }
    return {};
}

} // namespace

QString fileErrorText(FileOperation operation, const QString& path, const QString& cause)
{
    return QStringLiteral("Cannot %1 \"%2\": %3").arg(verbOf(operation), path, cause);
}

void throwFileError(FileOperation operation, const QString& path, const QString& cause)
{
    throw MIRException(fileErrorText(operation, path, cause));
}

FileOperationHook::Scope::Scope(Function hook) : Replaceable<Function>::Scope(installedHook, std::move(hook)) {}

void FileOperationHook::pass(FileOperation operation, const QString& path)
{
    if (const auto hook = installedHook.get(); hook && !(*hook)(operation, path))
        throwFileError(operation, path, QStringLiteral("the operation was refused"));
}
