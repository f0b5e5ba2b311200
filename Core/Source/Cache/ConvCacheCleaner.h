#pragma once

#include "ORB.h"

/// Takes out of a cache model the copies of rows whose submitted values have found a new row.
class ConvCacheCleaner
{
public:
    /// `tableName` is a full name. A line that is not cached is no failure.
    static void removeCachedLine(const QString& tableName, int id, const ORBModel& cache);
    /// With its twin and, by `removeResource`, its resource.
    static void removeLine(const ORBRecord& line, const ORBModel& cache);
    /// With its twin and its mix, unless it has a submitted code or a cached norm or line still uses it.
    static void removeResource(int resID, const ORBModel& cache);
    /// With its twin, but without its lines and sub-norms. `cache` may be empty.
    static void removeCachedNorm(const QString& tableName, int id, const ORBModel& cache);
};
