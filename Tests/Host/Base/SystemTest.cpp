/*
 * Checks two facilities shared by the whole process, the machine's figures and the debug log,
 * while a scope object replaces or captures them. In both tests a second thread takes part, to
 * show that the scope reaches beyond the thread that opened it.
 */
#include "TestSupport.h"
#include "VELDebugLogUtils.h"
#include "VELSysUtils.h"

#include <QLoggingCategory>

#include <thread>

TEST(System, FiguresAreReplacedWithinAScopeOnly)
{
    qint64 total = 0;
    qint64 available = 0;
    const int processors = VELSysUtils::getCPUCount();
    {
        const VELSysUtils::CPUCountScope count(processors + 1);
        const VELSysUtils::PhysicalMemoryScope memory(100, 30);
        std::jthread([&] { VELSysUtils::queryPhysicalMemory(total, available); }).join();
        EXPECT_EQ(std::tuple(VELSysUtils::getCPUCount(), total, available), std::tuple(processors + 1, 100, 30));
    }
    VELSysUtils::queryPhysicalMemory(total, available);
    EXPECT_EQ(VELSysUtils::getCPUCount(), processors);
    EXPECT_GT(available, 16 << 20);
    EXPECT_GE(total, available);
}

TEST(DebugLog, IsSilentUntilSwitchedOnButCanBeCaptured)
{
    // The handler is a plain function pointer, so its lambda cannot capture and needs a static
    // list.
    static QStringList printed;
    const auto before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) { printed << line; });
    const VELDebugLogUtils::Capture capture;
    // Logged while the category is off, this line reaches the capture but not the handler; the
    // next one reaches both.
    std::jthread([] { VELDebugLogUtils::getInstance()->log("begin", "Reader::read"); }).join();
    QLoggingCategory::setFilterRules("costaudit.debug=true");
    VELDebugLogUtils::getInstance()->log("end", "Reader::read");
    QLoggingCategory::setFilterRules({});
    // Restored before the checks, so that a failed assertion cannot leave the handler in place for
    // later tests.
    qInstallMessageHandler(before);

    EXPECT_EQ(capture.lines(), (QStringList{"Reader::read: begin", "Reader::read: end"}));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed.takeFirst().startsWith("Reader::read: end (SystemTest.cpp:"));
}
