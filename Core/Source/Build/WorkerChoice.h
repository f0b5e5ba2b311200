#pragma once

// Which workers may start: the one rule of a build, a contrast and an upgrade.

#include "Exceptions.h"

#include <QThread>

#include <functional>

struct WorkerLimits
{
    static constexpr double bytesPerFactor = 100'000;

    /// A worker is reckoned to need this many times its file's size, for every `bytesPerFactor` of that size.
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

/// Starts those of `threads` that may start now. They start in list order, and `started` counts them, so none is
/// started twice. A worker counts as running until its manager has counted it among the `ended`: otherwise built
/// units would pile up in memory whenever merging is the slower side. Throws MIRException when the system gives no
/// thread.
template <class Threads>
void startWorkers(const Threads& threads, int& started, int ended, const WorkerLimits& limits)
{
    const int count = countWorkersToStart(static_cast<int>(threads.size()) - started, started - ended, limits,
                                          [&](int place) { return threads[started + place]->getFileSize(); });
    for (const int end = started + count; started < end;) {
        QThread& thread = *threads[started++];
        thread.start(QThread::InheritPriority);
        if (!thread.isRunning() && !thread.isFinished())
            throw MIRException(QStringLiteral("Can not start a worker thread"), -1);
    }
}
