#pragma once

#include "Exceptions.h"

#include <QByteArray>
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

/// A zip archive, for one thread at a time. Adding and deleting change this object only; saveToFile writes it out.
/// Entry names are relative paths with "/", and a folder's ends in "/". Every failure throws MIRException.
class MIRZipFile
{
public:
    /// An empty archive.
    MIRZipFile();
    /// Opens an archive and checks the password, which is ignored when the archive has none. An archive is refused
    /// when it holds a link, a name twice, or a name that leads out of the folder it is extracted to.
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

    QByteArray readEntry(const QString& name) const;
    /// Writes every entry below `folder`, which is created. An entry that is not of its declared size is refused.
    void extractTo(const QString& folder) const;

    /// These replace an entry of the same name. Files are read when the archive is saved.
    void addData(const QString& name, const QByteArray& content);
    void addFile(const QString& name, const QString& path);
    /// Adds the files and the empty folders below `folder`, named relative to it.
    void addFolder(const QString& folder);
    void deleteEntry(int index);

    /// Replaces the file atomically; it may be the one that was opened. A password encrypts with AES-256.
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
    void checkIndex(int index) const;
    QByteArray contentOf(const Entry& entry) const;

    std::unique_ptr<Reader> m_reader;
    std::vector<Entry> m_entries;
};
