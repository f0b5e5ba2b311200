/*
 * Turns the path of a failed file operation into what the user knows, and words the message.
 * FolderScope registers a folder and the user's file it stands for in a table shared by all
 * threads, while OutputScope sets the output of its own thread. subjectOf looks a path up in that
 * table, following scopes made inside one another, and fills a FailureSubject; composeFailure and
 * composeLedFailure then render it. The subject has to be built while the scopes live, since their
 * entries go with them.
 */
#include "FailureContext.h"

#include "MIRFiles.h"
#include "PrivateFolders.h"

#include <QDir>

#include <map>
#include <mutex>
#include <optional>

namespace {

struct Holder
{
    QString folder; ///< ends in "/"
    QString userFile;
    FailureContext::Holds holds;
};

/// The folders that scopes name now, by the order in which they were named.
struct Folders
{
    std::mutex mutex;
    // Keyed by the scope's address, so each scope removes its own entry even if two name one
    // folder.
    std::map<const FailureContext::FolderScope*, Holder> holders;
};

Folders& folders()
{
    static Folders named;
    return named;
}

// Empty in a new thread: a worker does not inherit the output of the thread that started it.
thread_local QString outputOfThread;

/// How a message names each operation: as what cannot be done, and as what was being done.
struct Words
{
    const char* verb;
    const char* gerund;
};

Words wordsOf(FileOperation operation)
{
    static const std::map<FileOperation, Words> words{
        {FileOperation::Read, {"read", "reading"}},
        {FileOperation::Write, {"write", "writing"}},
        {FileOperation::Delete, {"delete", "deleting"}},
        {FileOperation::CreateFolder, {"create the folder", "creating a folder"}},
        {FileOperation::List, {"list the folder", "listing the folder"}},
    };
    // The lookup throws for an operation without an entry, so a new FileOperation needs its words
    // above.
    return words.at(operation);
}

/// The innermost folder that holds the path, if any.
std::optional<Holder> holderOf(const QString& path)
{
    Folders& named = folders();
    const std::lock_guard guard(named.mutex);
    // A copy, so the caller can use it after the lock is released and even after the scope has
    // ended.
    std::optional<Holder> innermost;
    for (const auto& [scope, holder] : named.holders) {
        // The closing "/" keeps "/t/ab/x" out of "/t/a/"; the second test admits the folder
        // itself, written without it.
        const bool inside = path.startsWith(holder.folder) || path == holder.folder.chopped(1);
        if (inside && (!innermost || holder.folder.size() > innermost->folder.size()))
            innermost = holder;
    }
    return innermost;
}

bool isPrivatePath(const QString& path)
{
    return path.startsWith(PrivateFolders::temporaryFolder() + QStringLiteral("/costaudit-"));
}

/// What a subject names after its operation: the file, the entry and the temporary folder.
QString placeOf(const FailureSubject& subject)
{
    QString text;
    // The file named is itself the untouched one, so the failure befell a copy of it.
    if (!subject.untouchedFile.isEmpty() && subject.untouchedFile == subject.file)
        text += QStringLiteral(" the copy of");
    if (!subject.file.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(subject.file);
    if (!subject.entry.isEmpty())
        text += (subject.file.isEmpty() ? QStringLiteral(" ") : QStringLiteral(": ")) + subject.entry;
    if (!subject.temporaryFolder.isEmpty())
        text += QStringLiteral(" in ") + subject.temporaryFolder;
    return text;
}

/// The file and where in it, of a refusal of what a file that was read asks: `"cmds.json", entry 3`.
QString refusedPlaceOf(const FailureSubject& subject)
{
    QStringList parts;
    if (!subject.file.isEmpty())
        parts << QStringLiteral("\"%1\"").arg(subject.file);
    if (!subject.entry.isEmpty())
        parts << subject.entry;
    return parts.join(QStringLiteral(", "));
}

QString untouchedNote(const FailureSubject& subject)
{
    if (subject.untouchedFile.isEmpty())
        return {};
    if (subject.untouchedFile == subject.file)
        return QStringLiteral("; the file itself is untouched");
    return QStringLiteral("; \"%1\" is untouched").arg(subject.untouchedFile);
}

} // namespace

QString locationOf(const FailureSubject& subject)
{
    QStringList parts;
    // The names may be the user's own, as in a file that is packed, so each is quoted as far as a line goes.
    if (!subject.table.isEmpty())
        parts << QStringLiteral("table ") + FailureContext::excerpt(subject.table);
    if (!subject.row.isEmpty())
        parts << QStringLiteral("row ") + FailureContext::excerpt(subject.row);
    if (!subject.field.isEmpty())
        parts << QStringLiteral("field ") + FailureContext::excerpt(subject.field);
    return parts.join(QStringLiteral(", "));
}

QString composeLedFailure(const QString& ledText, const FailureSubject& subject)
{
    if (!subject.namesFile())
        return ledText;
    if (subject.isRefusal)
        return ledText + QStringLiteral(" (in ") + refusedPlaceOf(subject) + untouchedNote(subject) + u')';
    return ledText + QStringLiteral(" (") + QLatin1String(wordsOf(subject.operation).gerund) + placeOf(subject) +
           untouchedNote(subject) + u')';
}

QString composeFailure(const FailureSubject& subject, const QString& cause)
{
    // The location moves into the cause and the call repeats once without it: file a.vel5, table T
    // and row 1 give Cannot read "a.vel5": table T, row 1: and then the cause. A field added to
    // FailureSubject has to be passed on here too, or it is lost.
    if (subject.hasLocation())
        return composeFailure({.file = subject.file,
                               .operation = subject.operation,
                               .entry = subject.entry,
                               .temporaryFolder = subject.temporaryFolder,
                               .untouchedFile = subject.untouchedFile,
                               .isRefusal = subject.isRefusal},
                              locationOf(subject) + QStringLiteral(": ") + cause);
    if (subject.isEmpty())
        return cause;
    if (subject.isRefusal)
        return refusedPlaceOf(subject) + QStringLiteral(": ") + cause + untouchedNote(subject);
    // With no name to follow, "create the folder" would not read well, so the text becomes "create
    // a folder in the temporary folder".
    const bool folderAlone = subject.file.isEmpty() && subject.entry.isEmpty();
    const QString verb = folderAlone && subject.operation == FileOperation::CreateFolder
                             ? QStringLiteral("create a folder")
                             : QLatin1String(wordsOf(subject.operation).verb);
    return QStringLiteral("Cannot ") + verb + placeOf(subject) + QStringLiteral(": ") + cause + untouchedNote(subject);
}

FailureContext::FolderScope::FolderScope(const QString& folder, const QString& userFile, Holds holds)
{
    Folders& named = folders();
    const std::lock_guard guard(named.mutex);
    // The folder must end in the delimiter, because holderOf tests for it and subjectOf cuts the
    // entry off at the folder's length.
    named.holders[this] = {includeTrailingPathDelimiter(folder), userFile, holds};
}

FailureContext::FolderScope::~FolderScope()
{
    Folders& named = folders();
    const std::lock_guard guard(named.mutex);
    named.holders.erase(this);
}

FailureContext::OutputScope::OutputScope(const QString& userFile) : m_previous(std::exchange(outputOfThread, userFile))
{}

FailureContext::OutputScope::~OutputScope()
{
    // Put back rather than cleared, so that an outer scope on this thread regains its file.
    outputOfThread = m_previous;
}

FailureSubject FailureContext::subjectOf(FileOperation operation, const QString& path)
{
    const std::optional<Holder> holder = holderOf(path);
    if (!holder) {
        if (isPrivatePath(path))
            return {.operation = operation, .temporaryFolder = temporaryFolderText()};
        return {.file = path, .operation = operation};
    }
    // A folder made inside the work of another file, or a scratch copy of an entry, stands for what it is there.
    if (holderOf(holder->userFile)) {
        // If "/t/b/" stands for "/t/a/x" and "/t/a/" for "p.kav5", then "/t/b/y" becomes the entry
        // "x: y" of "p.kav5". The recursion relies on each scope's user file lying outside its own
        // folder, or it would not end.
        FailureSubject outer = subjectOf(operation, holder->userFile);
        if (const QString inner = path.mid(holder->folder.size()); !inner.isEmpty())
            outer.entry = outer.entry.isEmpty() ? inner : outer.entry + QStringLiteral(": ") + inner;
        return outer;
    }
    const bool changes = operation != FileOperation::Read && operation != FileOperation::List;
    // For the folder itself mid starts past the end of the path and yields an empty entry.
    FailureSubject subject{.file = holder->userFile, .operation = operation, .entry = path.mid(holder->folder.size())};
    if (changes)
        subject.temporaryFolder = temporaryFolderText();
    // Writing in the copy of "a.vel5" while the thread makes "b.kav5" is reported as a failure of
    // "b.kav5", with "a.vel5" noted as untouched; without an output, both are "a.vel5".
    if (changes && holder->holds == Holds::Input) {
        subject.untouchedFile = holder->userFile;
        if (!outputOfThread.isEmpty())
            subject.file = outputOfThread;
    }
    return subject;
}

FailureSubject FailureContext::contentOf(FileOperation operation, const QString& path)
{
    FailureSubject subject = subjectOf(operation, path);
    // An empty subject makes MIRException::concern do nothing, so an outer scope can still name
    // the file.
    if (subject.file.isEmpty())
        return {};
    subject.temporaryFolder.clear();
    // Kept when the two are equal, since placeOf needs it to say "the copy of".
    if (subject.untouchedFile != subject.file)
        subject.untouchedFile.clear();
    return subject;
}

FailureSubject FailureContext::temporaryFolderSubject()
{
    if (outputOfThread.isEmpty())
        return {.operation = FileOperation::CreateFolder, .temporaryFolder = temporaryFolderText()};
    return {.file = outputOfThread, .operation = FileOperation::Write, .temporaryFolder = temporaryFolderText()};
}

QString FailureContext::temporaryFolderText()
{
    const QString text = QStringLiteral("the temporary folder \"%1\"").arg(PrivateFolders::temporaryFolder());
    return qEnvironmentVariableIsEmpty("TMPDIR") ? text : text + QStringLiteral(" (TMPDIR)");
}

QString FailureContext::excerpt(const QString& text)
{
    constexpr qsizetype longest = 120;
    const qsizetype lineEnd = text.indexOf(u'\n');
    // One line of up to 120 characters comes back whole; "ab", a line break and "cd" give "ab…".
    const qsizetype end = std::min(lineEnd < 0 ? text.size() : lineEnd, longest);
    return end == text.size() ? text : text.left(end) + QStringLiteral("…");
}
