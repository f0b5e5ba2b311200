/*
 * Packs, edits and extracts archives with MIRZipFile, then gives it damaged and forged ones and
 * checks that they are refused for the right reason. archiveBytes makes a sound archive, and
 * withField and forged overwrite numbers in its headers without moving anything. A table of such
 * archives runs through one loop that opens and extracts them. The remaining tests cover empty
 * archives, entry names, passwords and links in the target folder.
 */
#include "MIRFiles.h"
#include "MIRZipFile.h"
#include "ProjectArchives.h"
#include "TestSupport.h"

#include <QFile>
#include <QtEndian>

namespace {

const QByteArray text(5000, 't');

/// The bytes of an archive whose one entry is called "aa/evil".
QByteArray archiveBytes(const TempFolder& folder, const QString& password = {})
{
    MIRZipFile archive;
    // The name has seven characters, so tests can put another of seven in its place, such as
    // "../evil" or "C:/evil", without upsetting any length or offset in the archive.
    archive.addData("aa/evil", text);
    archive.saveToFile(folder.path("p.zip"), password);
    return readFile(folder.path("p.zip"));
}

/// Where a 32-bit field stands in an entry's record in the central directory, and in the entry's own header.
struct Field
{
    int central;
    int local;
};
// Offsets count from the record's signature. The first covers two neighbouring 16-bit fields, the
// flags in the low half and the method in the high half, so 77U << 16 sets method 77 and clears
// the flags.
constexpr Field flagsAndMethod{8, 6}, checksum{16, 14}, size{24, 22};

/// Overwrites a 32-bit field of every entry's record in the central directory.
QByteArray withField(QByteArray bytes, int offset, quint32 value, const char* record = "PK\1\2")
{
    // Records are found by their signature alone, which holds as long as the packed data does not
    // happen to contain it. The parameter is a copy, so the caller's bytes stay as they were.
    for (int at = bytes.indexOf(record); at >= 0; at = bytes.indexOf(record, at + 1))
        qToLittleEndian(value, bytes.data() + at + offset);
    return bytes;
}

/// Overwrites the field in the directory and in the entries' own headers alike, as a forger would.
QByteArray forged(const QByteArray& bytes, Field field, quint32 value)
{
    // With both places in agreement, comparing them reveals nothing, and the reader has to check
    // the value against the content or its bounds.
    return withField(withField(bytes, field.central, value), field.local, value, "PK\3\4");
}

} // namespace

TEST(ZipFile, AFolderSurvivesPackingEditingInPlaceAndExtracting)
{
    // The empty password stands for an archive that is not encrypted.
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
        // Saves over the very file the object was opened from, so the entries that stay must still
        // be readable while it is replaced.
        edited.saveToFile(file, password);
        EXPECT_EQ(edited.isEncrypted(), !password.isEmpty());
        EXPECT_EQ(readFile(file).contains(QByteArray(300000, 'm')), password.isEmpty()) << "a model is stored as it is";
        // Without a password the text is compressed and with one it is encrypted, so its plain
        // bytes appear in neither archive.
        EXPECT_FALSE(readFile(file).contains(text));

        MIRZipFile(file, password).extractTo(folder.path("out"));
        ASSERT_EQ(folder.files("out"), (QStringList{"VEL.ORB", "nothing", "报表/一.rpt"}));
        for (const QString& name : folder.files("out"))
            EXPECT_TRUE(readFile(folder.path("out/" + name)) == readFile(folder.path("in/" + name))) << name;
        // The list of files cannot show an empty folder, so it is looked for separately.
        EXPECT_TRUE(directoryExists(folder.path("out/empty")));
    }
}

TEST(ZipFile, AnArchiveWithoutEntriesIsStillAnArchive)
{
    const TempFolder folder;
    MIRZipFile().saveToFile(folder.path("p.zip"));
    EXPECT_EQ(MIRZipFile(folder.path("p.zip")).count(), 0);
}

TEST(ZipFile, RefusesToAddAnEntryThatItWouldNotNameAsGiven)
{
    MIRZipFile archive;
    // The archive keeps a name up to its null character: "a" would be written.
    for (const QString& name : {QString("a") + QChar(0) + "b", QString("../a"), QString("a//b")})
        EXPECT_THROW_WITH(archive.addData(name, text), MIRException, "cannot be the name of an archive entry");
    // A refused name must not leave an entry behind.
    EXPECT_EQ(archive.count(), 0);
}

TEST(ZipFile, BadArchivesAreToldApartAndWriteNothing)
{
    using enum MIRZipException::Reason;
    // The field exists in the central directory alone, hence withField rather than forged in the
    // row that uses it. Its upper 16 bits hold the Unix mode, and 0120777 is that of a symbolic
    // link.
    constexpr int attributesField = 38;
    const TempFolder folder;
    const QByteArray good = archiveBytes(folder);
    // Replaces the name in both places, so that the records agree and the name itself is the sole
    // fault.
    const auto renamed = [&](const char* name) { return QByteArray(good).replace("aa/evil", name); };
    // The name stands in the entry's header first, then in the directory.
    const QByteArray renamedInDirectory = QByteArray(good).replace(good.lastIndexOf("aa/evil"), 7, "aa/evim");
    // Forty entries allow a case that no single entry trips: at a declared 500 MiB each they come
    // to 20000 MiB, about 19.5 GiB, while one entry is refused for its own size at 600 MiB.
    MIRZipFile many;
    for (int number = 0; number < 40; ++number)
        many.addData(QString("aa/%1").arg(number), text);
    many.saveToFile(folder.path("p.zip"));
    const QByteArray forty = readFile(folder.path("p.zip"));
    const struct
    {
        const char* what;
        QByteArray bytes;
        MIRZipException::Reason reason;
        // Any message contains the empty text, so rows that give no cause check just the reason
        // and the archive's name.
        const char* cause = "";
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
        {"a name twice", QByteArray(forty).replace("aa/39", "aa/38"), UnsafeEntry, "\"aa/38\" occurs twice"},
        {"renamed in the directory alone", renamedInDirectory, Damaged, "disagree"},
        {"resized in the directory alone", withField(good, size.central, 10), Damaged, "disagree"},
        {"larger than declared", forged(good, size, 10), Damaged, "declared size"},
        {"smaller than declared", forged(good, size, 6000), Damaged, "declared size"},
        {"wrong checksum", forged(good, checksum, 1), Damaged, "the entry \"aa/evil\" is damaged (CRC error)"},
        {"unknown compression", forged(good, flagsAndMethod, 77U << 16), Damaged, "unknown method"},
        {"unknown encryption", forged(good, flagsAndMethod, 8U << 16 | 0x41), Damaged, "unknown method"},
        {"a large entry", forged(good, size, 600U << 20), UnsafeEntry, "\"aa/evil\" would unpack to 600 MiB"},
        {"a large ini file", forged(renamed("a/e.ini"), size, 2U << 20), UnsafeEntry, "an ini file may hold at most"},
        {"large in all", forged(forty, size, 500U << 20), UnsafeEntry, "19.5 GiB, and an archive may hold at most"},
        {"packed too tightly", forged(good, size, 100U << 20), UnsafeEntry, "times the archive's own"},
    };
    for (const auto& [what, bytes, reason, cause] : cases) {
        SCOPED_TRACE(what);
        try {
            // Opening and extracting stand together, since a row does not say which of them must
            // find the fault.
            MIRZipFile(folder.write("p.zip", bytes)).extractTo(folder.path("out"));
            ADD_FAILURE() << "accepted";
        } catch (const MIRZipException& exception) {
            EXPECT_EQ(exception.reason(), reason) << exception.what();
            EXPECT_TRUE(exception.message().contains("p.zip") && exception.message().contains(cause))
                << exception.what();
        }
        // The rows share one folder, so this also shows that an entry found bad while unpacking
        // left no part of itself under "out".
        EXPECT_EQ(folder.files(), QStringList{"p.zip"});
    }
}

TEST(ZipFile, ALockedArchiveHoldsNoFileThatIsNotLocked)
{
    const TempFolder folder;
    // Called for the file it leaves in the folder; the returned bytes are not needed.
    archiveBytes(folder, "secret");
    addPlainEntry(folder.path("p.zip"), "Overview.ini", "[Project]\nKind=Unit\n");
    // Opening alone must throw, before any entry is asked for.
    EXPECT_THROW_WITH(MIRZipFile(folder.path("p.zip"), "secret"), MIRZipException,
                      "\"Overview.ini\" is not locked, though the archive is");

    // The folders that hold the locked files need no lock.
    MIRZipFile archive;
    // The trailing slash makes this entry a folder, and it has no content to encrypt.
    archive.addData("aa/", {});
    archive.addData("aa/evil", text);
    archive.saveToFile(folder.path("p.zip"), "secret");
    EXPECT_TRUE(MIRZipFile(folder.path("p.zip"), "secret").readEntry("aa/evil") == text);
    // But a folder that holds bytes is no folder.
    addPlainEntry(folder.path("p.zip"), "bb/", "hidden");
    EXPECT_THROW_WITH(MIRZipFile(folder.path("p.zip"), "secret"), MIRZipException,
                      "\"bb/\" is a folder, yet holds 6 bytes");
}

TEST(ZipFile, AWrongPasswordIsNamedAsSuch)
{
    const TempFolder folder;
    archiveBytes(folder, "secret");
    // The format's quick test passes one wrong password in 65,536, so one of two may slip through to the reading.
    const auto tryTwo = [&] {
        // The first refusal leaves the loop, so the test fails only if both guesses pass the quick
        // test, about once in 65,536 times 65,536 runs, or 4.3 billion.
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
    // The entry "aa/evil" needs the folder "aa", and here a link has that name. Following it would
    // create the file in "elsewhere", outside the target.
    QFile::link(folder.path("elsewhere"), folder.path("out/aa"));
    EXPECT_THROW_WITH(MIRZipFile(folder.path("p.zip")).extractTo(folder.path("out")), MIRException, "link");
    EXPECT_EQ(folder.files("elsewhere"), QStringList());
}
