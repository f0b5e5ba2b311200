#pragma once

// Every test includes this header rather than GoogleTest's, so that all of them print Qt's values alike.

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <ostream>
#include <sys/resource.h>

void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
void PrintTo(const QStringList& texts, std::ostream* out);
void PrintTo(const QVariant& value, std::ostream* out);
/// Lets a QString follow an assertion's `<<`, or be given to SCOPED_TRACE.
std::ostream& operator<<(std::ostream& out, const QString& text);

/// A folder that is deleted, with all in it, at the end of its scope.
class TempFolder
{
public:
    TempFolder();

    /// The folder itself, or a path below it.
    QString path(const QString& relative = {}) const;
    /// Writes a file below the folder, making its parents, and returns its path.
    QString write(const QString& relative, const QByteArray& content) const;
    /// The relative paths of all files below the folder, or below one of its sub-folders, sorted.
    QStringList files(const QString& relative = {}) const;

private:
    QTemporaryDir m_folder;
};

/// While it lives, no file that this process writes, or a program that it starts, may grow beyond a bound, as if the
/// disk were full: a write beyond it fails with "File too large" rather than killing the writer, unless the signal is
/// left to a program that ignores it itself. A program started meanwhile inherits the bound, so nothing need run
/// between its fork and its exec, where a sanitizer's hooks can wait for ever on a lock that another thread held at the
/// fork.
class FileSizeBound
{
public:
    enum class Signal { Ignored, Default };

    explicit FileSizeBound(rlim_t bytes, Signal excess = Signal::Ignored);
    ~FileSizeBound();
    Q_DISABLE_COPY_MOVE(FileSizeBound)

    void set(rlim_t bytes) const;

private:
    rlimit m_before{};
    void (*m_handler)(int);
};

template <class Exception, class Action>
testing::AssertionResult throwsWith(Action action, const QString& text)
{
    try {
        action();
    } catch (const Exception& exception) {
        if (QString::fromUtf8(exception.what()).contains(text))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << '"' << exception.what() << "\" lacks \"" << text.toStdString() << '"';
    } catch (const std::exception& other) {
        return testing::AssertionFailure() << "it throws another type: " << other.what();
    }
    return testing::AssertionFailure() << "it throws nothing";
}

/// Expects `statement` to throw an `Exception` whose message contains `text`.
#define EXPECT_THROW_WITH(statement, Exception, text) EXPECT_TRUE(throwsWith<Exception>([&] { statement; }, text))
