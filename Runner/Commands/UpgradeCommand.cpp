#include "Command.h"
#include "TerminalText.h"

namespace {

struct Upgrade
{
    QString audit;
    QString output;

    void declare(CLI::App& app)
    {
        addFile(app, "AUDIT", audit, "The audit project or unit (.kav5, .kav4)");
        addFile(app, "-o,--output", output, "The upgraded audit to write (.kav5)");
    }

    void run(const Invocation& call) const
    {
        checkInput(audit, FileKind::Audit);
        const auto writing = checkOutput(output, FileKind::CurrentAudit, {audit});
        const HostSession session(call.setup, audit);
        const OpenFile open = session.read();
        // Replacing the output is the last step: messages that cannot be printed fail the command before it.
        if (!open.messages.isEmpty())
            print(printable(open.messages).toUtf8() + '\n');
        session.write(open, output);
    }
};

const Command upgrade(std::in_place_type<Upgrade>, "upgrade", "Bring an audit onto the current templates");

} // namespace
