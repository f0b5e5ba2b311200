/*
 * Decides how many waiting workers start, adding up their reckoned memory until processors or
 * memory run out.
 */
#include "WorkerChoice.h"

#include "VELSysUtils.h"

bool canStartWithMemory(qint64 need, int maxMemoryPercent)
{
    qint64 total = 0;
    qint64 available = 0;
    VELSysUtils::queryPhysicalMemory(total, available);
    return (total - available + need) * 100 / total < maxMemoryPercent;
}

int countWorkersToStart(int waiting, int running, const WorkerLimits& limits,
                        const std::function<qint64(int)>& fileSizeOf)
{
    const int freeProcessors = VELSysUtils::getCPUCount() - running;
    qint64 need = 0;
    int chosen = 0;
    for (; chosen < waiting && chosen <= freeProcessors; ++chosen) {
        const auto size = static_cast<double>(fileSizeOf(chosen));
        // Need grows with the square of the size: at factor 4, 1,000,000 bytes reckon as
        // 40,000,000, twice the size as 160,000,000.
        need += static_cast<qint64>(limits.memoryFactor * (size / WorkerLimits::bytesPerFactor) * size);
        if (!canStartWithMemory(need, limits.maxMemoryPercent))
            break;
    }
    // Without this, a file too big for the limit would never start.
    return chosen == 0 && running == 0 && waiting > 0 ? 1 : chosen;
}
