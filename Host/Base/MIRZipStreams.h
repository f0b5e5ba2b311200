#pragma once

// The two ends of MIRZipFile that speak to libzip. Private to the base library.

#include "MIRZipFile.h"
#include "ScratchFile.h"

#include <zip.h>

#include <functional>

using ZipHandle = std::unique_ptr<zip_t, void (*)(zip_t*)>;

class MIRZipFile::Reader
{
public:
    /// Fills a buffer with the next bytes of an entry and returns how many, 0 at the end.
    using Stream = std::function<qint64(char* buffer, qint64 size)>;

    Reader(const QString& fileName, const QString& password);

    const QString& fileName() const { return m_fileName; }
    /// The size of the archive itself.
    quint64 archiveSize() const { return m_archiveSize; }
    /// Whether any entry is encrypted.
    bool isEncrypted() const { return m_encrypted; }
    quint64 count() const;
    QString name(quint64 index) const;
    bool isLink(quint64 index) const;
    bool isEncrypted(quint64 index) const;
    /// What the entry unpacks to, as the directory states it.
    quint64 size(quint64 index) const;

    /// The stream throws as soon as the entry proves damaged or of another size than it declares.
    Stream open(quint64 index) const;
    QByteArray readAll(quint64 index) const;

private:
    zip_stat_t stat(quint64 index) const;
    [[noreturn]] void failToOpen(int code) const;
    [[noreturn]] void fail(zip_error_t* error) const;
    [[noreturn]] void failReading(quint64 index, zip_error_t* error) const;
    [[noreturn]] void fail(MIRZipException::Reason reason, const QString& cause) const;

    QString m_fileName;
    quint64 m_archiveSize = 0;
    ZipHandle m_archive{nullptr, zip_discard};
    bool m_encrypted = false;
};

/// Builds an archive aside; the target changes on commit only.
class MIRZipFile::Writer
{
public:
    Writer(const QString& fileName, const QString& password);

    void addFile(const QString& name, const QString& path);
    void addData(const QString& name, const QByteArray& content);
    void commit();

private:
    void add(const QString& name, zip_source_t* source);
    void check(bool succeeded) const;

    QString m_fileName;
    QByteArray m_password;
    ScratchFile m_scratch;
    /// libzip borrows these until the commit.
    std::vector<QByteArray> m_contents;
    ZipHandle m_archive{nullptr, zip_discard};
};
