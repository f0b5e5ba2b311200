#pragma once

#include "Build/TurnQueue.h"
#include "Build/WorkerChoice.h"
#include "IVELProgressForm.h"
#include "NodeTurns.h"
#include "ORB.h"
#include "StoredNumbers.h"

#include <QMutex>
#include <QThread>

#include <mutex>

class KAVNewBidUpdateService;

/// Upgrades the file of one node on a thread of its own. The object lives on the thread of its manager, which lends it
/// the service, the change flag, the mutex and the turns in which the units are written into the project.
class KAVNewUpdateJobThread : public QThread
{
    Q_OBJECT

public:
    KAVNewUpdateJobThread(KAVNewBidUpdateService* service, ORBRecord node, bool* changed, QMutex* mutex,
                          NodeTurns* turns);
    ~KAVNewUpdateJobThread() override { waitForEnd(); }
    Q_DISABLE_COPY_MOVE(KAVNewUpdateJobThread)

    void waitForEnd();
    /// In bytes; 0 for a node without a file.
    qint64 getFileSize() const;

Q_SIGNALS:
    void updateFialed(const QString& errorInfo);

protected:
    /// Any exception becomes `updateFialed`, with the node, its file and the exception's own message, which also goes
    /// to the debug log.
    void run() override;

private:
    KAVNewBidUpdateService* m_service;
    ORBRecord m_node;
    bool* m_changed;
    QMutex* m_mutex;
    NodeTurns* m_turns;
    std::mutex m_working; ///< held by `run`: whoever takes it afterwards sees all that the worker wrote
};

/// Runs one batch of an upgrade, as many workers at a time as processors and memory allow; the workers write their
/// units into the project in the order of the nodes. All its operations, and its counters, belong to the thread that
/// made it; only the mutex, the change flag and the turns are shared with the workers.
class KAVNewUpdateJobThreadManager : public QObject
{
    Q_OBJECT

public:
    /// The service and the form are borrowed; the form may be null.
    KAVNewUpdateJobThreadManager(KAVNewBidUpdateService* service, ORBModel projectModel,
                                 IVELProgressForm* progressForm);

    void createBuildingThreads() { createThreads(NodeType::Building); }
    void createJobThreads() { createThreads(NodeType::Unit); }

    /// Returns, out of a local event loop, when every worker has ended. After a failure no more are started, and
    /// VELException is thrown once the running ones have ended.
    void execThreads();

Q_SIGNALS:
    void threadExecEnd();

protected:
    virtual double getMemoryFactor() const { return WorkerLimits().memoryFactor; }
    virtual int getMaxMemoryPercent() const { return WorkerLimits().maxMemoryPercent; }

private Q_SLOTS:
    void threadEnd();
    void threadFailed(const QString& errorInfo) { m_errorText = errorInfo; }

private:
    void createThreads(NodeType type);
    void scheduleThreads();
    void reportProgress() const;
    void endWait();
    int total() const { return static_cast<int>(m_threads.size()); }

    KAVNewBidUpdateService* m_service;
    ORBModel m_projectModel;
    IVELProgressForm* m_progressForm;
    NodeType m_mode = NodeType::Unit;
    QMutex m_mutex{QMutex::Recursive};
    bool m_changed = false; ///< written under the mutex
    QString m_errorText;
    std::exception_ptr m_exception; ///< a failure on the manager's own thread
    TurnQueue m_turns;
    bool m_waiting = true;
    int m_started = 0; ///< workers start in list order, so these are the first
    int m_finished = 0;
    NodeTurns m_syncTurns; ///< outlives the workers
    std::vector<std::unique_ptr<KAVNewUpdateJobThread>> m_threads;
};
