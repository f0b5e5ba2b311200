#pragma once

/// Plausible priced projects and units, for the demonstration, the tests and the benchmarks. Equal options give equal
/// models on every platform. Every table that an audit keeps submitted values of has rows.

#include "Templates.h"

#include <functional>

struct SampleOptions
{
    /// Unit nodes, of which every third is priced by norms. The project-level node and the building come on top.
    int units = 3;
    /// In each unit, with about 4 norms a bill and 10 lines a norm. A norm unit has as many norms, without the bills.
    int bills = 20;
    quint32 seed = 1;
    /// The same project after an auditor's changes: quantities and prices changed, bills dropped and added, the second
    /// unit dropped and a new one added. Its nodes have other ids.
    bool revised = false;
    /// One bill-list unit in place of a project.
    bool singleUnit = false;
    QString region = QStringLiteral("北京");

    /// Sees each unit, those of the project-level node and the building too, before its figures go to its node and it
    /// is saved. `node` is empty for a single unit.
    std::function<void(const ORBModel& unit, const ORBRecord& node)> adjustUnit = {};
    /// Sees the finished project before it is saved.
    std::function<void(const ORBModel& bid, const ORBModel& funcData)> adjustProject = {};
};

/// A unit on any of the unit templates. Units of different numbers differ in name, items and quantities.
ORBModel makeSampleUnit(Template which, const SampleOptions& options = {}, int number = 0);

/// Replaces `file` atomically. Throws MIRException for a name without a priced file's extension, and on any failure.
void writeSample(const QString& file, const SampleOptions& options = {}, const QString& password = {});
