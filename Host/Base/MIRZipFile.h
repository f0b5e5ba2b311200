#pragma once

#include "Exceptions.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>

#include <memory>
#include <variant>
#include <vector>

/// An archive that cannot be read, with a reason that a caller can act on, such as by asking for a password.
class MIRZipException : public MIRException
{
public:
    enum class Reason { NotAZip, CutShort, Damaged, UnsafeEntry, PasswordMissing, PasswordWrong };

    MIRZipException(Reason reason, const QString& fileName, const QString& cause);
    ~MIRZipException() override;

    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

/// What an archive that is opened may unpack to. Every file of this program fits with room to spare: a model file holds
/// at most 256 MiB of content, and a project of a thousand units some gigabytes. The sizes that the archive's directory
/// states are checked as it opens, before any byte is unpacked; an entry that gives more than it states is refused as
/// it is unpacked.
namespace MIRZipBounds {

/// One entry; an ini file holds at most MIRIniFile::largestFile.
constexpr quint64 entry = quint64(512) << 20;
/// All entries together.
constexpr quint64 total = quint64(16) << 30;
/// Entries of any size, empty ones too: each is unpacked into a file of its own. An audit of a thousand units holds
/// about two thousand.
constexpr quint64 entries = 10000;
/// How many folders down an entry may lie, and the bytes of its name in UTF-8. The names that this program gives lie at
/// most 4 folders down. A path is resolved a folder at a time, so each operation on a file takes time by its depth, and
/// unpacking nested folder entries took time by the cube of theirs.
constexpr int depth = 32;
constexpr int nameSize = 1024;
/// The bytes in UTF-8 of each part of a name, between its slashes: a file system names no file or folder with more, so
/// an entry with a longer part could be read but never unpacked.
constexpr int namePartSize = 255;
/// The folders that unpacking makes, named or not: each is made and removed again, about a millisecond apiece, and a
/// crowd of short entries deep down names a new folder at each level. An audit of this program's has fewer than ten.
constexpr int folders = 1000;
/// All entries together, against the size of the archive itself: stored models pack to about their own size and texts
/// to a tenth, but a crafted entry to a thousandth or less. An archive smaller than `floor` / `ratio` may unpack to
/// `floor`.
constexpr quint64 ratio = 20;
constexpr quint64 floor = quint64(64) << 20;

} // namespace MIRZipBounds

/// A zip archive, for one thread at a time. Adding and deleting change this object only; saveToFile writes it out.
/// Entry names are relative paths with "/", and a folder's ends in "/". Every failure throws MIRException.
class MIRZipFile
{
public:
    /// An empty archive.
    MIRZipFile();
    /// Opens an archive and checks the password, which is ignored when the archive has none. An archive is refused
    /// when its directory and the headers of its entries disagree, when it holds a link, a name twice, or a name that
    /// leads out of the folder it is extracted to, when it is locked but holds a file that is not, and when it holds
    /// more entries, deeper or longer names, or would unpack to more than MIRZipBounds allow.
    explicit MIRZipFile(const QString& fileName, const QString& password = {});
    ~MIRZipFile();
    Q_DISABLE_COPY_MOVE(MIRZipFile)

    int count() const { return static_cast<int>(m_entries.size()); }
    QString entryName(int index) const;
    QStringList entryNames() const;
    /// -1 when there is no such entry.
    int indexOf(const QString& name) const;
    /// Whether the archive that was opened needs a password.
    bool isEncrypted() const;
    /// The bytes that the entries of the archive that was opened unpack to, as its directory states them.
    quint64 unpackedSize() const { return m_unpackedSize; }

    QByteArray readEntry(const QString& name) const;
    /// Writes every entry below `folder`, which is created. An entry that is not of its declared size is refused.
    void extractTo(const QString& folder) const;

    /// These replace an entry of the same name. Files are read when the archive is saved.
    void addData(const QString& name, const QByteArray& content);
    void addFile(const QString& name, const QString& path);
    /// Adds the files and the empty folders below `folder`, named relative to it.
    void addFolder(const QString& folder);
    void deleteEntry(int index);

    /// Replaces the file atomically; it may be the one that was opened. A password encrypts with AES-256. An archive
    /// that would not open again, such as one beyond MIRZipBounds, is refused and leaves the file as it was.
    void saveToFile(const QString& fileName, const QString& password = {}) const;

private:
    class Reader;
    class Writer;

    struct Entry
    {
        QString name;
        /// A position in the archive that was opened, the path of a file, or the bytes themselves.
        std::variant<quint64, QString, QByteArray> content;
    };

    void add(Entry entry);
    /// `size` is what the entry unpacks to, as the directory states it.
    void checkEntry(quint64 index, const QString& name, quint64 size) const;
    void checkNameBounds(const QString& name) const;
    /// Adds the folders that unpacking the entry makes to `folders`, and refuses more than MIRZipBounds allow.
    void addFoldersOf(const QString& name, QSet<QString>& folders) const;
    void checkUnpackedSize() const;
    void checkIndex(int index) const;
    QByteArray contentOf(const Entry& entry) const;

    std::unique_ptr<Reader> m_reader;
    std::vector<Entry> m_entries;
    quint64 m_unpackedSize = 0;
};
