#pragma once

// Which workers may start: the one rule of a build, a contrast and an upgrade.

#include <QtGlobal>

#include <functional>

struct WorkerLimits
{
    /// A worker is reckoned to need this many times its file's size, for every 100,000 bytes of that size.
    double memoryFactor = 4.0;
    /// The share of the physical memory that may be in use.
    int maxMemoryPercent = 80;
};

/// Whether the memory in use, with `need` bytes more, stays below the share.
bool canStartWithMemory(qint64 need, int maxMemoryPercent);

/// How many of the waiting workers start now, counted from the first: one more than there are free processors, as
/// far as memory allows, and never none while nothing runs. `fileSizeOf` takes a place among the waiting, from 0.
int countWorkersToStart(int waiting, int running, const WorkerLimits& limits,
                        const std::function<qint64(int)>& fileSizeOf);
