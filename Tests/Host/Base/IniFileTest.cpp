#include "Exceptions.h"
#include "FileOperationHook.h"
#include "MIRFiles.h"
#include "MIRIniFile.h"
#include "ProjectArchives.h"
#include "TestSupport.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

TEST(IniFile, KeepsAnyText)
{
    const TempFolder folder;
    const QString file = folder.path("a.ini");
    for (const QString text :
         {"一号楼", "𠮷田", "a, b;c=d", " \"x\"\\ ", "a\n[B]\nk=1", "@Invalid()", "007", "", "C:\\0\\x0",
          "\1"
          "0",
          "@Variant(x)"}) {
        MIRIniFile(file).writeString("General", "名称", text);
        EXPECT_EQ(MIRIniFile(file).readString("General", "名称", "absent"), text);
    }
    EXPECT_THROW_WITH(MIRIniFile(file).writeString("A", "Name", QChar(0)), MIRException, "null character");
    MIRIniFile(file).writeString("A", "Name", "工程");
    EXPECT_TRUE(readFile(file).contains("Name=工程"));
    EXPECT_EQ(MIRIniFile(folder.write("b.ini", "\xEF\xBB\xBF[A]\r\nName=甲,乙\r\n")).readString("A", "Name"), "甲,乙");
}

TEST(IniFile, AMalformedFileIsRefusedEveryTime)
{
    const TempFolder folder;
    const QByteArray contents[] = {
        "[A\nx=1\n",
        "[A]\nno value\n",
        QByteArray(9, '\0'),
        // Serialised lists: one that claims 2,000 million items, in three spellings, and one nested without end.
        R"(x=@Variant(\0\0\0\t\x7f\xff\xff\xf0))",
        R"(x=a,\x40Variant(\x10000\x10000\x10000\t\x7f\xff\xff\xf0))",
        R"(x="@"Variant(\200000\200000\200000\t\x7f\xff\xff\xf0))",
        "x=@Variant(" + QByteArray(R"(\0\0\0\t\0\0\0\x1)").repeated(50000) + ')',
    };
    for (const QByteArray& content : contents) {
        const QString file = folder.write("bad.ini", content);
        for (int round = 0; round < 2; ++round)
            EXPECT_THROW_WITH(MIRIniFile{file}, MIRException, "bad.ini\": it is not a well-formed");
    }
}

/// Its private folders go with the test's own temporary folder, also those of a process that ends without removing
/// them.
class IniFileInAChild : public ArchiveTest
{};

TEST_F(IniFileInAChild, AReadThatFindsTooFewDescriptorsSaysSo)
{
#ifdef __SANITIZE_ADDRESS__
    // The undefined-behaviour sanitizer checks an object's type through a pipe of its own, and takes a failure to
    // open that pipe for a wrong type; so with no descriptor to spare it reports a fault that is not there.
    GTEST_SKIP() << "needs descriptors that the sanitizers take";
#endif
    const TempFolder& folder = m_folder;
    // With every descriptor but a few taken, a read succeeds or fails for want of them, and never blames the file.
    const auto readWithFewDescriptors = [&] {
        const rlimit bound{64, 64};
        setrlimit(RLIMIT_NOFILE, &bound);
        for (int left = 0; left < 8; ++left) {
            const QString file =
                folder.write(QString("%1.ini").arg(left), QString("[A]\nLeft=%1\n").arg(left).toUtf8());
            std::vector<int> taken;
            for (int descriptor; (descriptor = ::open("/dev/null", O_RDONLY)) >= 0;)
                taken.push_back(descriptor);
            for (int freed = 0; freed < left && !taken.empty(); ++freed) {
                ::close(taken.back());
                taken.pop_back();
            }
            try {
                static_cast<void>(MIRIniFile(file).readString("A", "Left"));
            } catch (const MIRException& failure) {
                if (!failure.message().contains("Too many open files")) {
                    fprintf(stderr, "%s\n", qUtf8Printable(failure.message()));
                    std::_Exit(1);
                }
            }
            for (const int descriptor : taken)
                ::close(descriptor);
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(readWithFewDescriptors(), testing::ExitedWithCode(0), "");
}

TEST(IniFile, NeitherReadsNorWritesAFileBeyondItsBound)
{
    const TempFolder folder;
    const QByteArray value(1000, 'v');
    QByteArray content = "[A]\n";
    while (content.size() < MIRIniFile::largestFile - 2 * value.size())
        content += QByteArray::number(content.size()) + '=' + value + '\n';
    const QString file = folder.write("a.ini", content);
    MIRIniFile ini(file);
    // Just beyond the bound, the figures are bytes, which show the excess.
    const QString bound = "and an ini file may hold at most 1 MiB (1048576 bytes)";
    EXPECT_THROW_WITH(ini.writeString("A", "more", value + value), MIRException, " bytes, " + bound);
    EXPECT_TRUE(readFile(file) == content);
    const QByteArray larger = content + "more=" + value + value;
    folder.write("a.ini", larger);
    EXPECT_THROW_WITH(MIRIniFile{file}, MIRException,
                      "a.ini\": it holds " + QString::number(larger.size()) + " bytes, " + bound);
}

TEST(IniFile, ParsesAContentOnceAndRewritesNoFileThatHoldsTheChangesAlready)
{
    const TempFolder folder;
    const QByteArray written = "; as another program wrote it\n[Project]\nKind=Project\n";
    const QString overview = folder.write("Overview.ini", written);
    EXPECT_EQ(MIRIniFile(overview).readString("Project", "Kind"), "Project");

    // Parsing passes the hook as reading does, in a scratch copy.
    QList<FileOperation> passed;
    const FileOperationHook::Scope hook([&](FileOperation operation, const QString& path) {
        if (path == overview)
            passed.append(operation);
        return true;
    });
    MIRIniFile read(overview);
    const qsizetype passesOfARead = passed.size();
    // As in a run, which reads its overview again and again while it writes a small file.
    for (int time = 0; time < 20; ++time) {
        MIRIniFile(folder.path("Config.ini")).writeInteger("Files", "Count", time);
        EXPECT_EQ(MIRIniFile(overview).readString("Project", "Kind"), "Project");
    }
    EXPECT_EQ(passed.size(), 21 * passesOfARead);

    read.writeString("Project", "Kind", "Project");
    read.deleteKey("Project", "Absent");
    EXPECT_FALSE(passed.contains(FileOperation::Write));
    EXPECT_EQ(readFile(overview), written);
}

TEST(IniFile, LockersDeferTheWriteAndReportItsFailure)
{
    const TempFolder folder;
    MIRIniFile ini(folder.write("a.ini", "[Old]\nx=1\n"));
    const auto onDisk = [&] { return MIRIniFile(ini.fileName()).sections(); };

    VELIniFileUpdateLocker outer(&ini);
    {
        const VELIniFileUpdateLocker inner(&ini);
        ini.writeInteger("New", "x", 2);
        ini.eraseSection("Old");
    }
    EXPECT_EQ(ini.readInteger("New", "x"), 2);
    EXPECT_EQ(onDisk(), QStringList{"Old"});
    {
        const FileOperationHook::Scope hook([](FileOperation what, auto&) { return what != FileOperation::Write; });
        EXPECT_THROW_WITH(outer.release(), MIRException, "a.ini");
        EXPECT_THROW_WITH(VELIniFileUpdateLocker ending(&ini), MIRException, "a.ini");
        EXPECT_THROW_WITH(VELIniFileUpdateLocker unwound(&ini); throw VELException("first"), VELException, "first");
    }
    ini.updateFile();
    EXPECT_EQ(onDisk(), QStringList{"New"});
}

TEST(IniFile, ThreadsAndObjectsKeepEachOthersValues)
{
    const TempFolder folder;
    MIRIniFile first(folder.path("a.ini"));
    MIRIniFile second(first.fileName());
    {
        std::vector<std::jthread> threads;
        for (int number = 0; number < 8; ++number) {
            threads.emplace_back([number, &ini = number % 2 ? first : second] {
                ini.writeInteger("A", QString::number(number), number);
                EXPECT_EQ(ini.readInteger("A", QString::number(number), -1), number);
            });
        }
    }
    first.reload();
    EXPECT_EQ(first.keys("A").size(), 8);
}
