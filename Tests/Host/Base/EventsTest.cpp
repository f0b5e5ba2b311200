/*
 * Checks how events reach their subscribers: by event type, in the order of subscription, with
 * exceptions passed on to the raiser, and from several threads that load a plug-in library into
 * one shared list.
 */
#include "Exceptions.h"
#include "TestPlugin.h"
#include "TestSupport.h"

#include <thread>

namespace {

// Has the same signature as SecondEvent, so only the type tells the two apart.
struct FirstEvent : TEF::PSignal<void(QString)>
{};
struct SecondEvent : TEF::PSignal<void(QString)>
{};

} // namespace

TEST(Events, ReachTheirOwnSubscribersInOrder)
{
    TEF::Plugins plugins;
    QStringList heard;
    // The handler captures once before it has its value, which is fine because it runs only when
    // the event is raised. It removes itself during that raise, and the next subscriber must still
    // be called.
    const int once = TEF::subscribe<FirstEvent>(plugins, [&](QString text) {
        heard << "once " + std::move(text);
        plugins.unsubscribe(once);
    });
    TEF::subscribe<FirstEvent>(plugins, [&](const QString& text) { heard << text; });

    EXPECT_FALSE(TEF::raise<FirstEvent>(nullptr, "nowhere"));
    EXPECT_FALSE(TEF::raise<SecondEvent>(&plugins, "unheard"));
    EXPECT_TRUE(TEF::raise<FirstEvent>(&plugins, "a"));
    EXPECT_TRUE(TEF::raise<FirstEvent>(&plugins, "b"));
    EXPECT_EQ(heard, (QStringList{"once a", "a", "b"}));

    TEF::subscribe<SecondEvent>(plugins, [](const QString& text) { throw VELException(text); });
    EXPECT_THROW_WITH(TEF::raise<SecondEvent>(&plugins, "refused"), VELException, "refused");
}

TEST(Events, CrossLibrariesFromSeveralThreads)
{
    TEF::Plugins plugins;
    // Declared after plugins, so the threads are joined before it is destroyed.
    std::vector<std::jthread> threads;
    for (int number = 0; number < 8; ++number) {
        // number is captured by value, as the loop goes on while the thread runs.
        threads.emplace_back([&plugins, number] {
            loadTestPlugin(plugins);
            bool allowed = true;
            QString message;
            EXPECT_TRUE(TEF::raise<QueryEvent>(&plugins, number, allowed, message));
            EXPECT_EQ(allowed, number % 2 == 0);
            EXPECT_EQ(message, QString::number(number));
        });
    }
}
