#pragma once

#include <deque>
#include <exception>
#include <functional>

/// Runs the steps of a scheduler one after another, on one thread.
///
/// A progress form may process events inside its calls, and so deliver a worker's signal in the middle of a step. Such
/// a step waits its turn here: none sees another half done, and the stack does not grow with the number of signals.
class TurnQueue
{
public:
    /// `onFailure` takes what a step throws, which so never travels through the event loop. It must not throw.
    explicit TurnQueue(std::function<void(std::exception_ptr)> onFailure) : m_onFailure(std::move(onFailure)) {}

    /// Runs the step at once or, from inside another step, after those before it.
    void run(std::function<void()> step)
    {
        m_steps.push_back(std::move(step));
        if (m_steps.size() > 1)
            return;
        for (; !m_steps.empty(); m_steps.pop_front()) {
            try {
                m_steps.front()();
            } catch (...) {
                m_onFailure(std::current_exception());
            }
        }
    }

private:
    std::function<void(std::exception_ptr)> m_onFailure;
    std::deque<std::function<void()>> m_steps; ///< the first is running
};
