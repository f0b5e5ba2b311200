#pragma once

#include <map>
#include <memory>
#include <mutex>

/// Objects made on first request and kept. Copies share one cache, whose objects live as long as the last copy.
/// Any thread may ask.
template <class Key, class Value>
class KAVSharedCache
{
public:
    KAVSharedCache() = default;
    // Declared so that a move copies, and no cache is ever left without its state.
    KAVSharedCache(const KAVSharedCache&) = default;
    KAVSharedCache& operator=(const KAVSharedCache&) = default;
    ~KAVSharedCache() = default;

    /// `make` returns a std::unique_ptr. It runs under the cache's lock, so it must not ask this cache; when it gives
    /// null or throws, the next request tries again.
    template <class Make>
    Value* get(const Key& key, Make make)
    {
        const std::lock_guard lock(m_state->mutex);
        std::unique_ptr<Value>& value = m_state->values[key];
        if (!value)
            value = make();
        return value.get();
    }

private:
    struct State
    {
        std::mutex mutex;
        std::map<Key, std::unique_ptr<Value>> values;
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};
