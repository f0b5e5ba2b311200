#include "Command.h"
#include "Outdated.h"

namespace {

struct Sample
{
    QString output;
    SampleOptions options;
    bool outdated = false;

    void declare(CLI::App& app)
    {
        addFile(app, "OUT", output, "The priced file to write (.vel5), or the outdated audit (.kav5, .kav4)");
        app.add_option("--units", options.units, "Units of the project")
            ->check(CLI::Range(1, 1000))
            ->capture_default_str();
        app.add_option("--bills", options.bills, "Bills of each unit")
            ->check(CLI::Range(1, 100000))
            ->capture_default_str();
        app.add_option("--seed", options.seed, "The same seed gives the same project")->capture_default_str();
        app.add_flag("--revised", options.revised, "The project after an auditor's changes");
        app.add_flag("--single-unit", options.singleUnit, "One unit in place of a project");
        app.add_flag("--outdated", outdated, "Its audit, of an older version and on older templates");
    }

    void run(const Invocation& call) const
    {
        const auto writing = checkOutput(output, outdated ? FileKind::Audit : FileKind::Priced);
        if (outdated)
            return writeOutdatedSample(call.setup, output, options);
        writeSample(output, options, call.setup.password);
    }
};

const Command sample(std::in_place_type<Sample>, "sample", "Write a plausible priced project");

} // namespace
