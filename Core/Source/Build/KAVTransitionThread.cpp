/*
 * Builds one node's model on a worker thread and hands it over for merging afterwards. `run` holds
 * `m_working` while it fills `m_unitModel` or records a failure; `onEndThread` takes the same
 * mutex before reading either, then passes the unit to the owner.
 */
#include "KAVTransitionThread.h"

#include "BuildSteps.h"
#include "Exceptions.h"
#include "KAVBidModelBuilder.h"
#include "KAVJobModelBuilder.h"
#include "MIRStrings.h"
#include "VELDebugLogUtils.h"
#include "VELORBUtils.h"
#include "Vocabulary.h"

#include <QFileInfo>

namespace {

const QString unitFailedText = QStringLiteral("工程BidNodeID=%1,转换失败:");

} // namespace

// Test and assignment share one lock, so of two workers failing together only the first leaves its
// text.
void WorkerErrorText::setIfEmpty(const QString& text)
{
    const std::lock_guard lock(m_mutex);
    if (m_text.isEmpty())
        m_text = text;
}

QString WorkerErrorText::get() const
{
    const std::lock_guard lock(m_mutex);
    return m_text;
}

KAVTransitionThread::KAVTransitionThread(Task task, const Links& links) : m_task(std::move(task)), m_links(links) {}

KAVTransitionThread::~KAVTransitionThread()
{
    waitForEnd();
}

void KAVTransitionThread::waitForEnd()
{
    wait();
    const std::lock_guard ended(m_working);
}

void KAVTransitionThread::run()
{
    const std::lock_guard working(m_working);
    try {
        FailureContext::concerning(FailureContext::contentOf(FileOperation::Read, m_task.filePath), [&] {
            buildJobModel();
            priceAhead(m_unitModel);
        });
    } catch (...) {
        const QString message = currentExceptionMessage();
        VELDebugLogUtils::getInstance()->log(message);
        m_ok = false;
        // A later failure finds the text taken and is then kept only in the log.
        m_links.errorText.setIfEmpty(currentExceptionMessageLedBy(unitFailedText.arg(intToStr(m_task.node.id()))));
    }
}

// A file that does not exist gives 0, which adds nothing to the reckoned memory.
qint64 KAVTransitionThread::getFileSize() const
{
    return QFileInfo(m_task.filePath).size();
}

void KAVTransitionThread::buildJobModel()
{
    ORBModel source = loadPricedUnit(m_task.filePath);
    KAVJobModelBuilder builder(m_task.newJobService, m_task.context, m_task.productType, m_task.transData,
                               m_task.sourcePath, m_links.progressRelay, {});
    builder.setBidNode(m_task.node);
    m_unitModel = builder.buildModel(source, true, false, {});
}

void KAVTransitionThread::onEndThread()
{
    ORBModel unit;
    {
        const std::lock_guard ended(m_working);
        // A model alone proves nothing: `priceAhead` may have thrown after it was built.
        if (!m_ok || !m_unitModel)
            return;
        // Emptying the member makes a second call return above instead of merging twice.
        unit = std::exchange(m_unitModel, {});
    }
    unit.fetchCommand();
    m_links.owner->afterJobModelBuilt(unit, m_task.node, m_task.funcDataNode, m_task.filePath);
    m_task.node.model().fetchCommand();
}
