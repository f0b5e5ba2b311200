/*
 * Opens, checks, edits, extracts and saves zip archives. The constructor vets every entry that the
 * reader lists, by name, kind and stated size, before the object can be used. After that an
 * archive is a list of names, each with a source for its content: a position in the opened
 * archive, a path on disk or bytes in memory. Adding and deleting change just that list, and
 * contentOf fetches the bytes when reading or saving asks for them. The reader therefore has to
 * live as long as the entries that point into it.
 */
#include "MIRZipFile.h"

#include "FileOperationHook.h"
#include "MIRFiles.h"
#include "MIRIniFile.h"
#include "MIRStrings.h"
#include "MIRZipStreams.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

/// Whether the name stays below the folder that it is extracted to, on any system.
bool isSafeName(const QString& name)
{
    // One closing slash marks a folder and is taken off, as it would leave an empty last part. An
    // empty part then means an empty name, a leading slash or a doubled one, and is refused like
    // "." and "..".
    const QStringList parts = (name.endsWith('/') ? name.chopped(1) : name).split('/');
    const bool hasDrive = name.indexOf(':') == 1;
    // An archive keeps a name up to its first null character, so that it would name another entry.
    return !hasDrive && !name.contains('\\') && !name.contains(QChar(0)) &&
           std::ranges::none_of(parts, [](const QString& part) {
               return part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..");
           });
}

/// The start of a name that may be too long to be given whole.
QString abbreviated(const QString& name)
{
    constexpr int shown = 64;
    return name.size() <= shown ? name : name.left(shown) + QStringLiteral("...");
}

/// The most that an entry of this name may unpack to, and what such an entry is called.
std::pair<quint64, const char*> boundOf(const QString& name)
{
    // Case is ignored, so "CONFIG.INI" gets the smaller bound too.
    if (name.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
        return {MIRIniFile::largestFile, "an ini file"};
    return {MIRZipBounds::entry, "an entry"};
}

} // namespace

MIRZipException::MIRZipException(Reason reason, const QString& fileName, const QString& cause)
    : MIRException(FailureContext::subjectOf(FileOperation::Read, fileName), cause), m_reason(reason)
{}

MIRZipException::~MIRZipException() = default;

MIRZipFile::MIRZipFile() = default;

MIRZipFile::MIRZipFile(const QString& fileName, const QString& password)
    : m_reader(std::make_unique<Reader>(fileName, password))
{
    // Checked before the loop, so that an overlong directory is refused without a look at its
    // entries.
    if (m_reader->count() > MIRZipBounds::entries) {
        throw MIRZipException(MIRZipException::Reason::UnsafeEntry, fileName,
                              QStringLiteral("it holds %1 entries, and an archive may hold at most %2")
                                  .arg(m_reader->count())
                                  .arg(MIRZipBounds::entries));
    }
    QSet<QString> seen;
    QSet<QString> folders;
    for (quint64 index = 0; index < m_reader->count(); ++index) {
        const QString name = m_reader->name(index);
        // A name found in `seen` has passed checkNameBounds already, so the message can quote it
        // whole.
        if (seen.contains(name))
            throw MIRZipException(MIRZipException::Reason::UnsafeEntry, fileName,
                                  QStringLiteral("the entry \"%1\" occurs twice").arg(name));
        const quint64 size = m_reader->size(index);
        // Comes before the name and size are used: it limits the depth that addFoldersOf walks,
        // and it caps each size at 512 MiB, so that the sum over at most 10000 entries cannot wrap
        // around.
        checkEntry(index, name, size);
        addFoldersOf(name, folders);
        seen.insert(name);
        m_entries.push_back({name, index});
        m_unpackedSize += size;
    }
    checkUnpackedSize();
}

MIRZipFile::~MIRZipFile() = default;

QString MIRZipFile::entryName(int index) const
{
    checkIndex(index);
    return m_entries[index].name;
}

QStringList MIRZipFile::entryNames() const
{
    QStringList names;
    for (const Entry& entry : m_entries)
        names << entry.name;
    return names;
}

int MIRZipFile::indexOf(const QString& name) const
{
    // A linear search by exact, case-sensitive name. Each add runs it, so the cost of adding grows
    // with the number of entries.
    const auto found = std::ranges::find(m_entries, name, &Entry::name);
    return found == m_entries.end() ? -1 : static_cast<int>(found - m_entries.begin());
}

bool MIRZipFile::isEncrypted() const
{
    // An archive that was started empty has no reader.
    return m_reader && m_reader->isEncrypted();
}

QByteArray MIRZipFile::readEntry(const QString& name) const
{
    const int index = indexOf(name);
    if (index < 0) {
        throwFileError(FileOperation::Read, m_reader ? m_reader->fileName() : name,
                       QStringLiteral("the archive has no entry \"%1\"").arg(name));
    }
    return contentOf(m_entries[index]);
}

void MIRZipFile::extractTo(const QString& folder) const
{
    forceDirectories(folder);
    for (const Entry& entry : m_entries) {
        const QString path = includeTrailingPathDelimiter(folder) + entry.name;
        // Checked for each entry just before it is written, because the folder may hold links from
        // before that would lead the write elsewhere.
        if (QFileInfo(path).isSymLink() || !isInsideFolder(path, folder))
            throwFileError(FileOperation::Write, path, QStringLiteral("a symbolic link is in the way"));
        // For "a/b.txt" this makes the folder "a". For the folder entry "a/b/" the path without
        // its last slash is "a/b", so the folder itself is made and nothing remains to be written.
        forceDirectories(QFileInfo(path).path());
        if (entry.name.endsWith('/'))
            continue;
        // Entries of the opened archive go through the reader's open and not through contentOf,
        // which would hold the whole content, up to 512 MiB, in one array.
        if (const auto* index = std::get_if<quint64>(&entry.content))
            writeFileAtomically(path, m_reader->open(*index));
        else
            writeFileAtomically(path, contentOf(entry));
    }
}

void MIRZipFile::addData(const QString& name, const QByteArray& content)
{
    add({name, content});
}

void MIRZipFile::addFile(const QString& name, const QString& path)
{
    add({name, path});
}

void MIRZipFile::addFolder(const QString& folder)
{
    if (!directoryExists(folder))
        throwFileError(FileOperation::List, folder, QStringLiteral("there is no such folder"));
    // The closing delimiter counts in root.size(), so the names cut off after it start without a
    // slash.
    const QString root = includeTrailingPathDelimiter(folder);
    for (const QString& file : findFiles(root))
        addFile(file.mid(root.size()), file);
    // Runs after the files are added, since a folder needs an entry of its own only if no entry
    // lies below it. The slash at the end of `name` keeps "library/x" from counting as content of
    // "lib".
    for (const QString& path : findFolders(root)) {
        const QString name = path.mid(root.size()) + '/';
        if (std::ranges::none_of(m_entries, [&](const Entry& entry) { return entry.name.startsWith(name); }))
            addData(name, {});
    }
}

void MIRZipFile::deleteEntry(int index)
{
    checkIndex(index);
    // Later entries move down by one, so indexes that a caller holds go stale. Positions in the
    // opened archive are stored in the entries and stay right.
    m_entries.erase(m_entries.begin() + index);
}

void MIRZipFile::saveToFile(const QString& fileName, const QString& password) const
{
    Writer writer(fileName, password);
    for (const Entry& entry : m_entries) {
        // Files on disk are handed over by path, while everything else is brought into memory
        // first.
        if (const auto* path = std::get_if<QString>(&entry.content))
            writer.addFile(entry.name, *path);
        else
            writer.addData(entry.name, contentOf(entry));
    }
    // Comes last, so an exception from any entry above leaves the archive uncommitted.
    writer.commit();
}

void MIRZipFile::add(Entry entry)
{
    // Refused before the list changes. A null character is shown as "\0" to keep the message
    // readable.
    if (!isSafeName(entry.name))
        throw MIRException(QStringLiteral("\"%1\" cannot be the name of an archive entry")
                               .arg(QString(entry.name).replace(QChar(0), QLatin1String("\\0"))));
    // A replaced entry keeps its place, so the order and the other indexes do not change.
    if (const int index = indexOf(entry.name); index >= 0)
        m_entries[index] = std::move(entry);
    else
        m_entries.push_back(std::move(entry));
}

void MIRZipFile::checkEntry(quint64 index, const QString& name, quint64 size) const
{
    // The two-argument form of arg fills both places in one pass, so a "%2" inside an entry's name
    // is not taken for a placeholder.
    const auto refuse = [&](const QString& cause) {
        throw MIRZipException(MIRZipException::Reason::UnsafeEntry, m_reader->fileName(),
                              QStringLiteral("the entry \"%1\" %2").arg(name, cause));
    };
    // Must come first, because the refusals below quote the name in full.
    checkNameBounds(name);
    if (!isSafeName(name))
        refuse(QStringLiteral("is not a path inside the archive's folder"));
    if (m_reader->isLink(index))
        refuse(QStringLiteral("is a symbolic link"));
    // A folder holds nothing that is read, and so may be plain in a locked archive; one that holds bytes is no folder.
    if (name.endsWith('/') && size > 0)
        refuse(QStringLiteral("is a folder, yet holds %1").arg(dataSizeText(size)));
    // Otherwise a file could be swapped without the password.
    if (m_reader->isEncrypted() && !m_reader->isEncrypted(index) && !name.endsWith('/'))
        refuse(QStringLiteral("is not locked, though the archive is"));
    // A size equal to the bound passes. An ini entry of 1048577 bytes is refused, and
    // sizeBeyondText gives both numbers in bytes, as they would otherwise both read as 1 MiB.
    if (const auto [most, kind] = boundOf(name); size > most) {
        const SizeBeyond sizes = sizeBeyondText(size, most);
        refuse(QStringLiteral("would unpack to %1, and %2 may hold at most %3")
                   .arg(sizes.size, QLatin1String(kind), sizes.most));
    }
}

void MIRZipFile::checkNameBounds(const QString& name) const
{
    // The name is given in part: a name beyond the bounds would make the message as long.
    const auto refuse = [&](const QString& cause) {
        throw MIRZipException(MIRZipException::Reason::UnsafeEntry, m_reader->fileName(),
                              QStringLiteral("the entry \"%1\" %2").arg(abbreviated(name), cause));
    };
    // Bounds are in UTF-8 bytes, not characters: 400 characters of three bytes each make 1200 and
    // are refused.
    const qsizetype size = name.toUtf8().size();
    if (size > MIRZipBounds::nameSize) {
        refuse(QStringLiteral("has a name of %1 bytes, and a name may have at most %2")
                   .arg(size)
                   .arg(MIRZipBounds::nameSize));
    }
    int longestPart = 0;
    for (const QString& part : name.split('/'))
        longestPart = std::max(longestPart, part.toUtf8().size());
    if (longestPart > MIRZipBounds::namePartSize) {
        refuse(QStringLiteral("has a part of %1 bytes in its name, and a part may have at most %2")
                   .arg(longestPart)
                   .arg(MIRZipBounds::namePartSize));
    }
    // Counts the folders above the entry, leaving out a folder's own closing slash: "a/b/c.txt"
    // lies 2 deep, "a/b/" 1 deep.
    const qsizetype depth = name.count('/') - (name.endsWith('/') ? 1 : 0);
    if (depth > MIRZipBounds::depth) {
        refuse(QStringLiteral("lies %1 folders deep, and an entry may lie at most %2 deep")
                   .arg(depth)
                   .arg(MIRZipBounds::depth));
    }
}

void MIRZipFile::addFoldersOf(const QString& name, QSet<QString>& folders) const
{
    // From the deepest up to the first that is known: those above it are known too, so each folder is looked at once.
    for (qsizetype slash = name.lastIndexOf('/'); slash > 0; slash = name.lastIndexOf('/', slash - 1)) {
        const QString folder = name.left(slash + 1);
        if (folders.contains(folder))
            return;
        folders.insert(folder);
        // The set is shared by all entries of the archive, so the bound holds for their folders
        // together.
        if (folders.size() > MIRZipBounds::folders) {
            throw MIRZipException(MIRZipException::Reason::UnsafeEntry, m_reader->fileName(),
                                  QStringLiteral("its entries lie in more than %1 folders, and an archive may make at "
                                                 "most %1")
                                      .arg(MIRZipBounds::folders));
        }
    }
}

void MIRZipFile::checkUnpackedSize() const
{
    const auto refuse = [&](const QString& size, const QString& cause) {
        throw MIRZipException(MIRZipException::Reason::UnsafeEntry, m_reader->fileName(),
                              QStringLiteral("its entries would unpack to %1, %2").arg(size, cause));
    };
    if (m_unpackedSize > MIRZipBounds::total) {
        const SizeBeyond sizes = sizeBeyondText(m_unpackedSize, MIRZipBounds::total);
        refuse(sizes.size, QStringLiteral("and an archive may hold at most %1").arg(sizes.most));
    }
    const quint64 packed = m_reader->archiveSize();
    // The floor decides for archives below 3.2 MiB: one of 1 MiB may unpack to 64 MiB, one of 10
    // MiB to 200 MiB.
    if (m_unpackedSize > std::max(MIRZipBounds::floor, MIRZipBounds::ratio * packed)) {
        // One decimal, so that a ratio just beyond the bound does not read as the bound.
        const double times = static_cast<double>(m_unpackedSize) / static_cast<double>(std::max<quint64>(packed, 1));
        refuse(dataSizeText(m_unpackedSize),
               QStringLiteral("%1 times the archive's own %2, and an archive may unpack to at most %3 times its size")
                   .arg(QString::number(times, 'f', 1), dataSizeText(packed))
                   .arg(MIRZipBounds::ratio));
    }
}

void MIRZipFile::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw MIRException(QStringLiteral("The archive has no entry number %1").arg(index));
}

QByteArray MIRZipFile::contentOf(const Entry& entry) const
{
    // Only the constructor stores positions, and it sets the reader first, so the reader exists
    // here.
    if (const auto* index = std::get_if<quint64>(&entry.content))
        return m_reader->readAll(*index);
    // The file is read anew at each call, so the content is what the file holds now, not what it
    // held when it was added.
    if (const auto* path = std::get_if<QString>(&entry.content))
        return readFile(*path);
    return std::get<QByteArray>(entry.content);
}
