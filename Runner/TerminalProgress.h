#pragma once

#include "IKAVProgressForm.h"

#include <iosfwd>

/// Draws the main progress as a bar on one line of a terminal, and wipes that line at the end. Like the popup, it
/// does not show the sub level.
class TerminalProgress final : public IKAVProgressForm
{
public:
    explicit TerminalProgress(std::ostream& terminal) : m_terminal(terminal) {}

    void BeginProgressForm(const QString& /*text*/) override {}
    void UpdateProgressForm(const QString& /*text*/, int /*percent*/) override {}
    void EndProgressForm() override {}
    int getCurrentValue() override { return m_percent; }

    void BeginMainProgressForm(const QString& title) override { UpdateMainProgressForm(title, 0); }
    void UpdateMainProgressForm(const QString& text, int percent) override;
    void EndMainProgressForm() override;

private:
    std::ostream& m_terminal;
    int m_percent = 0;
};

bool isErrorStreamATerminal();
bool isInputATerminal();
