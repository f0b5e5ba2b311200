#pragma once

#include "KAVThreadProgressForm.h"
#include "KAVTransitionThread.h"
#include "TurnQueue.h"
#include "WorkerChoice.h"

#include <memory>
#include <vector>

/// Runs the workers of one project, as many at a time as processors and memory allow, and has the finished units
/// merged on the thread that made the manager, in the order in which they were added. All its operations belong to
/// that thread. It runs once.
class KAVTransitionThreadManager : public QObject
{
    Q_OBJECT

public:
    /// Both are borrowed; the form may be null.
    KAVTransitionThreadManager(KAVBidModelBuilder* owner, IVELProgressForm* progressForm);
    /// Waits for the workers that a failure has left running. Their units are not merged.
    ~KAVTransitionThreadManager() override;
    Q_DISABLE_COPY_MOVE(KAVTransitionThreadManager)

    void addThread(const QString& filePath, IKAVNewJobService* newJobService, IVELContextService* context,
                   KAVProductType productType, const ORBRecord& node, const ORBRecord& funcDataNode,
                   KAVTransData transData, const QString& sourcePath);

    /// Returns, out of a local event loop, when every unit is merged. After a failure nothing more is started or
    /// merged: a worker's is thrown as MIRException with code -1, that of a merge as it is.
    void execThreads();

Q_SIGNALS:
    void threadExecEnd();

protected:
    virtual double getMemoryFactor() const { return WorkerLimits().memoryFactor; }
    virtual int getMaxMemoryPercent() const { return WorkerLimits().maxMemoryPercent; }
    /// The units make up the second half of the main level.
    virtual void updateMainProgress();

    /// Reports the share of finished workers as the part of the main level from `firstPercent` on.
    void reportMainProgress(int firstPercent) const;
    /// For the constructor of a worker, which then goes to `adoptThread`.
    KAVTransitionThread::Links threadLinks();
    void adoptThread(std::unique_ptr<KAVTransitionThread> thread);

private Q_SLOTS:
    void threadEnd();
    void BeginProgressForm(const QString& taskName);
    void UpdateProgressForm(const QString& stepName, int percent);
    void EndProgressForm();

private:
    void mergeInOrder(std::size_t ended);
    void scheduleThreads();
    void endWait();
    void forwardToForm(std::function<void()> call);
    bool hasFailed() const { return m_exception || !m_errorText.get().isEmpty(); }
    int total() const { return static_cast<int>(m_threads.size()); }

    KAVBidModelBuilder* m_owner;
    KAVThreadProgressForm m_relay;
    IVELProgressForm* m_progressForm;
    WorkerErrorText m_errorText;
    std::exception_ptr m_exception; ///< the first failure on the manager's own thread
    TurnQueue m_turns;
    bool m_waiting = true;
    std::vector<std::unique_ptr<KAVTransitionThread>> m_threads;
    int m_started = 0; ///< workers start in list order, so these are the first
    int m_finished = 0;
    std::vector<bool> m_ended; ///< whose end has reached this thread, by position in the list
    std::size_t m_merged = 0;  ///< the units before this position are merged, or were not to be
};
