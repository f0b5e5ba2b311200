/*
 * Prints Qt values in QDebug's form and gives tests a temporary folder and a process-wide file
 * size bound, both undone at the end of their scope.
 */
#include "TestSupport.h"

#include "Exceptions.h"
#include "MIRFiles.h"

#include <QDebug>
#include <QFileInfo>

#include <csignal>

namespace {

template <class Value>
QString debugText(const Value& value)
{
    QString text;
    // Without nospace(), QDebug would add a space after the value.
    QDebug(&text).nospace() << value;
    return text;
}

} // namespace

void PrintTo(const QString& text, std::ostream* out)
{
    *out << debugText(text);
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << debugText(bytes);
}

void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << debugText(texts);
}

void PrintTo(const QVariant& value, std::ostream* out)
{
    *out << debugText(value);
}

std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}

TempFolder::TempFolder()
{
    if (!m_folder.isValid())
        throw MIRException(m_folder.errorString());
}

QString TempFolder::path(const QString& relative) const
{
    return relative.isEmpty() ? m_folder.path() : m_folder.filePath(relative);
}

QString TempFolder::write(const QString& relative, const QByteArray& content) const
{
    QString file = path(relative);
    forceDirectories(QFileInfo(file).path());
    writeFileAtomically(file, content);
    return file;
}

QStringList TempFolder::files(const QString& relative) const
{
    // The trailing delimiter is part of the size cut below: with root `/tmp/x/`, 7 characters go
    // and `/tmp/x/a/b` becomes `a/b`.
    const QString root = includeTrailingPathDelimiter(path(relative));
    QStringList found = findFiles(root);
    for (QString& file : found)
        file.remove(0, root.size());
    return found;
}

FileSizeBound::FileSizeBound(rlim_t bytes, Signal excess)
    : m_handler(std::signal(SIGXFSZ, excess == Signal::Ignored ? SIG_IGN : SIG_DFL))
{
    getrlimit(RLIMIT_FSIZE, &m_before);
    set(bytes);
}

FileSizeBound::~FileSizeBound()
{
    // Lifted before the handler returns, so that no write meets the old handler while still
    // bounded.
    setrlimit(RLIMIT_FSIZE, &m_before);
    std::signal(SIGXFSZ, m_handler);
}

void FileSizeBound::set(rlim_t bytes) const
{
    // Only the soft limit changes: an unprivileged process that lowered its hard limit could not
    // raise it again, and the destructor's restore would fail.
    const rlimit bound{bytes, m_before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &bound);
}
