/*
 * Keeps every subscription in one mutex-guarded list and delivers an event by copying the matching
 * subscribers out under the lock, then calling them without it.
 */
#include "TEF.h"

namespace TEF {

IPlugins::~IPlugins() = default;

int Plugins::subscribe(std::string_view typeName, Subscriber subscriber)
{
    const std::lock_guard lock(m_mutex);
    m_subscriptions.push_back({++m_lastId, std::string(typeName), std::make_shared<Subscriber>(std::move(subscriber))});
    return m_lastId;
}

void Plugins::unsubscribe(int id)
{
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_subscriptions, [id](const Subscription& subscription) { return subscription.id == id; });
}

bool Plugins::emitEvent(std::string_view typeName, void* arguments)
{
    // Shared ownership keeps a callback alive if it is unsubscribed meanwhile, and calling it
    // unlocked lets it subscribe or raise without deadlocking.
    std::vector<std::shared_ptr<Subscriber>> subscribers;
    {
        const std::lock_guard lock(m_mutex);
        for (const Subscription& subscription : m_subscriptions) {
            if (subscription.typeName == typeName)
                subscribers.push_back(subscription.subscriber);
        }
    }
    for (const auto& subscriber : subscribers)
        (*subscriber)(arguments);
    return !subscribers.empty();
}

} // namespace TEF
