#include "Commands/Command.h"
#include "Interruption.h"
#include "KAVPopupProgressForm.h"
#include "MIRFiles.h"
#include "PrivateFolders.h"
#include "TerminalProgress.h"
#include "TerminalText.h"
#include "VELSysUtils.h"

#include <QApplication>
#include <QDir>
#include <QTextCodec>

#include <csignal>
#include <iostream>
#include <sstream>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {

enum ExitCode { Done = 0, Failed = 1, WrongUsage = 2 };

/// A failure's message names what it concerns already, as the user knows it.
void printError(const QString& message)
{
    std::cerr << "costaudit: " << printable(message).toStdString() << '\n';
}

/// A run prints its results and, on failure, the one line of its error. Qt's warnings are of things that a user cannot
/// act on, and so is the host's of a second failure met while the first one unwinds. Qt's window systems abort when
/// they find no display.
void quietenWarnings(bool windowed)
{
    static bool hasWindows = false;
    hasWindows = windowed;
    static const QtMessageHandler standard =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type == QtFatalMsg && hasWindows && !QGuiApplication::primaryScreen()) {
                printError(QStringLiteral("Cannot open a window: no display is available"));
                std::_Exit(Failed);
            }
            if (type != QtWarningMsg && type != QtInfoMsg)
                standard(type, context, message);
        });
}

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv, bool windowed)
{
    quietenWarnings(windowed);
    if (!windowed)
        return std::make_unique<QCoreApplication>(argc, argv);
#ifdef __SANITIZE_ADDRESS__
    const __lsan::ScopedDisabler ignoreLeaks; // Qt's offscreen platform never frees its screen
#endif
    return std::make_unique<QApplication>(argc, argv);
}

std::unique_ptr<IKAVProgressForm> makeProgressForm(bool windowed)
{
    if (windowed)
        return std::make_unique<KAVPopupProgressForm>();
    return isErrorStreamATerminal() ? std::make_unique<TerminalProgress>(std::cerr) : nullptr;
}

/// The library and the data folder lie beside the folder of the executable.
HostSetup findInstallation()
{
    const QString root = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    const QString dataPath = root + QStringLiteral("/share/costaudit");
    if (!directoryExists(dataPath))
        throw MIRException(QStringLiteral("The data folder \"%1\" is missing").arg(dataPath));
    return {loadPlugin(root + QStringLiteral("/lib")), dataPath};
}

/// The password as the user gave it. Bytes that are not UTF-8 would each become one replacement character, so that
/// any other such bytes of that length would open what it locks: those are refused, and UTF-8 ones are kept as given.
QString passwordOfEnvironment()
{
    const QByteArray given = qgetenv("COSTAUDIT_PASSWORD");
    QString password = QString::fromUtf8(given);
    if (password.toUtf8() != given)
        throw MIRException(QStringLiteral("The password in COSTAUDIT_PASSWORD is not UTF-8 text"));
    return password;
}

/// Each worker thread holds a few files and a descriptor of its own for its events, and the main thread some more; a
/// thread that cannot have its descriptor ends the process, with its work folders left behind.
int openFilesOfARun()
{
    constexpr int mainThread = 32;
    constexpr int workerThread = 4;
    return mainThread + workerThread * VELSysUtils::getCPUCount();
}

void run(const Command::Action& action, bool windowed, char** argv)
{
    VELSysUtils::reserveOpenFiles(openFilesOfARun());
    // A write beyond the system's bound on the size of a file fails, as on a full disk, and the work unwinds; the
    // signal would end the program with its work folders left behind and no message.
    std::signal(SIGXFSZ, SIG_IGN);
    const InterruptionScope interruption;
    // File names are UTF-8 whatever the locale: some in the data folder are Chinese.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    int argc = 1; // the arguments are ours, and none is Qt's
    const std::unique_ptr<QCoreApplication> application = makeApplication(argc, argv, windowed);
    // A run that was killed could not remove its folders.
    PrivateFolders::removeAbandoned();
    const std::unique_ptr<IKAVProgressForm> form = makeProgressForm(windowed);

    Invocation call{findInstallation(), windowed};
    call.setup.password = passwordOfEnvironment();
    call.setup.progressForm = form.get();
    call.setup.entryPoints.initEngine(call.setup.dataPath);
    action(call);
}

} // namespace

int main(int argc, char** argv)
try {
    CLI::App app("Makes and inspects audits of priced construction projects.", "costaudit");
    app.footer("A password is taken from COSTAUDIT_PASSWORD, and stays on the files that are written.\n"
               "Exit codes: 0 done, 1 failed or refused, 2 wrong usage.");
    app.require_subcommand(0, 1)->fallthrough();
    bool windowed = false;
    app.add_flag("--window", windowed, "Show progress and messages in windows");

    std::map<const CLI::App*, Command::Action> actions;
    for (const auto& [name, command] : Command::all()) {
        CLI::App* arguments = app.add_subcommand(name, command->summary);
        actions[arguments] = command->declare(*arguments);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        std::ostringstream help; // what is asked for, such as --help; a wrong usage goes to the standard error
        const int code = app.exit(error, help);
        print(QByteArray::fromStdString(help.str()));
        return code == Done ? Done : WrongUsage;
    }
    if (app.get_subcommands().empty()) {
        std::cerr << app.help();
        return WrongUsage;
    }
    run(actions.at(app.get_subcommands().front()), windowed, argv);
    return Done;
} catch (...) {
    printError(currentExceptionMessage());
    return Failed;
}
