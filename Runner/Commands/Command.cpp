#include "Command.h"

#include "FileKinds.h"
#include "FileOperationHook.h"
#include "MIRFiles.h"

#include <QFileInfo>

#include <iostream>

namespace {

void checkKind(FileOperation operation, const QString& file, FileKind kind)
{
    struct Rule
    {
        bool (*fits)(const QString& file);
        const char* advice;
    };
    static const std::map<FileKind, Rule> rules{
        {FileKind::Priced, {SUDFileUtils::isYSFile, "the name of a priced file ends in .vel5 or .vel4"}},
        {FileKind::Audit, {SUDFileUtils::isSHFile, "the name of an audit ends in .kav5 or .kav4"}},
        {FileKind::CurrentAudit, {VELFileExtUtils::isKAV5File, "the name of a new audit ends in .kav5"}},
    };
    if (const Rule& rule = rules.at(kind); !rule.fits(file))
        throwFileError(operation, file, QString::fromLatin1(rule.advice));
}

/// The files that a command works on.
QStringList& inputs()
{
    static QStringList files;
    return files;
}

} // namespace

std::map<std::string, const Command*>& Command::all()
{
    static std::map<std::string, const Command*> commands;
    return commands;
}

void addFile(CLI::App& app, const std::string& name, QString& file, const std::string& description)
{
    const auto store = [&file, name](const std::string& value) {
        file = QString::fromStdString(value);
        if (file.toStdString() != value) // it would name another file
            throw CLI::ValidationError(name, "the file name is not UTF-8");
        if (file.startsWith(u':')) // Qt would look among the program's resources
            file.prepend(QStringLiteral("./"));
    };
    app.add_option_function<std::string>(name, store, description)->required()->type_name("FILE");
}

void checkInput(const QString& file, FileKind kind)
{
    noteInput(file);
    checkKind(FileOperation::Read, file, kind);
}

void noteInput(const QString& file)
{
    inputs() << file;
}

void runOnInputs(const std::function<void()>& run)
{
    try {
        run();
    } catch (...) {
        if (inputs().size() == 1)
            FailureContext::concern({.file = inputs().front()});
        throw;
    }
}

std::unique_ptr<FailureContext::OutputScope> checkOutput(const QString& file, FileKind kind, const QStringList& inputs)
{
    // By identity and not by path: a second name of the input, or its folder mounted elsewhere, is the input too.
    for (const QString& input : inputs) {
        if (isSameFile(file, input))
            throwFileError(FileOperation::Write, file, QStringLiteral("it is the input"));
    }
    checkKind(FileOperation::Write, file, kind);
    return std::make_unique<FailureContext::OutputScope>(file);
}

void print(const QByteArray& utf8)
{
    // The failure is the standard output's: it names no input, nor an entry of one that was being printed.
    if (!std::cout.write(utf8.data(), utf8.size()).flush())
        throw MIRException::named(QStringLiteral("Cannot write to the standard output"));
}
