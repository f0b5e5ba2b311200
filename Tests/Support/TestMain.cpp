/*
 * Starts GoogleTest and an offscreen Qt application, then sets the data path before any test runs;
 * the exit code is the test result.
 */
#include "DataFolder.h"

#include <QApplication>

#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {

QApplication makeApplication(int& argc, char** argv)
{
#ifdef __SANITIZE_ADDRESS__
    const __lsan::ScopedDisabler ignoreLeaks; // Qt's offscreen platform never frees its screen
#endif
    // QApplication picks its platform while being constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return {argc, argv};
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const QApplication application = makeApplication(argc, argv);
    VELInstallPathUtils::setDataPath(COSTAUDIT_DATA_DIR);
    return RUN_ALL_TESTS();
}
