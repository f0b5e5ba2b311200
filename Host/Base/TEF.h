#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

/// The event framework. An event is a class derived from PSignal and is known by its run-time type name. Names are
/// compared as texts, so raiser and subscriber may live in libraries that share no symbols.
namespace TEF {

/// A registry of subscribers. Any thread may call, and so may a subscriber while it is being called.
class IPlugins
{
public:
    /// Takes the address of the event's `Arguments`. Use TEF::subscribe and TEF::raise, which keep the types right.
    using Subscriber = std::function<void(void* arguments)>;

    virtual ~IPlugins();

    /// Returns the subscription's id.
    virtual int subscribe(std::string_view typeName, Subscriber subscriber) = 0;
    /// An emission that is under way may still reach the subscriber.
    virtual void unsubscribe(int id) = 0;
    /// Calls the event's subscribers on this thread, in the order they subscribed, and answers whether there was any.
    /// A subscriber's exception passes to the raiser.
    virtual bool emitEvent(std::string_view typeName, void* arguments) = 0;
};

/// The host's registry.
class Plugins final : public IPlugins
{
public:
    int subscribe(std::string_view typeName, Subscriber subscriber) override;
    void unsubscribe(int id) override;
    bool emitEvent(std::string_view typeName, void* arguments) override;

private:
    struct Subscription
    {
        int id;
        std::string typeName;
        std::shared_ptr<Subscriber> subscriber;
    };

    std::mutex m_mutex;
    std::vector<Subscription> m_subscriptions;
    int m_lastId = 0;
};

template <class Signature>
class PSignal;

/// Base of every event class. Subscribers share a reference argument, and each gets its own copy of a value argument.
template <class... Args>
class PSignal<void(Args...)>
{
public:
    using Arguments = std::tuple<Args&...>;
    using Handler = std::function<void(Args...)>;

    virtual ~PSignal() = default;

    bool emitTo(IPlugins& plugins, Args... args) const
    {
        Arguments arguments(args...);
        return plugins.emitEvent(typeid(*this).name(), &arguments);
    }
};

/// Subscribes `handler` to `Event` and returns the subscription's id.
template <class Event>
int subscribe(IPlugins& plugins, typename Event::Handler handler)
{
    return plugins.subscribe(typeid(Event).name(), [call = std::move(handler)](void* arguments) {
        std::apply(call, *static_cast<typename Event::Arguments*>(arguments));
    });
}

/// Emits `Event` and answers whether any subscriber heard it; false without a registry.
template <class Event, class... Args>
bool raise(IPlugins* plugins, Args&&... args)
{
    return plugins && Event().emitTo(*plugins, std::forward<Args>(args)...);
}

} // namespace TEF
