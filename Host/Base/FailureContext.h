#pragma once

#include "FileOperationHook.h"

#include <QString>

#include <functional>
#include <type_traits>

/// What a failure concerns, as the user knows it: one of the user's files, what was being done to it, and where in it.
struct FailureSubject
{
    /// The user's file; empty when the failure concerns none.
    QString file;
    FileOperation operation = FileOperation::Read;
    /// The entry of its archive, when the failure lies in one.
    QString entry;
    /// Set when the failure lies in the program's own copy of a user's file there: the temporary folder, as the user
    /// knows it, and the file that stays untouched.
    QString temporaryFolder;
    QString untouchedFile;
    /// Where in a model, when the failure lies in a cell: the table's full name, the row's id and the field.
    QString table;
    QString row;
    QString field;
    /// Set when the file was read whole and it is what the file asks that fails, as a command that is refused: the
    /// failure names the file and where in it, and does not say that the file could not be read.
    bool isRefusal = false;

    /// Whether it names a file, or the temporary folder, that the user knows.
    bool namesFile() const { return !file.isEmpty() || !temporaryFolder.isEmpty(); }
    bool hasLocation() const { return !table.isEmpty() || !field.isEmpty(); }
    bool isEmpty() const { return !namesFile() && !hasLocation(); }
};

/// The one text of a failure: what it concerns, then the cause, as in `Cannot read "a.vel5": ORBFiles/VEL5.ORB: the
/// file is cut short`. A subject that is empty leaves the cause as it stands.
QString composeFailure(const FailureSubject& subject, const QString& cause);
/// Where in a model the failure lies, as "table FBFX:BQItem, row 1, field Quantity"; empty when it is not known.
QString locationOf(const FailureSubject& subject);
/// The text of a failure that starts with a fixed text of the product, as it stands: what it concerns follows, as in
/// `升级失败请重试: node 5: the file is cut short (reading "a.kav5": ORBFiles/VEL5.ORB)`.
QString composeLedFailure(const QString& ledText, const FailureSubject& subject);

/// Where a failure's subject comes from. The code that knows what a folder holds, or what a thread works on, says so by
/// a scope; a failure is composed from them once, when it is made or when it leaves the step that it concerns.
namespace FailureContext {

enum class Holds {
    /// The copy of a user's file that is read. Nothing done in it changes the file.
    Input,
    /// What becomes the user's file once the command succeeds.
    Output,
};

/// While it lives, a file inside `folder` is to the user an entry of `userFile`. Scopes nest: the innermost folder
/// that holds a path names it. Safe on any thread, since workers fail on the folders of the thread that made them.
class FolderScope
{
public:
    FolderScope(const QString& folder, const QString& userFile, Holds holds);
    ~FolderScope();
    FolderScope(const FolderScope&) = delete;
    FolderScope& operator=(const FolderScope&) = delete;

private:
    QString m_folder;
};

/// While it lives, the work of this thread makes `userFile`: what it writes in the copy of an input, it writes for that
/// file.
class OutputScope
{
public:
    explicit OutputScope(const QString& userFile);
    ~OutputScope();
    OutputScope(const OutputScope&) = delete;
    OutputScope& operator=(const OutputScope&) = delete;

private:
    QString m_previous;
};

/// What a failed `operation` on `path` concerns: an entry of a user's file, the temporary folder, or the path itself.
FailureSubject subjectOf(FileOperation operation, const QString& path);

/// What a failure of the content of the file at `path` concerns, as a value that cannot be written: as `subjectOf`, but
/// the fault is not the temporary folder's.
FailureSubject contentOf(FileOperation operation, const QString& path);

/// What a failure to make a folder in the temporary folder concerns: the output that this thread makes, if any.
FailureSubject temporaryFolderSubject();

/// The temporary folder as the user knows it, and by which setting it was chosen.
QString temporaryFolderText();

/// At most a line or so of the user's input, marked where it was cut.
QString excerpt(const QString& text);

/// Gives a failure that says nothing of what it concerns `subject`; defined beside MIRException.
void concern(const FailureSubject& subject);

/// Runs `step`. A failure in it that does not yet say what it concerns is then given `subject`.
template <class Step>
auto concerning(const FailureSubject& subject, Step&& step) -> std::invoke_result_t<Step>
{
    try {
        return std::forward<Step>(step)();
    } catch (...) {
        concern(subject);
        throw;
    }
}

} // namespace FailureContext
