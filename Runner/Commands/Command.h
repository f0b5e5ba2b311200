#pragma once

#include "FailureContext.h"
#include "HostSession.h"

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>

#include <functional>
#include <map>

/// What a command is run with. The engine has been given its data folder.
struct Invocation
{
    HostSetup setup;
    /// Whether windows may be opened; otherwise there is no QApplication.
    bool windowed = false;
};

/// One command of the program. Each is a constant in a file of its own, which is all that adding one takes:
///
///     struct Show
///     {
///         void declare(CLI::App& app);           // binds the arguments to members
///         void run(const Invocation& call) const; // prints its results; throws on failure
///     };
///     const Command show(std::in_place_type<Show>, "show", "Print a file's figures");
struct Command
{
    using Action = std::function<void(const Invocation&)>;

    template <class Arguments>
    Command(std::in_place_type_t<Arguments>, const char* commandName, const char* commandSummary)
        : name(commandName), summary(commandSummary), declare([](CLI::App& app) -> Action {
              const auto arguments = std::make_shared<Arguments>();
              arguments->declare(app);
              return [arguments](const Invocation& call) { runOnInputs([&] { arguments->run(call); }); };
          })
    {
        all().emplace(name, this);
    }

    /// By name.
    static std::map<std::string, const Command*>& all();

    const char* name;
    const char* summary;
    Action (*declare)(CLI::App& app);
};

/// Declares a file that must be given: a positional argument, or an option when `name` begins with "-".
void addFile(CLI::App& app, const std::string& name, QString& file, const std::string& description);

enum class FileKind {
    Priced,
    Audit,
    /// What the library writes. Under an older audit's extension it would be read back as one, with its rates locked.
    CurrentAudit,
};

/// These throw MIRException for a file whose extension is of another kind, and for an output that is an input.
/// `checkInput` also notes the file as one that the command works on. While the scope that `checkOutput` gives lives,
/// the command's work makes that file.
void checkInput(const QString& file, FileKind kind);
[[nodiscard]] std::unique_ptr<FailureContext::OutputScope> checkOutput(const QString& file, FileKind kind,
                                                                       const QStringList& inputs = {});

/// Notes a file that the command works on, of whatever kind.
void noteInput(const QString& file);
/// Runs a command. A failure deep in a project names a node, an entry or a row, and when it says nothing of the file
/// that holds them, that is the one file that the command works on.
void runOnInputs(const std::function<void()>& run);

/// Writes a result to the standard output, as it stands.
void print(const QByteArray& utf8);
