#pragma once

#include "Replaceable.h"

#include <QtGlobal>

#include <functional>

/// What the machine offers to the worker schedulers. Any thread may call.
namespace VELSysUtils {

/// In bytes.
struct PhysicalMemory
{
    qint64 total = 0;
    qint64 available = 0;
};

/// The processors that this process may use; at least 1.
int getCPUCount();

/// In bytes; `total` is positive. Throws MIRException when the system does not tell.
void queryPhysicalMemory(qint64& total, qint64& available);

/// Makes getCPUCount answer `count` while it lives.
class CPUCountScope : Replaceable<int>::Scope
{
public:
    explicit CPUCountScope(int count);
};

/// Makes queryPhysicalMemory answer with fixed figures, or with those of `query`, while it lives.
class PhysicalMemoryScope : Replaceable<std::function<PhysicalMemory()>>::Scope
{
public:
    PhysicalMemoryScope(qint64 total, qint64 available);
    explicit PhysicalMemoryScope(std::function<PhysicalMemory()> query);
};

} // namespace VELSysUtils
