#pragma once

#include "IVELProgressForm.h"

#include <utility>

/// The host's progress form with a main level above it, which spans a whole read. User-interface thread only.
class IKAVProgressForm : public IVELProgressForm
{
public:
    virtual void BeginMainProgressForm(const QString& title) = 0;
    virtual void UpdateMainProgressForm(const QString& text, int percent) = 0;
    virtual void EndMainProgressForm() = 0;
};

/// Reports to the main level of a borrowed form, and ends that level with its scope. Without a form it does nothing.
class [[nodiscard]] MainProgressScope
{
public:
    /// Without `begin` it takes over a level that its caller began: steps and end are reported all the same.
    MainProgressScope(IKAVProgressForm* form, const QString& title, bool begin = true) : m_form(form)
    {
        if (m_form && begin)
            m_form->BeginMainProgressForm(title);
    }
    ~MainProgressScope() { end(); }
    Q_DISABLE_COPY_MOVE(MainProgressScope)

    void step(const QString& text, int percent) const
    {
        if (m_form)
            m_form->UpdateMainProgressForm(text, percent);
    }

    /// Ends the level before the scope does. Nothing is reported afterwards.
    void end()
    {
        if (m_form)
            std::exchange(m_form, nullptr)->EndMainProgressForm();
    }

private:
    IKAVProgressForm* m_form;
};
