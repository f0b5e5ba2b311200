#include "Command.h"
#include "Dump.h"

namespace {

struct Dump
{
    QString file;

    void declare(CLI::App& app) { addFile(app, "FILE", file, "A priced file or an audit"); }
    void run(const Invocation& call) const
    {
        noteInput(file);
        writeDump(file, call.setup.password, print);
    }
};

const Command dump(std::in_place_type<Dump>, "dump", "Print all that a file holds as JSON");

} // namespace
