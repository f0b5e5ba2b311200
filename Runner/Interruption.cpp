/*
 * Records an ending signal in an atomic that the hook tests before work goes on, and raises it
 * again when the scope ends.
 */
#include "Interruption.h"

#include <atomic>
#include <csignal>

namespace {

constexpr int endingSignals[] = {
    SIGINT,
    SIGTERM,
#ifdef SIGHUP
    SIGHUP,
#endif
};

std::atomic<int> received = 0;

void noteSignal(int number)
{
    received = number;
    std::signal(number, SIG_DFL);
}

/// A signal that the program was started to ignore stays ignored.
void handleEndingSignals(void (*handler)(int))
{
    for (const int number : endingSignals) {
        if (std::signal(number, handler) == SIG_IGN)
            std::signal(number, SIG_IGN);
    }
}

} // namespace

InterruptionScope::InterruptionScope() : m_hook([](FileOperation, const QString&) { return received == 0; })
{
    handleEndingSignals(noteSignal);
}

InterruptionScope::~InterruptionScope()
{
    // Must come before the raise, which would otherwise only call noteSignal again and not end the
    // program.
    handleEndingSignals(SIG_DFL);
    if (received != 0)
        std::raise(received);
}
