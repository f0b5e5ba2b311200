#include "Command.h"
#include "EditScript.h"

namespace {

struct Edit
{
    QString audit;
    QString commands;
    QString output;

    void declare(CLI::App& app)
    {
        addFile(app, "AUDIT", audit, "The audit of a project or unit (.kav5, .kav4)");
        addFile(app, "COMMANDS", commands, "A JSON array of delete, set and replace commands");
        addFile(app, "-o,--output", output, "The audit to write (.kav5)");
    }

    void run(const Invocation& call) const
    {
        checkInput(audit, FileKind::Audit);
        const auto writing = checkOutput(output, FileKind::CurrentAudit, {audit, commands});
        const EditScript script(commands);
        const HostSession host(call.setup, audit);
        EditSession session(host);
        script.runOn(session);
        session.save(output);
    }
};

const Command edit(std::in_place_type<Edit>, "edit", "Delete, change and replace rows of an audit");

} // namespace
