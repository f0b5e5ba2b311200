/*
 * Sends each logged line to a Qt logging category and to every live Capture; the singleton's one
 * mutex guards both the list of captures and their lines.
 */
#include "VELDebugLogUtils.h"

#include "MIRFiles.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(debugLog, "costaudit", QtInfoMsg)

} // namespace

VELDebugLogUtils::Capture::Capture()
{
    const std::lock_guard lock(getInstance()->m_mutex);
    // The list holds a bare pointer, so the destructor must take it out before the capture's
    // memory goes.
    getInstance()->m_captures.push_back(this);
}

VELDebugLogUtils::Capture::~Capture()
{
    const std::lock_guard lock(getInstance()->m_mutex);
    std::erase(getInstance()->m_captures, this);
}

QStringList VELDebugLogUtils::Capture::lines() const
{
    const std::lock_guard lock(getInstance()->m_mutex);
    // Copied under the lock, since another thread may be appending.
    return m_lines;
}

VELDebugLogUtils* VELDebugLogUtils::getInstance()
{
    static VELDebugLogUtils instance;
    return &instance;
}

void VELDebugLogUtils::log(const QString& message, const QString& function, SourceLocation place)
{
    const QString line = (function.isEmpty() ? QString::fromUtf8(place.function_name()) : function) + ": " + message;
    qCDebug(debugLog, "%s (%s:%u)", qUtf8Printable(line), qUtf8Printable(extractFileName(place.file_name())),
            static_cast<unsigned>(place.line()));

    const std::lock_guard lock(m_mutex);
    for (Capture* capture : m_captures)
        capture->m_lines << line;
}
