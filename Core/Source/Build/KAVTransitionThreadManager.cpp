#include "KAVTransitionThreadManager.h"

#include "Exceptions.h"
#include "KAVBidModelBuilder.h"

#include <QEventLoop>

namespace {

const QString processingUnitsText = QStringLiteral("正在处理单位工程...");
constexpr int buildFailedCode = -1;
/// The project itself has taken the bar this far.
constexpr int firstUnitPercent = 50;

} // namespace

KAVTransitionThreadManager::KAVTransitionThreadManager(KAVBidModelBuilder* owner, IVELProgressForm* progressForm)
    : m_owner(owner), m_relay(progressForm), m_progressForm(progressForm), m_turns([this](std::exception_ptr failure) {
          if (!m_exception)
              m_exception = std::move(failure);
          endWait();
      })
{
    using Self = KAVTransitionThreadManager;
    connect(&m_relay, &KAVThreadProgressForm::doBeginProgressForm, this, &Self::BeginProgressForm);
    connect(&m_relay, &KAVThreadProgressForm::doUpdateProgressForm, this, &Self::UpdateProgressForm);
    connect(&m_relay, &KAVThreadProgressForm::doEndProgressForm, this, &Self::EndProgressForm);
}

KAVTransitionThreadManager::~KAVTransitionThreadManager()
{
    for (const auto& thread : m_threads)
        thread->waitForEnd();
}

void KAVTransitionThreadManager::addThread(const QString& filePath, IKAVNewJobService* newJobService,
                                           IVELContextService* context, KAVProductType productType,
                                           const ORBRecord& node, const ORBRecord& funcDataNode, KAVTransData transData,
                                           const QString& sourcePath)
{
    KAVTransitionThread::Task task{filePath, newJobService, context,   productType,
                                   node,     funcDataNode,  transData, sourcePath};
    adoptThread(std::make_unique<KAVTransitionThread>(std::move(task), threadLinks()));
}

KAVTransitionThread::Links KAVTransitionThreadManager::threadLinks()
{
    return {m_owner, &m_relay, m_errorText};
}

void KAVTransitionThreadManager::adoptThread(std::unique_ptr<KAVTransitionThread> thread)
{
    // Connected first, so that the last unit to end is merged, with all it waited for, before it is counted.
    connect(thread.get(), &QThread::finished, this,
            [this, position = m_threads.size()] { m_turns.run([this, position] { mergeInOrder(position); }); });
    connect(thread.get(), &QThread::finished, this, &KAVTransitionThreadManager::threadEnd);
    m_threads.push_back(std::move(thread));
    m_ended.push_back(false);
}

/// Units are merged in the order in which they were added, whatever the order in which their workers end: the rows and
/// ids that the merges add to the project then come out the same for the same input. A unit that ends early waits for
/// those before it.
void KAVTransitionThreadManager::mergeInOrder(std::size_t ended)
{
    m_ended[ended] = true;
    for (; m_merged < m_ended.size() && m_ended[m_merged]; ++m_merged) {
        if (m_waiting && !hasFailed())
            m_threads[m_merged]->onEndThread();
    }
}

void KAVTransitionThreadManager::execThreads()
{
    m_turns.run([this] { scheduleThreads(); });
    if (m_waiting) {
        QEventLoop loop;
        connect(this, &KAVTransitionThreadManager::threadExecEnd, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // An application that quits ends every event loop, this one too.
    const bool interrupted = std::exchange(m_waiting, false);
    if (m_progressForm)
        m_progressForm->EndProgressForm();

    if (m_exception)
        std::rethrow_exception(m_exception);
    if (const QString text = m_errorText.get(); !text.isEmpty())
        throw MIRException::named(text, buildFailedCode); // each worker says what its failure concerns
    if (interrupted)
        throw MIRException(QStringLiteral("The program quit before all units were built"), buildFailedCode);
}

void KAVTransitionThreadManager::threadEnd()
{
    m_turns.run([this] {
        ++m_finished;
        if (m_waiting)
            scheduleThreads();
    });
}

void KAVTransitionThreadManager::scheduleThreads()
{
    if (hasFailed() || m_finished == total())
        return endWait();
    updateMainProgress();
    // A worker that has failed meanwhile has yet to be counted, and ends the wait then.
    if (!hasFailed())
        startWorkers(m_threads, m_started, m_finished, {getMemoryFactor(), getMaxMemoryPercent()});
}

void KAVTransitionThreadManager::endWait()
{
    m_waiting = false;
    Q_EMIT threadExecEnd();
}

void KAVTransitionThreadManager::updateMainProgress()
{
    reportMainProgress(firstUnitPercent);
}

void KAVTransitionThreadManager::reportMainProgress(int firstPercent) const
{
    const float share = total() < 1 ? 1.0F : static_cast<float>(m_finished) / static_cast<float>(total());
    m_owner->updateMainProgressForm(processingUnitsText,
                                    firstPercent + static_cast<int>(share * (100.0 - firstPercent)));
}

/// A worker that outlives the wait must not open the form again.
void KAVTransitionThreadManager::forwardToForm(std::function<void()> call)
{
    m_turns.run([this, call = std::move(call)] {
        if (!m_waiting || !m_progressForm)
            return;
        call();
        m_relay.noteCurrentValue();
    });
}

void KAVTransitionThreadManager::BeginProgressForm(const QString& taskName)
{
    forwardToForm([this, taskName] { m_progressForm->BeginProgressForm(taskName); });
}

void KAVTransitionThreadManager::UpdateProgressForm(const QString& stepName, int percent)
{
    forwardToForm([this, stepName, percent] { m_progressForm->UpdateProgressForm(stepName, percent); });
}

void KAVTransitionThreadManager::EndProgressForm()
{
    forwardToForm([this] { m_progressForm->EndProgressForm(); });
}
