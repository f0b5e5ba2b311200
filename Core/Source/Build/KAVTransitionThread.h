#pragma once

#include "IVELContextService.h"
#include "IVELProgressForm.h"
#include "KAVTypes.h"
#include "ORB.h"

#include <QThread>

#include <mutex>

class KAVBidModelBuilder;

/// The text of the first failure among a manager's workers. Any thread may call.
class WorkerErrorText
{
public:
    void setIfEmpty(const QString& text);
    QString get() const;

private:
    mutable std::mutex m_mutex;
    QString m_text;
};

/// Builds the audit model of one node's file on a thread of its own. The object lives on the thread of its manager.
/// Of the project, the worker reads only the stored fields of its own node.
class KAVTransitionThread : public QThread
{
    Q_OBJECT

public:
    /// What is to be built. The services are borrowed; the row of the function data may be empty.
    struct Task
    {
        QString filePath;
        IKAVNewJobService* newJobService = nullptr;
        IVELContextService* context = nullptr;
        KAVProductType productType = KAVProductType::Budget;
        ORBRecord node;
        ORBRecord funcDataNode;
        KAVTransData transData = KAVTransData::Standard;
        QString sourcePath;
    };

    /// What a manager lends to each of its workers.
    struct Links
    {
        KAVBidModelBuilder* owner;
        IVELProgressForm* progressRelay;
        WorkerErrorText& errorText;
    };

    KAVTransitionThread(Task task, const Links& links);
    /// Waits for the thread. The members of a subclass are gone by then, so its owner calls `waitForEnd` first.
    ~KAVTransitionThread() override;
    Q_DISABLE_COPY_MOVE(KAVTransitionThread)

    void waitForEnd();

protected:
    /// Whatever `buildJobModel` throws becomes the unit's failure text.
    void run() override;

public:
    /// In bytes; the scheduler reckons the memory that the build needs from it.
    virtual qint64 getFileSize() const;

public Q_SLOTS:
    /// Has the owner merge the unit of a worker that has ended, unless it failed. It passes on what the merge throws.
    void onEndThread();

protected:
    /// Runs on the worker's thread, and leaves its result in `m_unitModel`.
    virtual void buildJobModel();

    Task m_task;
    const Links m_links;
    ORBModel m_unitModel;

private:
    bool m_ok = true;
    std::mutex m_working; ///< held by `run`: whoever takes it afterwards sees all that the worker wrote
};
