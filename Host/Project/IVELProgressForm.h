#pragma once

#include <QString>

constexpr int fullPercent = 100;

/// Where a bar stands when `done` of `total` pieces of a step are done, and the step takes it from `first` to `last`.
constexpr int percentOf(int done, int total, int first = 0, int last = fullPercent)
{
    return first + done * (last - first) / total;
}

/// Shows how far a long operation has come. Called on the thread that made it, unless the form says otherwise.
class IVELProgressForm
{
public:
    virtual ~IVELProgressForm() = default;

    virtual void BeginProgressForm(const QString& text) = 0;
    virtual void UpdateProgressForm(const QString& text, int percent) = 0;
    virtual void EndProgressForm() = 0;
    virtual int getCurrentValue() = 0;
};

/// Begins a form and ends it when the scope ends. The form is borrowed; without one nothing is done.
class [[nodiscard]] ProgressScope
{
public:
    ProgressScope(IVELProgressForm* form, const QString& text) : m_form(form)
    {
        if (m_form)
            m_form->BeginProgressForm(text);
    }
    ~ProgressScope()
    {
        if (m_form)
            m_form->EndProgressForm();
    }
    Q_DISABLE_COPY_MOVE(ProgressScope)

    void update(const QString& text, int percent) const
    {
        if (m_form)
            m_form->UpdateProgressForm(text, percent);
    }

private:
    IVELProgressForm* m_form;
};
