#include "Ratios.h"

#include <algorithm>
#include <functional>
#include <iomanip>
#include <stdexcept>

namespace bench {
namespace {

struct Declaration
{
    std::string title;
    Target target;
    /// Throws std::out_of_range when a result is missing.
    std::function<double(const Results&)> measure;
};

std::vector<Declaration>& declarations()
{
    static std::vector<Declaration> all;
    return all;
}

double bestTime(const Results& results, const std::string& name)
{
    return std::ranges::min(results.at(name).seconds);
}

} // namespace

Ratio::Ratio(std::string title, std::string numerator, std::vector<std::string> denominator, Target target)
{
    const auto measure = [=](const Results& results) {
        double sum = 0;
        for (const std::string& name : denominator)
            sum += bestTime(results, name);
        return bestTime(results, numerator) / sum;
    };
    declarations().push_back({std::move(title), target, measure});
}

Figure::Figure(std::string title, std::string benchmarkName, std::string counter, Target target)
{
    const auto measure = [=](const Results& results) {
        std::vector<double> values = results.at(benchmarkName).counters.at(counter);
        std::ranges::sort(values);
        return values[values.size() / 2];
    };
    declarations().push_back({std::move(title), target, measure});
}

bool reportTargets(const Results& results, bool isFiltered, std::ostream& out)
{
    bool allMet = true;
    out << "\nresult   measured   target\n" << std::fixed << std::setprecision(3);
    for (const auto& [title, target, measure] : declarations()) {
        try {
            const double value = measure(results);
            const bool met = target.isUpperLimit ? value <= target.limit : value >= target.limit;
            allMet &= met;
            out << (met ? "met    " : "MISSED ") << std::setw(10) << value
                << (target.isUpperLimit ? "   at most  " : "   at least ") << std::setw(8) << target.limit << "   "
                << title << '\n';
        } catch (const std::out_of_range&) {
            if (isFiltered)
                continue;
            allMet = false;
            out << "MISSED  no result" << std::setw(23) << "" << title << '\n';
        }
    }
    return allMet;
}

} // namespace bench
