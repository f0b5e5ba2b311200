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
        checkOutput(output, FileKind::CurrentAudit, {audit});
        const HostSession session(call.setup, audit);
        const OpenFile open = session.read();
        session.write(open, output);
        if (!open.messages.isEmpty())
            print(printable(open.messages).toUtf8() + '\n');
    }
};

const Command upgrade(std::in_place_type<Upgrade>, "upgrade", "Bring an audit onto the current templates");

} // namespace
