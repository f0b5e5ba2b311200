/*
 * Redraws a progress bar on a single terminal line, and tells whether standard error and standard
 * input are terminals.
 */
#include "TerminalProgress.h"

#include "TerminalText.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr int barWidth = 24;
/// Even in full-width characters the line then fits 80 columns; one that wrapped could not be redrawn.
constexpr int longestText = 23;
constexpr const char* wipeLine = "\r\033[K";

} // namespace

void TerminalProgress::UpdateMainProgressForm(const QString& text, int percent)
{
    // Clamped first, so that the bar has 0 to 24 marks; 50 percent gives 12.
    m_percent = std::clamp(percent, 0, 100);
    const QString bar = QString(m_percent * barWidth / 100, u'#').leftJustified(barWidth, u'.');
    // The text is joined on after the arg calls, so a %1 within it stays as it is.
    const QString line = QStringLiteral("[%1] %2% ").arg(bar).arg(m_percent, 3) + printable(text).left(longestText);
    m_terminal << wipeLine << line.toStdString() << std::flush;
}

void TerminalProgress::EndMainProgressForm()
{
    m_terminal << wipeLine << std::flush;
}

bool isErrorStreamATerminal()
{
    return isatty(fileno(stderr)) != 0;
}

bool isInputATerminal()
{
    return isatty(fileno(stdin)) != 0;
}
