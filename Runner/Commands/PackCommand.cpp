#include "Command.h"
#include "Dump.h"

namespace {

struct Pack
{
    QString json;
    QString priced;

    void declare(CLI::App& app)
    {
        addFile(app, "JSON", json, "What `dump` prints for a priced file");
        addFile(app, "-o,--output", priced, "The priced file to write (.vel5)");
    }

    void run(const Invocation& call) const
    {
        const auto writing = checkOutput(priced, FileKind::Priced, {json});
        packFile(json, priced, call.setup.password);
    }
};

const Command pack(std::in_place_type<Pack>, "pack", "Make a priced file from JSON");

} // namespace
