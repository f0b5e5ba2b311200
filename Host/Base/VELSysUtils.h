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

/// Lets this process open `count` files beyond those that it has open already, raising its own bound as far as the
/// system's allows. Throws MIRException with the system's cause when it allows fewer: a thread that cannot have its own
/// would end the process.
void reserveOpenFiles(int count);

/// In bytes; `total` is positive. Throws MIRException when the system does not tell.
void queryPhysicalMemory(qint64& total, qint64& available);

/// Lets the heaps of this process grow in large steps. Those of glibc's threads otherwise grow a page at a time, with a
/// system call that holds up all other threads. Memory that is not touched stays free. Elsewhere it does nothing.
void growHeapsInLargeSteps();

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
