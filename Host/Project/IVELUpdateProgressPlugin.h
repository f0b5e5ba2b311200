#pragma once

#include "IVELProgressForm.h"

/// Hears how far the opening or the upgrade of a file has come.
class IVELUpdateProgressPlugin
{
public:
    virtual ~IVELUpdateProgressPlugin() = default;

    virtual void doBeginProgress(const QString& text) = 0;
    virtual void doUpdateProgress(const QString& text, int percent) = 0;
    virtual void doEndProgress() = 0;
};

/// Passes the progress on to a borrowed form, when there is one.
class VELFormProgress : public IVELUpdateProgressPlugin
{
public:
    explicit VELFormProgress(IVELProgressForm* form = nullptr) : m_progressForm(form) {}

    void doBeginProgress(const QString& text) override;
    void doUpdateProgress(const QString& text, int percent) override;
    void doEndProgress() override;

protected:
    IVELProgressForm* m_progressForm;
};
