#include "Command.h"

#include "Exceptions.h"
#include "MatchForm.h"
#include "TerminalProgress.h"
#include "YARMessageBox.h"

#include <iostream>

namespace {

bool askOnTerminal(const QString& question)
{
    if (!isInputATerminal() || !isErrorStreamATerminal())
        return false;
    std::cerr << '\n' << question.toStdString() << " [y/N] " << std::flush;
    std::string answer;
    std::getline(std::cin, answer);
    return QStringList{"y", "yes"}.contains(QString::fromStdString(answer).trimmed(), Qt::CaseInsensitive);
}

struct Contrast
{
    QString submitted;
    QString audited;
    QString audit;
    bool yes = false;

    void declare(CLI::App& app)
    {
        addFile(app, "SUBMITTED", submitted, "The priced project as it was submitted (.vel5, .vel4)");
        addFile(app, "AUDITED", audited, "The priced project as it was audited (.vel5, .vel4)");
        addFile(app, "-o,--output", audit, "The audit to write (.kav5)");
        app.add_flag("--yes", yes, "Go on when the two differ in their tax method");
    }

    void run(const Invocation& call) const
    {
        checkInput(submitted, FileKind::Priced);
        checkInput(audited, FileKind::Priced);
        const auto writing = checkOutput(audit, FileKind::CurrentAudit, {submitted, audited});

        QString refusal = QStringLiteral("The two projects were not contrasted");
        std::optional<YARMessageBox::PresenterScope> presenter;
        if (!call.windowed || yes)
            presenter.emplace([&](const YARMessageBox::Message& message) { return answer(message, refusal); });

        const HostSession session(call.setup, audited);
        MatchForm form;
        const std::optional<OpenFile> contrast = session.contrastWith(submitted, form);
        if (!contrast)
            throw MIRException(refusal);
        // Replacing the output is the last step: a pairing that cannot be printed fails the command before it.
        print(form.text().toUtf8());
        session.write(*contrast, audit);
    }

    /// A tip, or a question that is declined, becomes the text of the refusal.
    QMessageBox::StandardButton answer(const YARMessageBox::Message& message, QString& refusal) const
    {
        refusal = message.text;
        if (!message.buttons.testFlag(QMessageBox::Yes))
            return QMessageBox::Ok;
        refusal += QStringLiteral(" (declined; --yes goes on)");
        return yes || askOnTerminal(message.text) ? QMessageBox::Yes : QMessageBox::No;
    }
};

const Command contrast(std::in_place_type<Contrast>, "contrast",
                       "Make one audit of a submitted and an audited project");

} // namespace
