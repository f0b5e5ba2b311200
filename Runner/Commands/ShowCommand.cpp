/*
 * Registers the command that passes a file, an optional node number and the password of the setup
 * to showFile, and prints the text that comes back as UTF-8.
 */
#include "Command.h"
#include "Show.h"

namespace {

struct Show
{
    QString file;
    std::optional<int> nodeID;

    void declare(CLI::App& app)
    {
        addFile(app, "FILE", file, "A priced file or an audit");
        app.add_option("--unit", nodeID, "Show this node's bills in place of the project tree")->type_name("NODE_ID");
    }

    void run(const Invocation& call) const
    {
        noteInput(file);
        print(showFile(file, nodeID, call.setup.password).toUtf8());
    }
};

const Command show(std::in_place_type<Show>, "show", "Print the submitted and audited amounts");

} // namespace
