#pragma once

#include "IVELProgressForm.h"

#include <QObject>

#include <atomic>

/// The progress form of the workers: it turns their calls into signals for the thread that owns the real form, which
/// they so never touch. Any thread may call the form's operations. Without a real form they do nothing.
class KAVThreadProgressForm : public QObject, public IVELProgressForm
{
    Q_OBJECT

public:
    /// The real form is borrowed.
    explicit KAVThreadProgressForm(IVELProgressForm* realForm);

    void BeginProgressForm(const QString& text) override;
    /// Drops an update that would not advance the form.
    void UpdateProgressForm(const QString& text, int percent) override;
    void EndProgressForm() override;
    /// The value last noted, or passed on since.
    int getCurrentValue() override { return m_currentValue; }

    /// Asks the real form for its value. For that form's thread only.
    void noteCurrentValue();

Q_SIGNALS:
    void doBeginProgressForm(const QString& text);
    void doUpdateProgressForm(const QString& text, int percent);
    void doEndProgressForm();

private:
    IVELProgressForm* const m_realForm;
    std::atomic<int> m_currentValue = 0;
};
