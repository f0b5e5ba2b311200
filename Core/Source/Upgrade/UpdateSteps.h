#pragma once

// What the update services of projects and of units share.

#include "Exceptions.h"
#include "KAVUpdateEvents.h"
#include "MIRStrings.h"

#include <QCoreApplication>
#include <QMutex>

#ifdef __SANITIZE_THREAD__
#include <sanitizer/tsan_interface.h>
#endif

/// Where the bar of a project's upgrade stands when each step begins.
namespace UpdatePercent {
constexpr int project = 5;
constexpr int funcData = 15;
constexpr int editors = 20;
constexpr int units = 40;
} // namespace UpdatePercent

/// Lets this thread process its events, then raises `Event`. False without a registry or a subscriber.
template <class Event, class... Args>
bool raiseUpdateEvent(TEF::IPlugins* plugins, Args&&... args)
{
    QCoreApplication::processEvents();
    return TEF::raise<Event>(plugins, std::forward<Args>(args)...);
}

/// Throws VELException when `query`, which is given a flag and a message, clears the flag.
template <class Query>
void requireConsent(Query query)
{
    bool canUpdate = true;
    QString message;
    query(canUpdate, message);
    if (!canUpdate)
        throw VELException::named(message, updateRefusedCode); // the plug-in's own text, as it stands
}

/// A file that does not say which template it is on counts as being on another.
inline bool isOtherTemplate(const QString& storedHash, const QString& templateHash)
{
    return storedHash.isEmpty() || !sameText(storedHash, templateHash);
}

/// Holds the workers' mutex, which may be null, for its scope. The thread sanitizer cannot see into Qt, and is told.
class [[nodiscard]] WorkerLock
{
public:
    explicit WorkerLock(QMutex* mutex) : m_locker(mutex)
    {
#ifdef __SANITIZE_THREAD__
        if (mutex)
            __tsan_acquire(mutex);
#endif
    }
#ifdef __SANITIZE_THREAD__
    ~WorkerLock()
    {
        if (m_locker.mutex())
            __tsan_release(m_locker.mutex());
    }
#endif

private:
    QMutexLocker m_locker;
};
