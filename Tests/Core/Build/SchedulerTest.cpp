#include "BuildFixtures.h"

#include "Build/KAVBidModelBuilder.h"
#include "Build/KAVTransitionThreadManager.h"
#include "Exceptions.h"
#include "UnitComposer.h"
#include "VELSysUtils.h"

#include <QCoreApplication>
#include <QSet>

#include <latch>

namespace {

constexpr qint64 megabyte = 1000000;
constexpr qint64 gigabyte = 1000 * megabyte;

using Work = std::function<void(int nodeID, IVELProgressForm& form)>;

class Worker : public KAVTransitionThread
{
public:
    Worker(const ORBRecord& node, const Links& links, Work work)
        : KAVTransitionThread({.node = node}, links), m_work(std::move(work))
    {}
    qint64 getFileSize() const override { return megabyte; }

private:
    void buildJobModel() override
    {
        m_work(m_task.node.id(), *m_links.progressRelay);
        m_unitModel = ORBModel::create();
    }

    Work m_work;
};

class Manager : public KAVTransitionThreadManager
{
public:
    using KAVTransitionThreadManager::KAVTransitionThreadManager;
    QThread* add(const ORBRecord& node, const Work& work)
    {
        auto worker = std::make_unique<Worker>(node, threadLinks(), work);
        QThread* const thread = worker.get();
        adoptThread(std::move(worker));
        return thread;
    }
};

class Owner : public KAVBidModelBuilder
{
public:
    explicit Owner(IVELProgressForm* form)
        : KAVBidModelBuilder(nullptr, nullptr, nullptr, {}, KAVProductType::Budget, KAVTransData::Standard, {}, form,
                             {})
    {}
    void afterJobModelBuilt(ORBModel&, ORBRecord& node, ORBRecord&, const QString&) override
    {
        merged.append(node.id());
        duringMerge();
    }

    QList<int> merged;
    std::function<void()> duringMerge = [] {};
};

class Scheduler : public BuildTest
{
protected:
    ORBRecord addNode(int id) { return appendRow(m_nodes, {{pfnBidNodeID, id}}); }

    /// The nodes have the ids from 1 to `workers`.
    void run(int workers, const Work& work)
    {
        Manager manager(&m_owner, &m_form);
        for (int id = 1; id <= workers; ++id) {
            manager.add(addNode(id), [&](int nodeID, IVELProgressForm& form) {
                ++m_started;
                work(nodeID, form);
            });
        }
        manager.execThreads();
    }

    const ORBTable m_nodes = businessTable(loadAuditTemplate(Template::Project), ptnBidNode);
    Owner m_owner{&m_form};
    std::atomic<int> m_started = 0;
    const VELSysUtils::PhysicalMemoryScope m_plenty{64 * gigabyte, 64 * gigabyte};
};

/// Workers of a megabyte each then run one by one.
VELSysUtils::PhysicalMemoryScope exhaustMemory()
{
    return {gigabyte, 0};
}

TEST(WorkerChoice, FollowsProcessorsAndMemory)
{
    const struct
    {
        int processors, waiting, running;
        qint64 fileSize, available;
        int started;
    } cases[] = {
        {1, 5, 0, 1000, gigabyte, 2}, // one more than there are processors
        {8, 20, 3, 1000, gigabyte, 6},          {8, 4, 0, 1000, gigabyte, 4}, {8, 20, 9, 1000, gigabyte, 0},
        {8, 20, 0, 2 * megabyte, gigabyte, 4},  // 160 MB each: five would reach 80 per cent exactly
        {8, 20, 0, 90 * megabyte, gigabyte, 1}, // too large, but nothing else runs
        {8, 20, 1, 1000, gigabyte / 5, 0},      {8, 0, 0, 1000, 0, 0},
    };
    for (const auto& row : cases) {
        const VELSysUtils::CPUCountScope processors(row.processors);
        const VELSysUtils::PhysicalMemoryScope memory(gigabyte, row.available);
        EXPECT_EQ(countWorkersToStart(row.waiting, row.running, {}, [&](int) { return row.fileSize; }), row.started)
            << "case " << &row - cases;
    }
}

TEST_F(Scheduler, NineWorkersRunAtOnceOnEightProcessors)
{
    const VELSysUtils::CPUCountScope processors(8);
    std::latch together(9);
    std::atomic<int> running = 0;
    run(30, [&](int id, IVELProgressForm&) {
        EXPECT_LE(++running, 9);
        if (id <= 9)
            together.arrive_and_wait();
        --running;
    });
    EXPECT_EQ(m_owner.merged.size(), 30);
}

TEST_F(Scheduler, WithoutMemoryUnitsRunOneByOneAndTheMainLevelRisesFromHalf)
{
    const auto memory = exhaustMemory();
    run(4, [&](int id, IVELProgressForm&) { EXPECT_EQ(m_started, id); });
    EXPECT_EQ(m_owner.merged, QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(m_form.mainPercents, QList<int>({50, 62, 75, 87}));
}

TEST_F(Scheduler, UnitsAreMergedInTheOrderOfTheirNodesWhateverTheOrderInWhichTheyEnd)
{
    const VELSysUtils::CPUCountScope processors(4);
    Manager manager(&m_owner, &m_form);
    std::vector<QThread*> workers;
    for (int id = 1; id <= 3; ++id) {
        workers.push_back(manager.add(addNode(id), [&](int nodeID, IVELProgressForm&) {
            // The first ends last: a thread is finished only once its end is on its way to the manager.
            while (nodeID == 1 && !(workers[1]->isFinished() && workers[2]->isFinished()))
                QThread::yieldCurrentThread();
        }));
    }
    manager.execThreads();
    EXPECT_EQ(m_owner.merged, QList<int>({1, 2, 3}));
}

TEST_F(Scheduler, WithoutUnitsOnlyTheFormIsEnded)
{
    run(0, {});
    EXPECT_EQ(m_form.calls, QStringList{"end"});
}

TEST_F(Scheduler, AWorkersProgressReachesTheFormOnItsOwnThreadAndNeverStepsBack)
{
    run(1, [](int, IVELProgressForm& form) {
        for (const int percent : {30, 10, 30})
            form.UpdateProgressForm("拷贝", percent);
        EXPECT_EQ(form.getCurrentValue(), 30);
    });
    EXPECT_EQ(m_form.calls, QStringList({"main", "30 拷贝", "end"}));
}

TEST_F(Scheduler, AFormThatProcessesEventsGetsNoUnitStartedOrMergedTwice)
{
    const VELSysUtils::CPUCountScope processors(2);
    int depth = 0;
    m_owner.duringMerge = m_form.duringCall = [&] {
        EXPECT_EQ(++depth, 1);
        QThread::usleep(500); // lets workers end, and their signals pile up
        QCoreApplication::processEvents();
        --depth;
    };
    run(40, [](int, IVELProgressForm& form) { ProgressScope(&form, "单位").update("拷贝", 50); });
    EXPECT_EQ(m_started, 40);
    EXPECT_EQ(m_owner.merged.size(), 40);
    EXPECT_EQ(QSet<int>(m_owner.merged.begin(), m_owner.merged.end()).size(), 40);
}

TEST_F(Scheduler, AnyExceptionOnAWorkerEndsTheRunWithThatUnitsText)
{
    const auto memory = exhaustMemory();
    try {
        run(4, [](int id, IVELProgressForm&) {
            if (id == 2)
                throw std::runtime_error("no room for %1");
        });
        ADD_FAILURE() << "the failure was lost";
    } catch (const MIRException& failure) {
        EXPECT_EQ(failure.message(), "工程BidNodeID=2,转换失败:no room for %1");
        EXPECT_EQ(failure.code(), -1);
    }
    EXPECT_EQ(m_started, 2);
    EXPECT_EQ(m_owner.merged, QList<int>{1});
    EXPECT_EQ(m_form.calls.last(), "end");
}

TEST_F(Scheduler, ADamagedUnitFileIsThatUnitsFailure)
{
    const TempFolder folder;
    KAVTransitionThreadManager manager(&m_owner, nullptr);
    manager.addThread(folder.write("VEL1.ORB", "no model"), nullptr, &m_context, KAVProductType::Budget, addNode(1), {},
                      KAVTransData::Standard, {});
    EXPECT_THROW_WITH(manager.execThreads(), MIRException, "工程BidNodeID=1,转换失败:");
}

TEST_F(Scheduler, AFailedMergeIsThrownAndAWorkerThatOutlivesItIsNeitherMergedNorShown)
{
    const VELSysUtils::CPUCountScope processors(1);
    std::latch runIsOver(1);
    m_owner.duringMerge = [] { throw ORBException("disk full"); };
    m_form.duringCall = [&] {
        if (m_form.calls.last() != "end")
            return;
        runIsOver.count_down();
        QThread::msleep(50);
        QCoreApplication::processEvents();
    };
    const auto work = [&](int id, IVELProgressForm& form) {
        if (id == 2) {
            runIsOver.wait();
            form.BeginProgressForm("late");
        }
    };
    EXPECT_THROW_WITH(run(5, work), ORBException, "disk full");
    EXPECT_EQ(m_started, 2);
    EXPECT_EQ(m_owner.merged, QList<int>{1});
    EXPECT_EQ(m_form.calls, QStringList({"main", "end"}));
}

TEST_F(Scheduler, AWaitThatIsCutShortIsNoSuccess)
{
    const auto memory = exhaustMemory();
    Manager manager(&m_owner, nullptr);
    for (int id = 1; id <= 3; ++id)
        manager.add(addNode(id), [](int, IVELProgressForm&) { QThread::msleep(20); });
    m_owner.duringMerge = [&] { Q_EMIT manager.threadExecEnd(); }; // ends the loop as a quitting application does
    EXPECT_THROW_WITH(manager.execThreads(), MIRException, "before all units were built");
}

} // namespace
