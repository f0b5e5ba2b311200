#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

/// Speed targets. Each compares benchmarks of one run, so it means the same on any machine. A file declares its own
/// beside its benchmarks:
///
///     const bench::Ratio lookup("findByID, 100x the rows", "findByID/200000", {"findByID/2000"}, bench::atMost(3));
///     const bench::Figure memory("bytes a cell", "loadModel", "bytesPerCell", bench::atMost(24));
///
/// A benchmark is named by its function and arguments, without suffixes such as "/real_time" or "/iterations:1".
namespace bench {

struct Target
{
    double limit;
    bool isUpperLimit;
};

constexpr Target atMost(double limit)
{
    return {limit, true};
}

constexpr Target atLeast(double limit)
{
    return {limit, false};
}

/// The wall time of one benchmark over the summed wall times of others, each the best of its repetitions.
struct Ratio
{
    Ratio(std::string title, std::string numerator, std::vector<std::string> denominator, Target target);
};

/// The value of a benchmark's counter, the median of its repetitions.
struct Figure
{
    Figure(std::string title, std::string benchmarkName, std::string counter, Target target);
};

/// What the repetitions of one benchmark gave.
struct Measurements
{
    std::vector<double> seconds;
    std::map<std::string, std::vector<double>> counters;
};

using Results = std::map<std::string, Measurements>;

/// Prints each declared ratio and figure beside its target and answers whether all were met. One that lacks a result
/// is left out of a filtered run, and counts as missed in a whole one.
bool reportTargets(const Results& results, bool isFiltered, std::ostream& out);

} // namespace bench
