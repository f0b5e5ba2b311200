#include "MIRZipStreams.h"

#include "MIRFiles.h"

#include <QFile>
#include <QFileInfo>

#include <array>

using Reason = MIRZipException::Reason;

namespace {

constexpr zip_uint32_t unixTypeMask = 0170000;
constexpr zip_uint32_t unixLinkType = 0120000;
constexpr zip_uint32_t unixPlainFile = 0100644;
constexpr int largestEntryInMemory = 1 << 30;
/// libzip's default is the slowest level, for a gain of next to nothing.
constexpr zip_uint32_t deflateLevel = 6;

QString errorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

/// The first bytes of a file; throws when it cannot be read.
QByteArray signatureOf(const QString& path)
{
    refuseUnlessPlainFile(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throwFileError(FileOperation::Read, path, file.errorString());
    return file.read(4);
}

} // namespace

MIRZipFile::Reader::Reader(const QString& fileName, const QString& password) : m_fileName(fileName)
{
    FileOperationHook::pass(FileOperation::Read, fileName);
    if (signatureOf(fileName).isEmpty())
        fail(Reason::NotAZip, QStringLiteral("it is empty, not a zip archive"));
    m_archiveSize = QFileInfo(fileName).size();
    // Names and sizes are read from the directory alone; the consistency check compares them with each entry's own
    // header, so that a damaged directory cannot rename an entry or change its size unnoticed. What the data itself
    // unpacks to is checked against the directory as it is read.
    int code = 0;
    m_archive.reset(zip_open(fileName.toUtf8().constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    // The check refuses a name twice without saying which; opened without it, MIRZipFile refuses it by name.
    if (!m_archive && code == ZIP_ER_EXISTS)
        m_archive.reset(zip_open(fileName.toUtf8().constData(), ZIP_RDONLY, &code));
    if (!m_archive)
        failToOpen(code);

    if (!password.isEmpty())
        zip_set_default_password(m_archive.get(), password.toUtf8().constData());
    for (quint64 index = 0; index < count() && !m_encrypted; ++index) {
        m_encrypted = isEncrypted(index);
        if (m_encrypted)
            open(index); // tries the password
    }
}

quint64 MIRZipFile::Reader::count() const
{
    return zip_get_num_entries(m_archive.get(), 0);
}

QString MIRZipFile::Reader::name(quint64 index) const
{
    return QString::fromUtf8(stat(index).name).replace('\\', '/');
}

bool MIRZipFile::Reader::isLink(quint64 index) const
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(m_archive.get(), index, 0, &system, &attributes);
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & unixTypeMask) == unixLinkType;
}

bool MIRZipFile::Reader::isEncrypted(quint64 index) const
{
    return stat(index).encryption_method != ZIP_EM_NONE;
}

quint64 MIRZipFile::Reader::size(quint64 index) const
{
    return stat(index).size;
}

MIRZipFile::Reader::Stream MIRZipFile::Reader::open(quint64 index) const
{
    FileOperationHook::pass(FileOperation::Read, m_fileName);
    // libzip 1.7 refuses these too, but then never frees the archive's source.
    const zip_stat_t entry = stat(index);
    if (!zip_compression_method_supported(entry.comp_method, 0) ||
        !zip_encryption_method_supported(entry.encryption_method, 0)) {
        fail(Reason::Damaged, QStringLiteral("the entry \"%1\" is packed by an unknown method").arg(name(index)));
    }
    zip_file_t* opened = zip_fopen_index(m_archive.get(), index, 0);
    if (!opened)
        fail(zip_get_error(m_archive.get()));

    const std::shared_ptr<zip_file_t> file(opened, zip_fclose);
    return [this, index, file, left = entry.size](char* buffer, qint64 size) mutable -> qint64 {
        const zip_int64_t given = zip_fread(file.get(), buffer, size);
        if (given < 0)
            failReading(index, zip_file_get_error(file.get()));
        if (static_cast<quint64>(given) > left || (given == 0 && left > 0))
            fail(Reason::Damaged, QStringLiteral("the entry \"%1\" is not of its declared size").arg(name(index)));
        left -= given;
        return given;
    };
}

QByteArray MIRZipFile::Reader::readAll(quint64 index) const
{
    if (stat(index).size > largestEntryInMemory)
        fail(Reason::UnsafeEntry, QStringLiteral("the entry \"%1\" is too large").arg(name(index)));
    const Stream read = open(index);
    QByteArray content;
    std::array<char, 32768> piece;
    while (const qint64 size = read(piece.data(), piece.size()))
        content.append(piece.data(), static_cast<int>(size));
    return content;
}

zip_stat_t MIRZipFile::Reader::stat(quint64 index) const
{
    zip_stat_t result;
    if (zip_stat_index(m_archive.get(), index, 0, &result) != 0)
        fail(zip_get_error(m_archive.get()));
    return result;
}

void MIRZipFile::Reader::failToOpen(int code) const
{
    if (code == ZIP_ER_INCONS) {
        fail(Reason::Damaged,
             QStringLiteral("the archive is damaged: its directory and the headers of its entries disagree"));
    }
    if (code != ZIP_ER_NOZIP)
        fail(Reason::Damaged, QStringLiteral("the archive is damaged (%1)").arg(errorText(code)));
    // The directory of entries stands at the end: a file that starts as an archive and has none has lost its end.
    if (signatureOf(m_fileName) == "PK\3\4")
        fail(Reason::CutShort, QStringLiteral("the archive is cut short"));
    fail(Reason::NotAZip, QStringLiteral("it is not a zip archive"));
}

void MIRZipFile::Reader::fail(zip_error_t* error) const
{
    const int code = zip_error_code_zip(error);
    if (code == ZIP_ER_NOPASSWD)
        fail(Reason::PasswordMissing, QStringLiteral("a password is needed"));
    if (code == ZIP_ER_WRONGPASSWD)
        fail(Reason::PasswordWrong, QStringLiteral("the password is wrong"));
    fail(Reason::Damaged,
         QStringLiteral("the archive is damaged (%1)").arg(QString::fromLocal8Bit(zip_error_strerror(error))));
}

void MIRZipFile::Reader::failReading(quint64 index, zip_error_t* error) const
{
    const int code = zip_error_code_zip(error);
    if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD)
        fail(error);
    // The data of one entry is at fault, so the entry is named, as a user can see it in the archive.
    fail(Reason::Damaged, QStringLiteral("the entry \"%1\" is damaged (%2)")
                              .arg(name(index), QString::fromLocal8Bit(zip_error_strerror(error))));
}

void MIRZipFile::Reader::fail(Reason reason, const QString& cause) const
{
    throw MIRZipException(reason, m_fileName, cause);
}

MIRZipFile::Writer::Writer(const QString& fileName, const QString& password)
    : m_fileName(fileName), m_password(password.toUtf8()), m_scratch(FileOperation::Write, fileName)
{
    int code = 0;
    m_archive.reset(zip_open(m_scratch.path().toUtf8().constData(), ZIP_CREATE | ZIP_EXCL, &code));
    if (!m_archive)
        throwFileError(FileOperation::Write, m_scratch.path(), errorText(code));
}

void MIRZipFile::Writer::addFile(const QString& name, const QString& path)
{
    FileOperationHook::pass(FileOperation::Read, path);
    signatureOf(path); // libzip would not say which file it cannot read
    add(name, zip_source_file(m_archive.get(), path.toUtf8().constData(), 0, -1));
}

void MIRZipFile::Writer::addData(const QString& name, const QByteArray& content)
{
    if (name.endsWith('/'))
        return check(zip_dir_add(m_archive.get(), name.toUtf8().constData(), ZIP_FL_ENC_UTF_8) >= 0);
    const QByteArray& kept = m_contents.emplace_back(content);
    add(name, zip_source_buffer(m_archive.get(), kept.constData(), kept.size(), 0));
}

void MIRZipFile::Writer::commit()
{
    // libzip writes no file for an archive without entries; such an archive is its end record alone.
    if (zip_get_num_entries(m_archive.get(), 0) == 0)
        return writeFileAtomically(m_fileName, QByteArray("PK\5\6").leftJustified(22, '\0'));
    check(zip_close(m_archive.get()) == 0);
    static_cast<void>(m_archive.release()); // closing has freed it
    // What this program writes, it must be able to read again: an archive beyond the bounds of reading would be an
    // output that no command opens.
    try {
        const MIRZipFile written(m_scratch.path(), QString::fromUtf8(m_password));
    } catch (const MIRZipException& refusal) {
        throwFileError(FileOperation::Write, m_fileName, QStringLiteral("it would not open again: ") + refusal.cause());
    }
    copyFile(m_scratch.path(), m_fileName);
}

void MIRZipFile::Writer::add(const QString& name, zip_source_t* source)
{
    check(source != nullptr);
    zip_t* archive = m_archive.get();
    const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0)
        zip_source_free(source);
    check(index >= 0);

    const bool isCompressed = name.endsWith(QLatin1String(".ORB"), Qt::CaseInsensitive);
    check(zip_set_file_compression(archive, index, isCompressed ? ZIP_CM_STORE : ZIP_CM_DEFLATE, deflateLevel) == 0);
    check(zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, unixPlainFile << 16) == 0);
    if (!m_password.isEmpty())
        check(zip_file_set_encryption(archive, index, ZIP_EM_AES_256, m_password.constData()) == 0);
}

void MIRZipFile::Writer::check(bool succeeded) const
{
    // The archive is made in the scratch file: a failure there, as on a full disk, is the temporary folder's.
    if (!succeeded)
        throwFileError(FileOperation::Write, m_scratch.path(), QString::fromLocal8Bit(zip_strerror(m_archive.get())));
}
