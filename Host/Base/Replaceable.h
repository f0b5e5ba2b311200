#pragma once

#include <memory>
#include <mutex>
#include <utility>

/// A process-wide slot through which a test stands in for a part of the host. Any thread may read it.
template <class Value>
class Replaceable
{
public:
    /// Fills the slot while it lives, then puts back what was there.
    class Scope
    {
    public:
        Scope(Replaceable& slot, Value value)
            : m_slot(slot), m_previous(slot.exchange(std::make_shared<const Value>(std::move(value))))
        {}
        ~Scope() { m_slot.exchange(std::move(m_previous)); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Replaceable& m_slot;
        std::shared_ptr<const Value> m_previous;
    };

    /// The stand-in, or null when there is none.
    std::shared_ptr<const Value> get() const
    {
        const std::lock_guard lock(m_mutex);
        return m_value;
    }

private:
    std::shared_ptr<const Value> exchange(std::shared_ptr<const Value> value)
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_value, std::move(value));
    }

    mutable std::mutex m_mutex;
    std::shared_ptr<const Value> m_value;
};
