/*
 * Starts a thread for each node of the chosen type and waits for them in a local event loop.
 * `createThreads` lists the workers and their turns in one order, and `execThreads` lends the
 * turns to the service and starts the first workers. Each `finished` signal then comes back to
 * `threadEnd`, which counts it and schedules again until `scheduleThreads` ends the wait. A
 * worker's failure arrives as a signal with text, one of the manager's own thread as an exception,
 * and both are thrown only after the workers have been joined.
 */
#include "KAVNewUpdateJobThreadManager.h"

#include "Exceptions.h"
#include "KAVNewBidUpdateService.h"
#include "ProjectFiles.h"
#include "UpdateSteps.h"
#include "VELDebugLogUtils.h"
#include "Vocabulary.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

const QString updateFailedText = QStringLiteral("升级失败请重试");

/// The fixed text alone would send the user to retry what fails the same way every time. Call it inside a catch block
/// only.
QString currentFailureOf(const ORBRecord& node)
{
    return currentExceptionMessageLedBy(QStringLiteral("%1: node %2: ").arg(updateFailedText).arg(node.id()));
}

} // namespace

KAVNewUpdateJobThread::KAVNewUpdateJobThread(KAVNewBidUpdateService* service, ORBRecord node, bool* changed,
                                             QMutex* mutex, NodeTurns* turns)
    : m_service(service), m_node(std::move(node)), m_changed(changed), m_mutex(mutex), m_turns(turns)
{}

void KAVNewUpdateJobThread::waitForEnd()
{
    // Returns at once for a thread that was never started, so the destructor may also run for
    // workers that a failure kept back.
    wait();
    const std::lock_guard ended(m_working);
}

qint64 KAVNewUpdateJobThread::getFileSize() const
{
    const IVELJobFileInfo* entry = m_service->provider().findJobFileInfo(m_node.id());
    return entry ? QFileInfo(entry->getFilePath()).size() : 0;
}

void KAVNewUpdateJobThread::run()
{
    const std::lock_guard working(m_working);
    // A node that fails or has no file takes no turn, and must not hold up those after it.
    const auto giveUpTurn = qScopeGuard([this] { m_turns->endTurn(m_node.id()); });
    const IVELJobFileInfo* entry = m_service->provider().findJobFileInfo(m_node.id());
    const FailureSubject unitFile =
        entry ? FailureContext::contentOf(FileOperation::Read, entry->getFilePath()) : FailureSubject();
    // An exception that left `run` would end the whole process, so each one is turned into a
    // signal here.
    try {
        FailureContext::concerning(unitFile,
                                   [&] { m_service->updateNodeDataInThread(m_node, m_mutex, *m_changed, nullptr); });
    } catch (...) {
        const QString cause = currentExceptionMessage();
        VELDebugLogUtils::getInstance()->log(QStringLiteral("node %1: %2").arg(m_node.id()).arg(cause));
        // Emitted on the worker's thread and therefore queued to the manager's, ahead of this
        // thread's `finished`: `threadEnd` finds `m_errorText` set by the time it counts this
        // worker.
        Q_EMIT updateFialed(currentFailureOf(m_node));
    }
}

KAVNewUpdateJobThreadManager::KAVNewUpdateJobThreadManager(KAVNewBidUpdateService* service, ORBModel projectModel,
                                                           IVELProgressForm* progressForm)
    : m_service(service), m_projectModel(std::move(projectModel)), m_progressForm(progressForm),
      m_turns([this](std::exception_ptr failure) {
          // Kept for `execThreads` to rethrow after the workers have ended. The wait must end here
          // too, or the loop would go on with nothing to stop it.
          m_exception = std::move(failure);
          endWait();
      })
{}

void KAVNewUpdateJobThreadManager::createThreads(NodeType type)
{
    m_mode = type;
    const QString filter = QStringLiteral("NodeType=%1").arg(static_cast<int>(type));
    for (const ORBRecord& node : businessTable(m_projectModel, ptnBidNode).createRecordList(filter)) {
        auto thread = std::make_unique<KAVNewUpdateJobThread>(m_service, node, &m_changed, &m_mutex, &m_syncTurns);
        m_syncTurns.append(node.id());
        connect(thread.get(), &QThread::finished, this, &KAVNewUpdateJobThreadManager::threadEnd);
        connect(thread.get(), &KAVNewUpdateJobThread::updateFialed, this, &KAVNewUpdateJobThreadManager::threadFailed);
        m_threads.push_back(std::move(thread));
    }
}

void KAVNewUpdateJobThreadManager::execThreads()
{
    m_service->setSyncTurns(&m_syncTurns);
    // The service holds a bare pointer to a member of this object, so it is taken back on every
    // way out, a throw included.
    const auto noTurns = qScopeGuard([this] { m_service->setSyncTurns(nullptr); });
    m_turns.run([this] { scheduleThreads(); });
    // When the wait is already over, as with an empty list, where `m_finished` and `total()` are
    // both 0, `threadExecEnd` went out before a loop was connected, and the loop would miss it.
    if (m_waiting) {
        QEventLoop loop;
        connect(this, &KAVNewUpdateJobThreadManager::threadExecEnd, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // An application that quits ends every event loop, this one too.
    const bool interrupted = std::exchange(m_waiting, false);
    // Joined after a failure as well, because the workers use this object's mutex, flag and turns.
    // `m_waiting` is false by now, so a late `finished` is counted but starts nothing.
    for (const auto& thread : m_threads)
        thread->waitForEnd();
    if (m_progressForm)
        m_progressForm->EndProgressForm();

    // The manager's own exception comes before an interruption, and that before a worker's text.
    if (m_exception)
        std::rethrow_exception(m_exception);
    if (interrupted || !m_errorText.isEmpty())
        throw VELException::named(interrupted ? updateFailedText : m_errorText);
}

void KAVNewUpdateJobThreadManager::threadEnd()
{
    m_turns.run([this] {
        ++m_finished;
        if (m_waiting)
            scheduleThreads();
    });
}

void KAVNewUpdateJobThreadManager::scheduleThreads()
{
    // With ten nodes and no failure the wait ends at ten finished. If one fails when four have
    // been started, it ends at four, and the other six never start.
    if (m_finished == (m_errorText.isEmpty() ? total() : m_started))
        return endWait();
    if (m_errorText.isEmpty())
        reportProgress();
    // The form may have delivered a failure meanwhile. Its worker has yet to be counted, and ends the wait then.
    if (m_errorText.isEmpty())
        startWorkers(m_threads, m_started, m_finished, {getMemoryFactor(), getMaxMemoryPercent()});
}

void KAVNewUpdateJobThreadManager::reportProgress() const
{
    if (!m_progressForm)
        return;
    // The batch of buildings moves the bar over the stretch from 20 to 40, and the batch of units
    // goes on from 40.
    if (m_mode == NodeType::Building)
        m_progressForm->UpdateProgressForm(
            c_sUpdateAllBuildingEditorDataMasg,
            percentOf(m_finished, total(), UpdatePercent::editors, UpdatePercent::units));
    else
        m_progressForm->UpdateProgressForm(c_sUpdatingAllJobDataMsg,
                                           percentOf(m_finished, total(), UpdatePercent::units));
}

void KAVNewUpdateJobThreadManager::endWait()
{
    // Cleared before the signal, since `execThreads` takes a flag that is still set after its loop
    // for an interruption.
    m_waiting = false;
    Q_EMIT threadExecEnd();
}
