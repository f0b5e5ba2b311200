#include "MIRZipFile.h"

#include "FileOperationHook.h"
#include "MIRFiles.h"
#include "MIRZipStreams.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

/// Whether the name stays below the folder that it is extracted to, on any system.
bool isSafeName(const QString& name)
{
    const QStringList parts = (name.endsWith('/') ? name.chopped(1) : name).split('/');
    const bool hasDrive = name.indexOf(':') == 1;
    return !hasDrive && !name.contains('\\') && std::ranges::none_of(parts, [](const QString& part) {
        return part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..");
    });
}

} // namespace

MIRZipException::MIRZipException(Reason reason, const QString& fileName, const QString& cause)
    : MIRException(QStringLiteral("Cannot read \"%1\": %2").arg(fileName, cause)), m_reason(reason)
{}

MIRZipException::~MIRZipException() = default;

MIRZipFile::MIRZipFile() = default;

MIRZipFile::MIRZipFile(const QString& fileName, const QString& password)
    : m_reader(std::make_unique<Reader>(fileName, password))
{
    QSet<QString> seen;
    for (quint64 index = 0; index < m_reader->count(); ++index) {
        const QString name = m_reader->name(index);
        const auto refuse = [&](const char* cause) {
            throw MIRZipException(MIRZipException::Reason::UnsafeEntry, fileName,
                                  QStringLiteral("the entry \"%1\" %2").arg(name, QLatin1String(cause)));
        };
        if (!isSafeName(name))
            refuse("is not a path inside the archive's folder");
        if (m_reader->isLink(index))
            refuse("is a symbolic link");
        if (seen.contains(name))
            refuse("occurs twice");
        seen.insert(name);
        m_entries.push_back({name, index});
    }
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
    const auto found = std::ranges::find(m_entries, name, &Entry::name);
    return found == m_entries.end() ? -1 : static_cast<int>(found - m_entries.begin());
}

bool MIRZipFile::isEncrypted() const
{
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
        if (QFileInfo(path).isSymLink() || !isInsideFolder(path, folder))
            throwFileError(FileOperation::Write, path, QStringLiteral("a symbolic link is in the way"));
        forceDirectories(QFileInfo(path).path());
        if (entry.name.endsWith('/'))
            continue;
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
    const QString root = includeTrailingPathDelimiter(folder);
    for (const QString& file : findFiles(root))
        addFile(file.mid(root.size()), file);
    for (const QString& path : findFolders(root)) {
        const QString name = path.mid(root.size()) + '/';
        if (std::ranges::none_of(m_entries, [&](const Entry& entry) { return entry.name.startsWith(name); }))
            addData(name, {});
    }
}

void MIRZipFile::deleteEntry(int index)
{
    checkIndex(index);
    m_entries.erase(m_entries.begin() + index);
}

void MIRZipFile::saveToFile(const QString& fileName, const QString& password) const
{
    Writer writer(fileName, password);
    for (const Entry& entry : m_entries) {
        if (const auto* path = std::get_if<QString>(&entry.content))
            writer.addFile(entry.name, *path);
        else
            writer.addData(entry.name, contentOf(entry));
    }
    writer.commit();
}

void MIRZipFile::add(Entry entry)
{
    if (!isSafeName(entry.name))
        throw MIRException(QStringLiteral("\"%1\" cannot be the name of an archive entry").arg(entry.name));
    if (const int index = indexOf(entry.name); index >= 0)
        m_entries[index] = std::move(entry);
    else
        m_entries.push_back(std::move(entry));
}

void MIRZipFile::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw MIRException(QStringLiteral("The archive has no entry number %1").arg(index));
}

QByteArray MIRZipFile::contentOf(const Entry& entry) const
{
    if (const auto* index = std::get_if<quint64>(&entry.content))
        return m_reader->readAll(*index);
    if (const auto* path = std::get_if<QString>(&entry.content))
        return readFile(*path);
    return std::get<QByteArray>(entry.content);
}
