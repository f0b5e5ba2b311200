#include "PrivateFolders.h"
#include "MIRFiles.h"
#include "ProjectArchives.h"

#include <QDir>
#include <QLockFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

class PrivateFoldersTest : public ArchiveTest
{
protected:
    /// Makes the file one that cannot be deleted, or lifts that: by its flag of an unchangeable file for the superuser,
    /// who may delete anything else, and by the rights of its folder for any other user. False where neither works.
    static bool pin(const QString& file, bool pinned)
    {
        if (::geteuid() != 0) {
            QFileDevice::Permissions rights = QFile::ReadOwner | QFile::ExeOwner;
            if (!pinned)
                rights |= QFile::WriteOwner;
            return QFile::setPermissions(QFileInfo(file).path(), rights);
        }
        const int descriptor = ::open(qUtf8Printable(file), O_RDONLY);
        int flags = 0;
        const bool done = descriptor >= 0 && ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0 &&
                          (flags = pinned ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL,
                           ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0);
        if (descriptor >= 0)
            ::close(descriptor);
        return done;
    }

    /// The private folder, with a file in it that cannot be deleted.
    static QString makePinnedFolder()
    {
        const QString folder = PrivateFolders::make();
        writeFileAtomically(folder + "kept", "kept");
        if (!pin(folder + "kept", true))
            return {};
        return folder;
    }

    QStringList folders() const { return leftovers().filter(QRegularExpression("^costaudit-\\w+-\\w+$")); }
    QStringList locks() const { return leftovers().filter(QRegularExpression("^costaudit-\\w+\\.lock$")); }
};

TEST_F(PrivateFoldersTest, AFolderThatCannotBeRemovedKeepsItsLockUntilItIsGone)
{
    const QString folder = makePinnedFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "no file can be made one that cannot be deleted here";
    EXPECT_FALSE(PrivateFolders::release(folder));
    ASSERT_EQ(locks().size(), 1);
    EXPECT_FALSE(QLockFile(QDir::temp().filePath(locks().first())).tryLock(0)); // still held

    ASSERT_TRUE(pin(folder + "kept", false));
    EXPECT_TRUE(PrivateFolders::release(folder));
    EXPECT_EQ(leftovers(), QStringList());

    // A run that ends with such a folder leaves its lock, and the next run removes both once it can.
    EXPECT_EXIT(std::_Exit(PrivateFolders::release(makePinnedFolder()) ? 1 : 0), testing::ExitedWithCode(0), "");
    ASSERT_EQ(folders().size(), 1);
    ASSERT_EQ(locks().size(), 1);
    // A later run that cannot remove it either leaves the lock as well, or no run after it would remove the folder.
    EXPECT_EXIT((PrivateFolders::removeAbandoned(), std::_Exit(0)), testing::ExitedWithCode(0), "");
    ASSERT_EQ(folders().size(), 1);
    ASSERT_EQ(locks().size(), 1);
    ASSERT_TRUE(pin(QDir::temp().filePath(folders().first() + "/kept"), false));
    PrivateFolders::removeAbandoned();
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(PrivateFoldersTest, TheCleanUpRemovesOnlyTheFoldersOfThisUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a folder to another user";
    // A run that ended without removing its two folders.
    EXPECT_EXIT(
        {
            writeFileAtomically(PrivateFolders::make() + "a", "a");
            writeFileAtomically(PrivateFolders::make() + "b", "b");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    const QStringList abandoned = folders();
    ASSERT_EQ(abandoned.size(), 2);
    const QString others = QDir::temp().filePath(abandoned.first());
    constexpr uid_t anotherUser = 4321;
    ASSERT_EQ(::chown(qUtf8Printable(others), anotherUser, anotherUser), 0);

    PrivateFolders::removeAbandoned();
    EXPECT_EQ(folders(), QStringList{abandoned.first()});
    EXPECT_EQ(QDir(others).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(QDir(others).removeRecursively());
}

} // namespace
