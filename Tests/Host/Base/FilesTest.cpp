/*
 * Runs the file helpers on real temporary folders and lets the system itself produce the failures
 * where it can: absent paths, a link that leads to itself, a bound on file size. The tests build a
 * tree in a TempFolder, call the helpers and compare the relative paths and contents that are
 * left. The last test refuses one operation after another through a hook, and checks that an
 * archive about to be replaced keeps its old bytes at each failure.
 */
#include "Exceptions.h"
#include "FileOperationHook.h"
#include "MIRFiles.h"
#include "MIRIniFile.h"
#include "MIRZipFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

TEST(Files, ErrorsNameFileAndCause)
{
    const TempFolder folder;
    const QString file = folder.write("file", "x");
    EXPECT_THROW_WITH(readFile(folder.path("缺")), MIRException, "缺\": No such file");
    EXPECT_THROW_WITH(copyFile(folder.path("absent"), file), MIRException, "absent");
    EXPECT_THROW_WITH(writeFileAtomically(folder.path("no/file"), "x"), MIRException, "no/file");
    EXPECT_THROW_WITH(forceDirectories(file + "/below"), MIRException, "below\": Not a directory");
    EXPECT_THROW_WITH(VELFileUtils::copyDirectory(folder.path("absent"), folder.path()), MIRException, "absent");
    EXPECT_EQ(readFile(file), "x");

    // What cannot be examined is not thereby absent.
    ASSERT_TRUE(QFile::link("loop", folder.path("loop")));
    // The link's target is relative and so names the link itself; resolving it ends at the
    // system's limit on links, which answers neither yes nor no.
    EXPECT_THROW_WITH(fileExists(folder.path("loop")), MIRException, "loop\": Too many levels");
    EXPECT_THROW_WITH(findFiles(folder.path("loop")), MIRException, "loop\": Too many levels");
    // Nothing can exist below a plain file, so this counts as absent, although the system reports
    // it by another error than a missing name.
    EXPECT_FALSE(fileExists(file + "/below"));
}

TEST(Files, AFullDiskLeavesTheOldFileWhole)
{
    const TempFolder folder;
    const QString file = folder.write("file", "old");
    MIRZipFile archive;
    archive.addData("a", "content");
    {
        const FileSizeBound bound(8);

        // A short text may seem written until the buffer is flushed, so a failure must be noticed
        // there as well as in the write itself.
        for (const int size : {100, 100000}) // within the write buffer, and beyond it
            EXPECT_THROW_WITH(writeFileAtomically(file, QByteArray(size, 'n')), MIRException, file);
        EXPECT_THROW_WITH(archive.saveToFile(file), MIRException, file);
        EXPECT_THROW_WITH(MIRIniFile(folder.path("a.ini")).writeString("section", "key", "v"), MIRException, "a.ini");

        bound.set(1000); // enough for a lock file
        const QString text(2000, 'v');
        EXPECT_THROW_WITH(MIRIniFile(folder.path("a.ini")).writeString("section", "key", text), MIRException,
                          "a.ini\" in the temporary folder \"" + QDir::tempPath() + "\": File too large");
    }
    EXPECT_EQ(readFile(file), "old");
    // Neither a half-written temporary file nor an a.ini may remain beside the old file.
    EXPECT_EQ(folder.files(), QStringList{"file"});
}

TEST(Files, CopyDirectoryCopiesTheFolderItselfButNeverItsTarget)
{
    const TempFolder folder;
    folder.write("ORBFiles/ZAK4/Bid.ORB", "bid");
    folder.write("ORBFiles/.单位", "unit");
    folder.write("ORBFiles/Editor/Overview.ini", "");
    // This name begins like the target's, so a test for the target by its leading text alone would
    // wrongly leave it out.
    folder.write("ORBFiles/Editor2/a", "");
    forceDirectories(folder.path("ORBFiles/Empty"));

    // In the second round the target already holds a copy. An unchanged list shows that files are
    // replaced and that the target is not copied into itself one level deeper.
    for (int round = 0; round < 2; ++round) {
        VELFileUtils::copyDirectory(folder.path("ORBFiles/"), folder.path("ORBFiles/Editor/"));
        EXPECT_EQ(folder.files("ORBFiles/Editor"),
                  (QStringList{"ORBFiles/.单位", "ORBFiles/Editor2/a", "ORBFiles/ZAK4/Bid.ORB", "Overview.ini"}));
    }
    EXPECT_EQ(readFile(folder.path("ORBFiles/Editor/ORBFiles/ZAK4/Bid.ORB")), "bid");
    EXPECT_TRUE(directoryExists(folder.path("ORBFiles/Editor/ORBFiles/Empty")));
    // The copy keeps the source folder's name, so copying into its parent would land on the
    // source.
    EXPECT_THROW_WITH(VELFileUtils::copyDirectory(folder.path("ORBFiles"), folder.path()), MIRException, "itself");
}

TEST(Files, CopyDirectoryFlagsNarrowTheCopy)
{
    const TempFolder folder;
    for (const QString name : {"from/a", "from/b", "from/.hidden", "from/sub/c"})
        folder.write(name, "new");
    forceDirectories(folder.path("from/empty"));
    const QString kept = folder.write("flat/a", "old");

    // With these flags the files go straight into the target without a "from" folder, the hidden
    // file and the subfolder are left out, and an existing "a" is kept.
    VELFileUtils::copyDirectory(folder.path("from"), folder.path("flat"), true, true, false, false, false);
    EXPECT_EQ(folder.files("flat"), (QStringList{"a", "b"}));
    EXPECT_EQ(readFile(kept), "old");

    VELFileUtils::copyDirectory(folder.path("from"), folder.path("deep"), false, false, true, true, true);
    // The opposite flags create "from" and enter "sub", but leave out "empty", which has no file
    // to carry.
    EXPECT_EQ(findFolders(folder.path("deep/from")), QStringList{folder.path("deep/from/sub")});
    EXPECT_EQ(findFiles(folder.path("deep"), "c*"), QStringList{folder.path("deep/from/sub/c")});
}

TEST(Files, DeleteTreeNeverFollowsALink)
{
    const TempFolder folder;
    folder.write("kept/file", "");
    folder.write("tree/sub/file", "");
    QFile::link(folder.path("kept"), folder.path("tree/link"));
    QFile::link(folder.path("kept"), folder.path("link"));

    // With its trailing slash "link/" would resolve to the folder behind it, yet the link alone
    // must go. An absent tree is no error.
    for (const QString name : {"tree", "link/", "absent"})
        deleteTree(folder.path(name));
    EXPECT_EQ(folder.files(), QStringList{"kept/file"});
}

TEST(Files, EveryRefusedOperationIsReportedAndSparesTheTarget)
{
    // The zero-based number of the operation to refuse. A run of 20 operations is repeated with 0
    // to 19 refused, then succeeds at 20, where nothing is left to refuse.
    int refused = 0;
    for (bool done = false; !done; ++refused) {
        const TempFolder folder;
        MIRZipFile original;
        original.addData("ORBFiles/a.ORB", "a");
        original.addData("Overview.ini", "[A]\nx=1\n");
        const QString project = folder.path("project");
        original.saveToFile(project);
        const QByteArray before = readFile(project);

        int operations = 0;
        try {
            // The hook starts after the original is saved and is gone before the handler below
            // reads the project, so neither of those is counted or refused.
            const FileOperationHook::Scope hook([&](FileOperation, const QString&) { return operations++ != refused; });
            MIRZipFile(project).extractTo(folder.path("work"));
            MIRIniFile(folder.path("work/Overview.ini")).writeInteger("A", "x", 2);
            VELFileUtils::copyDirectory(folder.path("work/ORBFiles"), folder.path("work/copy"));
            deleteTree(folder.path("work/ORBFiles"));
            MIRZipFile changed;
            changed.addFolder(folder.path("work"));
            changed.saveToFile(project);
            done = true;
        } catch (const MIRException&) {
            // The refused operation must be the last one attempted: with refused at 3, exactly 4
            // were counted, so nothing carried on after the failure.
            ASSERT_EQ(operations, refused + 1);
            EXPECT_EQ(readFile(project), before);
        }
        // A refusal that a helper swallowed would let the run finish with more operations than
        // refused, and fails here.
        ASSERT_EQ(done, operations <= refused);
    }
    // Guards against helpers that bypass the hook, which would end the loop early: the last
    // increment makes refused one more than the operations of the full run, so at least 15 are
    // required.
    EXPECT_GT(refused, 15);
}
