#pragma once

#include <QStringList>

#include <mutex>
#include <source_location>
#include <vector>

#ifdef __cpp_lib_source_location
using SourceLocation = std::source_location;
#else // Clang before 15, which runs the linter and the fuzzer
#include <experimental/source_location>
using SourceLocation = std::experimental::source_location;
#endif

/// The host's debug log. It is silent unless QT_LOGGING_RULES holds "costaudit.debug=true". Any thread may call.
class VELDebugLogUtils
{
public:
    /// Collects the lines logged while it lives, each as "function: message", whether or not the log is switched on.
    class Capture
    {
    public:
        Capture();
        ~Capture();
        Q_DISABLE_COPY_MOVE(Capture)

        QStringList lines() const;

    private:
        friend class VELDebugLogUtils;
        QStringList m_lines;
    };

    static VELDebugLogUtils* getInstance();

    /// Logs under the name `function`, or under the caller's own when none is given.
    void log(const QString& message, const QString& function = {}, SourceLocation place = SourceLocation::current());

private:
    VELDebugLogUtils() = default;

    std::mutex m_mutex;
    std::vector<Capture*> m_captures;
};
