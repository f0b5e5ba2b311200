#include "MIRIniFile.h"

#include "Exceptions.h"
#include "MIRFiles.h"
#include "MIRStrings.h"
#include "ScratchFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <deque>
#include <map>

// QSettings only ever sees a scratch copy. It caches files by path, size and time, and on the real file that would
// hide a quick replacement, report a malformed file only once, and leave lock files in a project's folder.

namespace {

using Sections = QMap<QString, QMap<QString, QString>>;

/// Makes "read, change, write" one step among all ini files of the process.
std::mutex writeMutex;

/// Whether a null character stands in the content, as it is or as an escape, of which QSettings keeps the low 16 bits.
/// It would deserialise a value "@Variant(...)", trusting the sizes and the nesting in it; but the number of every
/// type that it knows begins with a null character.
bool holdsNull(const QByteArray& content)
{
    const QRegularExpression escapedNull(QStringLiteral(
        R"(\\\\(*SKIP)(*FAIL)|\\x(0++|[[:xdigit:]]++(?<=0000))(?![[:xdigit:]])|\\(0++|[0-7]++(?<=00000))(?![0-7]))"));
    return content.contains('\0') || (content.contains('\\') && QString::fromLatin1(content).contains(escapedNull));
}

/// Parsing is the dear part of reading, and a run reads a few files again and again, the overview of its work folder
/// most of all. So the sections of the contents last parsed are kept by their bytes, and cannot go stale.
class ParsedContents
{
public:
    /// What is found moves to the front, so that a large file read again and again outlives the small ones that change.
    std::optional<Sections> find(const QByteArray& content)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = std::ranges::find(m_kept, content, &Kept::first);
        if (found == m_kept.end())
            return std::nullopt;
        std::rotate(m_kept.begin(), found, std::next(found));
        return m_kept.front().second;
    }

    void keep(const QByteArray& content, const Sections& sections)
    {
        const std::lock_guard lock(m_mutex);
        m_kept.emplace_front(content, sections);
        if (m_kept.size() > capacity)
            m_kept.pop_back();
    }

private:
    using Kept = std::pair<QByteArray, Sections>;
    static constexpr size_t capacity = 8;

    std::mutex m_mutex;
    std::deque<Kept> m_kept;
};

[[noreturn]] void refuseSize(FileOperation operation, const QString& fileName, qint64 size)
{
    const SizeBeyond sizes = sizeBeyondText(size, MIRIniFile::largestFile);
    throwFileError(operation, fileName,
                   QStringLiteral("it holds %1, and an ini file may hold at most %2").arg(sizes.size, sizes.most));
}

/// Whether errno holds a cause that only a write gives. Qt names no cause of a failed write, or a vague one, and its
/// own calls after the failure may have set errno to another.
bool isWriteError(int cause)
{
    static constexpr int writeErrors[] = {ENOSPC, EFBIG, EDQUOT, EIO, EROFS};
    return std::ranges::find(writeErrors, cause) != std::end(writeErrors);
}

/// The system's cause of a failed write, or else `otherwise`.
QString writeCauseOr(int cause, const QString& otherwise)
{
    return isWriteError(cause) ? qt_error_string(cause) : otherwise;
}

/// Why QSettings could not read the copy, which it keeps to itself: opening the copy again gives the system's cause,
/// as of too many open files.
QString causeOfFailedRead(const QString& path)
{
    QFile probe(path);
    return probe.open(QIODevice::ReadOnly) ? QStringLiteral("its temporary copy cannot be read") : probe.errorString();
}

[[noreturn]] void failMalformed(const QString& fileName)
{
    throwFileError(FileOperation::Read, fileName, QStringLiteral("it is not a well-formed ini file"));
}

Sections parse(QByteArray content, const QString& fileName)
{
    static ParsedContents parsed;
    if (std::optional<Sections> known = parsed.find(content))
        return *std::move(known);
    const QByteArray read = content;
    if (holdsNull(content))
        failMalformed(fileName);
    // QSettings takes a file that it fails to read for an empty one, so ours ends in a mark.
    static const QByteArray endSection = "costaudit-end-of-file";
    content += "\n\n[" + endSection + "]\nreached=1\n";
    if (content.startsWith("\xEF\xBB\xBF")) // QSettings takes a byte order mark for a malformed line
        content.remove(0, 3);
    const ScratchFile scratch(FileOperation::Read, fileName);
    QFile copy(scratch.path());
    errno = 0;
    if (!copy.open(QIODevice::WriteOnly) || copy.write(content) != content.size() || !copy.flush())
        throwFileError(FileOperation::Write, scratch.path(), writeCauseOr(errno, copy.errorString()));
    copy.close(); // QSettings opens it again, and may find no descriptor left for it

    QSettings settings(scratch.path(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    Sections sections;
    for (const QString& path : settings.allKeys()) {
        const int slash = path.indexOf('/');
        // A value with an unquoted comma comes back as a list.
        sections[path.left(std::max(slash, 0))][path.mid(slash + 1)] = settings.value(path).toStringList().join(',');
    }
    if (settings.status() == QSettings::AccessError)
        throwFileError(FileOperation::Read, fileName, causeOfFailedRead(scratch.path()));
    if (settings.status() != QSettings::NoError)
        failMalformed(fileName);
    if (sections.remove(endSection) == 0)
        throwFileError(FileOperation::Read, fileName, QStringLiteral("it cannot be read to its end as an ini file"));
    parsed.keep(read, sections);
    return sections;
}

Sections load(const QString& fileName)
{
    if (!fileExists(fileName) && !directoryExists(fileName))
        return {};
    const QByteArray content = readFile(fileName);
    if (content.size() > MIRIniFile::largestFile)
        refuseSize(FileOperation::Read, fileName, content.size());
    return parse(content, fileName);
}

/// A section's or a key's name as QSettings reads it back: letters, digits, "_", "-" and "." as they are, every other
/// character as "%XX" or "%UXXXX". A section named "General" would be read as the keys of no section.
QByteArray escapedName(const QString& name, bool isSection)
{
    if (isSection && name == QLatin1String("General"))
        return "%General";
    QByteArray escaped;
    for (const QChar c : name) {
        const char16_t unit = c.unicode();
        if (unit < 0x80 && (std::isalnum(unit) || unit == '_' || unit == '-' || unit == '.'))
            escaped += static_cast<char>(unit);
        else if (unit <= 0xFF)
            escaped += '%' + QByteArray::number(unit, 16).toUpper().rightJustified(2, '0');
        else
            escaped += "%U" + QByteArray::number(unit, 16).toUpper().rightJustified(4, '0');
    }
    return escaped;
}

/// A value as QSettings reads it back into the same text: control characters and the halves of a pair escaped, quotes
/// where a separator or an edge space would otherwise split or trim it, and a leading "@" doubled.
QByteArray escapedValue(const QString& value)
{
    static const std::map<char16_t, const char*> named{{'\a', "\\a"}, {'\b', "\\b"}, {'\f', "\\f"},
                                                       {'\n', "\\n"}, {'\r', "\\r"}, {'\t', "\\t"},
                                                       {'\v', "\\v"}, {'"', "\\\""}, {'\\', "\\\\"}};
    QByteArray escaped = value.startsWith(u'@') ? QByteArrayLiteral("@") : QByteArray();
    bool needsQuotes = false;
    bool afterHex = false; // a hex digit after an escape "\x.." would be read as part of it
    for (const QChar c : value) {
        const char16_t unit = c.unicode();
        needsQuotes |= unit == ';' || unit == ',' || unit == '=';
        const bool isHexDigit = unit < 0x80 && std::isxdigit(unit);
        if (const auto name = named.find(unit); name != named.end()) {
            escaped += name->second;
            afterHex = false;
        } else if (unit <= 0x1F || c.isSurrogate() || (afterHex && isHexDigit)) {
            escaped += "\\x" + QByteArray::number(unit, 16);
            afterHex = true;
        } else {
            escaped += QString(c).toUtf8();
            afterHex = false;
        }
    }
    if (needsQuotes || escaped.startsWith(' ') || escaped.endsWith(' '))
        escaped = '"' + escaped + '"';
    return escaped;
}

/// The content of an ini file that holds the sections.
QByteArray serialised(const Sections& sections)
{
    QByteArray content;
    for (auto section = sections.begin(); section != sections.end(); ++section) {
        content += '[' + escapedName(section.key(), true) + "]\n";
        for (auto entry = section->begin(); entry != section->end(); ++entry)
            content += escapedName(entry.key(), false) + '=' + escapedValue(*entry) + '\n';
        content += '\n';
    }
    return content;
}

void save(const QString& fileName, const Sections& sections)
{
    const QByteArray content = serialised(sections);
    if (holdsNull(content))
        throwFileError(FileOperation::Write, fileName, QStringLiteral("an ini file cannot hold a null character"));
    if (content.size() > MIRIniFile::largestFile)
        refuseSize(FileOperation::Write, fileName, content.size());
    // What is written must read back as it was meant: a value that would not is refused, and nothing is written.
    if (const Sections read = parse(content, fileName); read != sections) {
        throwFileError(FileOperation::Write, fileName,
                       QStringLiteral("its values would not read back as they were written"));
    }
    writeFileAtomically(fileName, content);
}

} // namespace

MIRIniFile::MIRIniFile(const QString& fileName) : m_fileName(fileName), m_sections(load(fileName)) {}

QStringList MIRIniFile::sections() const
{
    const std::lock_guard lock(m_mutex);
    return m_sections.keys();
}

QStringList MIRIniFile::keys(const QString& section) const
{
    const std::lock_guard lock(m_mutex);
    return m_sections.value(section).keys();
}

QString MIRIniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const std::lock_guard lock(m_mutex);
    return m_sections.value(section).value(key, defaultValue);
}

int MIRIniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    return strToIntDef(readString(section, key), defaultValue);
}

bool MIRIniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return strToBoolDef(readString(section, key), defaultValue);
}

void MIRIniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    change([=](Sections& all) { all[section][key] = value; });
}

void MIRIniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, intToStr(value));
}

void MIRIniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, boolToStr(value, true));
}

void MIRIniFile::deleteKey(const QString& section, const QString& key)
{
    change([=](Sections& all) {
        all[section].remove(key);
        if (all[section].isEmpty())
            all.remove(section);
    });
}

void MIRIniFile::eraseSection(const QString& section)
{
    change([=](Sections& all) { all.remove(section); });
}

void MIRIniFile::updateFile()
{
    const std::lock_guard lock(m_mutex);
    writePending();
}

void MIRIniFile::reload()
{
    const std::lock_guard lock(m_mutex);
    refresh();
}

void MIRIniFile::change(Change edit)
{
    const std::lock_guard lock(m_mutex);
    edit(m_sections);
    m_pending.push_back(std::move(edit));
    if (m_lockers == 0)
        writePending();
}

bool MIRIniFile::refresh()
{
    const Sections read = load(m_fileName);
    m_sections = read;
    for (const Change& edit : m_pending)
        edit(m_sections);
    return m_sections == read && fileExists(m_fileName);
}

void MIRIniFile::writePending()
{
    if (m_pending.empty())
        return;
    const std::lock_guard lock(writeMutex);
    // Changes that leave the file as it stands, as a stamp of the values it holds, write nothing.
    if (!refresh())
        save(m_fileName, m_sections);
    m_pending.clear();
}

VELIniFileUpdateLocker::VELIniFileUpdateLocker(MIRIniFile* file)
    : m_file(file), m_exceptionsAtStart(std::uncaught_exceptions())
{
    if (!m_file)
        return;
    const std::lock_guard lock(m_file->m_mutex);
    ++m_file->m_lockers;
}

VELIniFileUpdateLocker::~VELIniFileUpdateLocker() noexcept(false)
{
    const bool unwinding = std::uncaught_exceptions() > m_exceptionsAtStart;
    try {
        release();
    } catch (...) {
        if (!unwinding)
            throw;
        qWarning("%s", qUtf8Printable(currentExceptionMessage()));
    }
}

void VELIniFileUpdateLocker::release()
{
    MIRIniFile* file = std::exchange(m_file, nullptr);
    if (!file)
        return;
    const std::lock_guard lock(file->m_mutex);
    if (--file->m_lockers == 0)
        file->writePending();
}
