/*
 * Stores a model as a 12-byte header followed by one zstd frame, and reads it back. Reading checks
 * the header, then that the frame carries a checksum, then decompresses within a size limit, and
 * only then decodes the content. Loading and saving by path wrap these steps and add the file to
 * any failure. Each successful save also leaves a digest in a table shared by the whole process,
 * by which holdsModelSavedHere tells whether a file still has exactly those bytes.
 */
#include "ORBFile.h"

#include "Internal/FileFormat.h"
#include "MIRFiles.h"
#include "VELORBUtils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QtEndian>

#include <zstd.h>

#include <algorithm>
#include <mutex>

namespace {

const QByteArray magic = QByteArrayLiteral("\x89ORB\r\n\x1a\n");
constexpr quint32 formatVersion = 1;
// Must equal the length of magic, since the version is written right behind it. The header thus
// takes 8 + 4 = 12 bytes, and the frame begins at offset 12.
constexpr int versionOffset = 8;
constexpr int headerSize = versionOffset + sizeof(formatVersion);
constexpr int compressionLevel = 3;

[[noreturn]] void failCutShort()
{
    throw ORBException(QStringLiteral("the file is cut short"));
}

// zstd returns errors and sizes in the same number. A good result passes through, so calls can be
// wrapped in place.
size_t checked(size_t result)
{
    if (ZSTD_isError(result))
        throw ORBException(QStringLiteral("compression failed: %1").arg(ZSTD_getErrorName(result)));
    return result;
}

void checkHeader(const QByteArray& file)
{
    if (file.isEmpty())
        throw ORBException(QStringLiteral("the file is empty"));
    // Compares only as many bytes as there are. A file with just the first 3 bytes of magic passes
    // here and is reported as cut short below, while other bytes are named as no model file.
    if (!magic.startsWith(file.left(magic.size())))
        throw ORBException(QStringLiteral("not a model file"));
    if (file.size() < headerSize)
        failCutShort();
    const auto version = qFromLittleEndian<quint32>(file.constData() + versionOffset);
    if (version > formatVersion)
        throw ORBException(QStringLiteral("format version %1 is newer than this program can read").arg(version));
    if (version != formatVersion)
        orb::failDamaged("unknown format version");
}

/// zstd verifies a checksum only when the frame says that it has one.
void checkFrameHasChecksum(const QByteArray& file)
{
    // The frame starts with its own 4-byte magic number, so the descriptor is the byte at offset
    // 12 + 4 = 16 and a file needs at least 17 bytes.
    constexpr int descriptorOffset = headerSize + sizeof(quint32);
    constexpr int checksumFlag = 0x04;
    if (file.size() <= descriptorOffset)
        failCutShort();
    if (qFromLittleEndian<quint32>(file.constData() + headerSize) != ZSTD_MAGICNUMBER ||
        (file[descriptorOffset] & checksumFlag) == 0)
        orb::failDamaged("no frame with a checksum");
}

/// The buffer grows with what really comes out, whatever size the frame claims.
QByteArray decompress(const QByteArray& file)
{
    constexpr int largestWindowLog = 23;
    constexpr qint64 usualExpansion = 8;
    const std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context(ZSTD_createDCtx(), ZSTD_freeDCtx);
    Q_CHECK_PTR(context.get());
    // Limits the window to 2^23 bytes, which is 8 MiB, so a frame cannot demand more memory than
    // that for its history.
    checked(ZSTD_DCtx_setParameter(context.get(), ZSTD_d_windowLogMax, largestWindowLog));

    QByteArray content;
    ZSTD_inBuffer in{file.constData(), static_cast<size_t>(file.size()), headerSize};
    ZSTD_outBuffer out{};
    // A file of 1000 bytes starts with room for 8000, then 16000 and so on. out.pos is kept
    // between rounds, so each goes on where the last stopped.
    for (qint64 room = file.size() * usualExpansion;; room *= 2) {
        // The one byte above the limit lets out.pos go past it, so that content which is too long
        // can be told from content that just fits.
        content.resize(static_cast<int>(std::min<qint64>(room, orb::contentLimit.most + 1)));
        // Set anew in each round, because resizing may have moved the buffer.
        out.dst = content.data();
        out.size = content.size();
        const size_t pending = ZSTD_decompressStream(context.get(), &out, &in);
        if (ZSTD_isError(pending))
            orb::failDamaged(ZSTD_getErrorName(pending));
        orb::contentLimit.check(out.pos);
        // Zero means that the frame is decoded to its end and fully written out.
        if (pending == 0)
            break;
        // Room was left and the input is used up, yet the frame is not finished. With a full
        // buffer the loop just goes round again with more room.
        if (out.pos < out.size && in.pos == in.size)
            failCutShort();
    }
    if (in.pos != in.size)
        orb::failDamaged("bytes follow its end");
    content.resize(static_cast<int>(out.pos));
    return content;
}

} // namespace

QByteArray encodeModel(const ORBModel& model)
{
    const QByteArray content = orb::encodeContent(model);
    const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), ZSTD_freeCCtx);
    Q_CHECK_PTR(context.get());
    checked(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, compressionLevel));
    // Must stay on, as decodeModel refuses a frame without a checksum.
    checked(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1));

    // This is the largest size zstd can need for the content, so compression cannot run out of
    // room. The surplus is cut off at the end.
    const size_t room = ZSTD_compressBound(content.size());
    QByteArray file = magic;
    file.resize(headerSize + static_cast<int>(room));
    qToLittleEndian(formatVersion, file.data() + versionOffset);
    const size_t size =
        checked(ZSTD_compress2(context.get(), file.data() + headerSize, room, content.constData(), content.size()));
    return file.left(headerSize + static_cast<int>(size));
}

// The header comes first, so that a foreign or newer file is named as such instead of failing as a
// damaged frame.
ORBModel decodeModel(const QByteArray& file)
{
    checkHeader(file);
    checkFrameHasChecksum(file);
    return orb::decodeContent(decompress(file));
}

ORBModel VELShareORBUtils::loadORBModel(const QString& file, bool, bool, bool)
{
    try {
        return decodeModel(readFile(file));
    } catch (const MIRException& failure) {
        // decodeModel sees only bytes, so the file is added here, while subject and cause are
        // kept.
        ORBException remade(failure.subject(), failure.cause());
        remade.concern(FailureContext::subjectOf(FileOperation::Read, file));
        throw remade;
    } catch (const std::exception& failure) {
        throw ORBException(FailureContext::subjectOf(FileOperation::Read, file), QString::fromUtf8(failure.what()));
    }
}

namespace {

/// The digest of each model file as this process last saved it.
class SavedModels
{
public:
    // A local static is constructed on first use, and only once even if several threads arrive
    // together.
    static SavedModels& instance()
    {
        static SavedModels saved;
        return saved;
    }

    void remember(const QString& file, const QByteArray& bytes)
    {
        const std::lock_guard lock(m_mutex);
        // Cleaning the path lets a/./b and a/b share an entry, but a relative and an absolute path
        // to one file remain two. A later save replaces the digest.
        m_digests.insert(QDir::cleanPath(file), digestOf(bytes));
    }

    bool holds(const QString& file)
    {
        QByteArray digest;
        {
            // The lock covers only the lookup, so reading and hashing a large file does not hold
            // up other threads.
            const std::lock_guard lock(m_mutex);
            digest = m_digests.value(QDir::cleanPath(file));
        }
        // No digest means that this process has not saved the file under this path.
        if (digest.isEmpty())
            return false;
        // A file that cannot be read now is for the decoding to name.
        try {
            // The whole file is read again, so a change by another program is noticed even if size
            // and time stay the same.
            return digestOf(readFile(file)) == digest;
        } catch (const std::exception&) {
            return false;
        }
    }

private:
    static QByteArray digestOf(const QByteArray& bytes)
    {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    }

    std::mutex m_mutex;
    QHash<QString, QByteArray> m_digests;
};

} // namespace

bool orb::holdsModelSavedHere(const QString& file)
{
    return SavedModels::instance().holds(file);
}

void VELORBUtils::saveModelToFile(const ORBModel& model, const QString& file, bool, QThreadPool*)
{
    try {
        // The model is encoded completely before the file is touched, so a failure here leaves the
        // previous file in place.
        const QByteArray bytes = encodeModel(model);
        writeFileAtomically(file, bytes);
        // Only a finished write is remembered. After a failed one the earlier digest stays.
        SavedModels::instance().remember(file, bytes);
    } catch (const MIRException& failure) {
        ORBException remade(failure.subject(), failure.cause());
        remade.concern(FailureContext::contentOf(FileOperation::Write, file));
        throw remade;
    } catch (const std::exception& failure) {
        throw ORBException(FailureContext::contentOf(FileOperation::Write, file), QString::fromUtf8(failure.what()));
    }
}
