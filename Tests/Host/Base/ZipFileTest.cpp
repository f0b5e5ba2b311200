#include "MIRFiles.h"
#include "MIRZipFile.h"
#include "TestSupport.h"

#include <QFile>
#include <QtEndian>

namespace {

const QByteArray text(5000, 't');

/// The bytes of an archive whose one entry is called "aa/evil".
QByteArray archiveBytes(const TempFolder& folder, const QString& password = {})
{
    MIRZipFile archive;
    archive.addData("aa/evil", text);
    archive.saveToFile(folder.path("p.zip"), password);
    return readFile(folder.path("p.zip"));
}

/// Overwrites a 32-bit field of the entry's record in the central directory.
QByteArray withField(QByteArray bytes, int offset, quint32 value)
{
    qToLittleEndian(value, bytes.data() + bytes.indexOf("PK\1\2") + offset);
    return bytes;
}

} // namespace

TEST(ZipFile, AFolderSurvivesPackingEditingInPlaceAndExtracting)
{
    for (const QString password : {"", "口令"}) {
        const TempFolder folder;
        folder.write("in/报表/一.rpt", text);
        folder.write("in/VEL.ORB", QByteArray(300000, 'm'));
        folder.write("in/nothing", "");
        folder.write("in/dropped", "x");
        forceDirectories(folder.path("in/empty"));
        const QString file = folder.path("工程.kav5");
        MIRZipFile packed;
        packed.addFolder(folder.path("in"));
        packed.saveToFile(file, password);

        MIRZipFile edited(file, password);
        edited.deleteEntry(edited.indexOf("dropped"));
        edited.saveToFile(file, password);
        EXPECT_EQ(edited.isEncrypted(), !password.isEmpty());
        EXPECT_EQ(readFile(file).contains(QByteArray(300000, 'm')), password.isEmpty()) << "a model is stored as it is";
        EXPECT_FALSE(readFile(file).contains(text));

        MIRZipFile(file, password).extractTo(folder.path("out"));
        ASSERT_EQ(folder.files("out"), (QStringList{"VEL.ORB", "nothing", "报表/一.rpt"}));
        for (const QString& name : folder.files("out"))
            EXPECT_TRUE(readFile(folder.path("out/" + name)) == readFile(folder.path("in/" + name))) << name;
        EXPECT_TRUE(directoryExists(folder.path("out/empty")));
    }
}

TEST(ZipFile, AnArchiveWithoutEntriesIsStillAnArchive)
{
    const TempFolder folder;
    MIRZipFile().saveToFile(folder.path("p.zip"));
    EXPECT_EQ(MIRZipFile(folder.path("p.zip")).count(), 0);
}

TEST(ZipFile, BadArchivesAreToldApartAndWriteNothing)
{
    using enum MIRZipException::Reason;
    constexpr int flagsAndMethodField = 8, checksumField = 16, sizeField = 24, attributesField = 38;
    const TempFolder folder;
    const QByteArray good = archiveBytes(folder);
    const auto renamed = [&](const char* name) { return QByteArray(good).replace("aa/evil", name); };
    const struct
    {
        const char* what;
        QByteArray bytes;
        MIRZipException::Reason reason;
    } cases[] = {
        {"empty", "", NotAZip},
        {"text", text, NotAZip},
        {"half", good.left(good.size() / 2), CutShort},
        {"last byte lost", good.chopped(1), CutShort},
        {"locked", archiveBytes(folder, "secret"), PasswordMissing},
        {"parent", renamed("../evil"), UnsafeEntry},
        {"parent by backslash", renamed("..\\evil"), UnsafeEntry},
        {"absolute", renamed("/a/evil"), UnsafeEntry},
        {"drive", renamed("C:/evil"), UnsafeEntry},
        {"link", withField(good, attributesField, 0120777U << 16), UnsafeEntry},
        {"larger than declared", withField(good, sizeField, 10), Damaged},
        {"smaller than declared", withField(good, sizeField, 2000000000), Damaged},
        {"wrong checksum", withField(good, checksumField, 1), Damaged},
        {"unknown compression", withField(good, flagsAndMethodField, 77U << 16), Damaged},
        {"unknown encryption", withField(good, flagsAndMethodField, 8U << 16 | 0x41), Damaged},
    };
    for (const auto& [what, bytes, reason] : cases) {
        SCOPED_TRACE(what);
        try {
            MIRZipFile(folder.write("p.zip", bytes)).extractTo(folder.path("out"));
            ADD_FAILURE() << "accepted";
        } catch (const MIRZipException& exception) {
            EXPECT_EQ(exception.reason(), reason) << exception.what();
            EXPECT_TRUE(exception.message().contains("p.zip"));
        }
        EXPECT_EQ(folder.files(), QStringList{"p.zip"});
    }
}

TEST(ZipFile, AWrongPasswordIsNamedAsSuch)
{
    const TempFolder folder;
    archiveBytes(folder, "secret");
    // The format's quick test passes one wrong password in 65,536, so one of two may slip through to the reading.
    const auto tryTwo = [&] {
        for (const QString guess : {"guess", "other"})
            MIRZipFile{folder.path("p.zip"), guess};
    };
    EXPECT_THROW_WITH(tryTwo(), MIRZipException, "the password is wrong");
}

TEST(ZipFile, ExtractionDoesNotWriteThroughALink)
{
    const TempFolder folder;
    archiveBytes(folder);
    forceDirectories(folder.path("out"));
    forceDirectories(folder.path("elsewhere"));
    QFile::link(folder.path("elsewhere"), folder.path("out/aa"));
    EXPECT_THROW_WITH(MIRZipFile(folder.path("p.zip")).extractTo(folder.path("out")), MIRException, "link");
    EXPECT_EQ(folder.files("elsewhere"), QStringList());
}
