#include "VELSysUtils.h"

#include "Exceptions.h"

#include <QFile>
#include <QThread>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace VELSysUtils {
namespace {

Replaceable<int> replacedCPUCount;
Replaceable<std::function<PhysicalMemory()>> replacedMemory;

#ifdef Q_OS_WIN
PhysicalMemory systemMemory()
{
    MEMORYSTATUSEX status{sizeof(status)};
    if (!GlobalMemoryStatusEx(&status))
        return {};
    return {static_cast<qint64>(status.ullTotalPhys), static_cast<qint64>(status.ullAvailPhys)};
}
#else
PhysicalMemory systemMemory()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> words = file.readAll().simplified().split(' ');
    const auto bytesAfter = [&](const char* label) {
        return words.value(words.indexOf(label) + 1).toLongLong() * 1024;
    };
    return {bytesAfter("MemTotal:"), bytesAfter("MemAvailable:")};
}
#endif

} // namespace

int getCPUCount()
{
    const auto replaced = replacedCPUCount.get();
    return qMax(1, replaced ? *replaced : QThread::idealThreadCount());
}

void queryPhysicalMemory(qint64& total, qint64& available)
{
    const auto replaced = replacedMemory.get();
    const PhysicalMemory memory = replaced ? (*replaced)() : systemMemory();
    if (memory.total <= 0)
        throw MIRException(QStringLiteral("Cannot tell how much memory this machine has"));
    total = memory.total;
    available = memory.available;
}

void growHeapsInLargeSteps()
{
#ifdef __GLIBC__
    constexpr int wholeThreadHeap = 64 << 20;
    mallopt(M_TOP_PAD, wholeThreadHeap);
#endif
}

CPUCountScope::CPUCountScope(int count) : Scope(replacedCPUCount, count) {}

PhysicalMemoryScope::PhysicalMemoryScope(qint64 total, qint64 available)
    : PhysicalMemoryScope([=] {
          return PhysicalMemory{total, available};
      })
{}

PhysicalMemoryScope::PhysicalMemoryScope(std::function<PhysicalMemory()> query)
    : Scope(replacedMemory, std::move(query))
{}

} // namespace VELSysUtils
