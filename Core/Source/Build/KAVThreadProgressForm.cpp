/*
 * Relays progress calls as signals, dropping them when there is no real form and holding back
 * updates that do not rise above the last value.
 */
#include "KAVThreadProgressForm.h"

#include <mutex>

namespace {

/// Keeps the updates of all workers in rising order.
std::mutex updateMutex;

} // namespace

KAVThreadProgressForm::KAVThreadProgressForm(IVELProgressForm* realForm) : m_realForm(realForm)
{
    noteCurrentValue();
}

void KAVThreadProgressForm::BeginProgressForm(const QString& text)
{
    if (m_realForm)
        Q_EMIT doBeginProgressForm(text);
}

void KAVThreadProgressForm::UpdateProgressForm(const QString& text, int percent)
{
    if (!m_realForm)
        return;
    // Test, store and emit share one lock; otherwise 40 could pass the test, wait, and be emitted
    // after 60.
    const std::lock_guard lock(updateMutex);
    if (m_currentValue >= percent)
        return;
    m_currentValue = percent;
    Q_EMIT doUpdateProgressForm(text, percent);
}

void KAVThreadProgressForm::EndProgressForm()
{
    if (m_realForm)
        Q_EMIT doEndProgressForm();
}

void KAVThreadProgressForm::noteCurrentValue()
{
    if (m_realForm)
        m_currentValue = m_realForm->getCurrentValue();
}
