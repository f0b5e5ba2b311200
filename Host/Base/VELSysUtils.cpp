/*
 * Answers questions about the machine and adjusts the process to it: processor count, physical
 * memory, the bound on open files and heap growth. The count and the memory query first look in a
 * replaceable slot, which the scope classes fill while they live, and ask the system only when it
 * is empty.
 */
#include "VELSysUtils.h"

#include "Exceptions.h"

#include <QFile>
#include <QThread>

#include <algorithm>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#endif
#ifdef __GLIBC__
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
    // Line breaks become single spaces too, so each number directly follows its label: "MemTotal:
    // 2048 kB" gives 2048 * 1024 = 2097152 bytes.
    const QList<QByteArray> words = file.readAll().simplified().split(' ');
    const auto bytesAfter = [&](const char* label) {
        // A missing label has index -1, so the first word is read instead; being no number, it
        // converts to 0.
        return words.value(words.indexOf(label) + 1).toLongLong() * 1024;
    };
    return {bytesAfter("MemTotal:"), bytesAfter("MemAvailable:")};
}
#endif

#ifndef Q_OS_WIN
/// The descriptors that are open already, such as those that the parent left open: they count against the bound as
/// any other. Linux lists them; elsewhere, or with no descriptor to spare for the list, each one below the bound is
/// tried.
rlim_t openDescriptors(rlim_t bound)
{
    rlim_t open = 0;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(folder))
            open += entry->d_name[0] != '.' ? 1 : 0;
        ::closedir(folder);
        return open > 0 ? open - 1 : 0; // the list's own
    }
    // The bound may be unlimited, so the probing stops after 1048576 descriptors.
    constexpr rlim_t mostTried = rlim_t(1) << 20;
    for (rlim_t descriptor = 0; descriptor < std::min(bound, mostTried); ++descriptor)
        open += ::fcntl(int(descriptor), F_GETFD) != -1 ? 1 : 0;
    return open;
}
#endif

} // namespace

int getCPUCount()
{
    const auto replaced = replacedCPUCount.get();
    // Qt may fail to detect the count, so the result is held to at least 1, a replaced one
    // included.
    return qMax(1, replaced ? *replaced : QThread::idealThreadCount());
}

void reserveOpenFiles(int count)
{
#ifndef Q_OS_WIN
    rlimit bound{};
    if (getrlimit(RLIMIT_NOFILE, &bound) != 0)
        return;
    const rlim_t open = openDescriptors(bound.rlim_cur);
    const rlim_t wanted = open + static_cast<rlim_t>(count);
    if (bound.rlim_cur >= wanted)
        return;
    rlimit raised = bound;
    // Only the soft limit rises, and never past the hard one: with 10 open, 100 more needed and a
    // hard limit of 80, it becomes 80, and the check below still throws as 80 < 110.
    raised.rlim_cur = bound.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, bound.rlim_max);
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
        bound = raised;
    if (bound.rlim_cur < wanted) {
        throw MIRException(
            QStringLiteral("%1: the system lets the program have %2 open at once, %3 are open already, and a run may "
                           "need %4 more")
                .arg(qt_error_string(EMFILE))
                .arg(bound.rlim_cur)
                .arg(open)
                .arg(count));
    }
#else
    Q_UNUSED(count)
#endif
}

void queryPhysicalMemory(qint64& total, qint64& available)
{
    const auto replaced = replacedMemory.get();
    const PhysicalMemory memory = replaced ? (*replaced)() : systemMemory();
    // A failed query shows as a total of 0; throwing here leaves both outputs untouched.
    if (memory.total <= 0)
        throw MIRException(QStringLiteral("Cannot tell how much memory this machine has"));
    total = memory.total;
    available = memory.available;
}

void growHeapsInLargeSteps()
{
#ifdef __GLIBC__
    // 64 MiB of padding is requested each time a heap grows, so that it grows seldom.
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
