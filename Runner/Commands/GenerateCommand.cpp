#include "Command.h"

namespace {

struct Generate
{
    QString priced;
    QString audit;
    bool rateLock = false;

    void declare(CLI::App& app)
    {
        addFile(app, "PRICED", priced, "The priced project or unit (.vel5, .vel4)");
        addFile(app, "-o,--output", audit, "The audit to write (.kav5)");
        app.add_flag("--rate-lock", rateLock, "Lock the composite rates at the submitted ones");
    }

    void run(const Invocation& call) const
    {
        checkInput(priced, FileKind::Priced);
        const auto writing = checkOutput(audit, FileKind::CurrentAudit, {priced});
        const HostSession session(call.setup, priced);
        session.write(session.read(rateLock ? KAVTransData::RateLock : KAVTransData::Standard), audit);
    }
};

const Command generate(std::in_place_type<Generate>, "generate", "Make an audit of a priced project or unit");

} // namespace
