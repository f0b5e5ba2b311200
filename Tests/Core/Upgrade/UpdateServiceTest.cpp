/*
 * Runs the update service on a small outdated project that is unpacked on disk, and checks which
 * nodes it rebuilds, in what order their results arrive and what the progress form is told. The
 * fixture passes itself to the service as a plug-in: its handler records the node ids, and a test
 * can make it fail or wait for a chosen node. Several tests upgrade twice, since the second run
 * shows what the first one left to do.
 */
#include "../Build/BuildFixtures.h"
#include "IKAVServicePluginFacade.h"
#include "KAVUpdateEvents.h"
#include "MIRFiles.h"
#include "Outdated.h"
#include "UnitComposer.h"
#include "UnpackedFile.h"
#include "Upgrade/KAVUpdateServiceMgr.h"
#include "VELContextService.h"
#include "VELORBUtils.h"
#include "VELSysUtils.h"

#include <QCoreApplication>

#include <latch>

using VELShareORBUtils::loadORBModel;

namespace {

/// Upgrades an outdated project of the nodes 2 (project level), 4 (building) and 5, 6, 8, 9 (units) in its work folder.
class UpdateService : public BuildTest, IKAVServicePluginFacade
{
protected:
    UpdateService()
    {
        // The sample must be written before it can be unpacked. Both steps use m_file, which its
        // initialiser has set by now.
        writeOutdatedSample({{initEngine, getSHYSServiceFacade}, COSTAUDIT_DATA_DIR}, m_file, {.units = 4, .bills = 1});
        m_files = unpackFile(m_file, {});
    }

    // The cast to a reference throws std::bad_cast if the unpacked file is not a project.
    IVELBidDataProvider& project() const { return dynamic_cast<IVELBidDataProvider&>(*m_files); }

    /// The nodes that were rebuilt, in the order of their ids.
    QList<int> upgrade(IVELContextService* context = nullptr)
    {
        m_rebuilt.clear();
        const PluginFacadeList plugins{this};
        KAVUpdateServiceMgr manager(context ? context : &m_context, &plugins, m_files.get(), KAVProductType::Budget,
                                    m_file, project().getReadOnlyBidModel(), KAVTransData::Standard);
        const std::unique_ptr<IVELUpdateService> service(manager.getUpdateService());
        service->setPopupProgressForm(&m_form);
        // If updateBid throws, the sort below is skipped and m_rebuilt keeps the order in which
        // the nodes ended.
        EXPECT_TRUE(service->updateBid());
        std::sort(m_rebuilt.begin(), m_rebuilt.end());
        return m_rebuilt;
    }

    void loadPlugins(TEF::IPlugins& events) override
    {
        TEF::subscribe<KAVAfterJobUpdateEvent>(events, [this](IVELDataProvider*, const ORBRecord& node, auto...) {
            // Thrown before the node is recorded, so a failing node does not appear in m_rebuilt.
            if (node.id() == m_failingNode)
                throw std::bad_alloc();
            m_afterUnitUpdate(node.id());
            // The lock is taken only after the callback. Were it held during the callback, a node
            // that waits there for others would keep them from recording their ids.
            const std::lock_guard lock(m_mutex);
            m_rebuilt.append(node.id());
        });
        TEF::subscribe<KAVBeforeBidUpdateEvent>(events, [](IVELDataProvider*, const ORBRecord& root, auto...) {
            root.setAsString(pfnAuditingDeltaRemark, "from the plug-in");
        });
    }

    // Must stand before m_file, whose initialiser asks it for a path. Members are destroyed in
    // reverse order, so the provider in m_files goes before the folder does.
    TempFolder m_folder;
    QString m_file = m_folder.path("old.kav5");
    std::unique_ptr<IVELDataProvider> m_files;
    // No node has the id -1, so by default none fails.
    int m_failingNode = -1;
    std::function<void(int nodeID)> m_afterUnitUpdate = [](int) {}; ///< on the worker of that node
    std::mutex m_mutex;
    QList<int> m_rebuilt;
};

} // namespace

TEST_F(UpdateService, ASecondTryFinishesWhatAFailureLeft)
{
    // With the units handled one after another, 2, 4 and 5 are done when 6 fails, and 8 and 9 have
    // not been recorded. The second try then has exactly 6, 8 and 9 left.
    const VELSysUtils::PhysicalMemoryScope oneAtATime(100, 0);
    m_failingNode = 6;
    // The handler throws std::bad_alloc, yet the caller must see a VELException with a text for
    // the user.
    EXPECT_THROW_WITH(upgrade(), VELException, "升级失败请重试");
    EXPECT_EQ(m_rebuilt, QList<int>({2, 4, 5}));
    EXPECT_EQ(m_form.calls.last(), "end");

    m_failingNode = -1;
    m_files->setWorkPath(m_files->getWorkPath()); // only what is on disk counts
    EXPECT_EQ(upgrade(), QList<int>({6, 8, 9}));
    EXPECT_EQ(businessTable(project().getReadOnlyBidModel(), ptnBidNode)[0].asString(pfnAuditingDeltaRemark),
              "from the plug-in");
}

TEST_F(UpdateService, UnitsEnterTheProjectInTheOrderOfTheirNodesWhateverTheOrderInWhichTheyEnd)
{
    const VELSysUtils::CPUCountScope processors(4);
    const VELSysUtils::PhysicalMemoryScope plenty(1LL << 36, 1LL << 36);
    // Counts the units 6, 8 and 9. Node 5 waits for all three, so it ends last although its id is
    // the lowest of the units. This needs at least two workers at once; a single one would wait
    // here forever.
    std::latch othersUpdated(3);
    m_afterUnitUpdate = [&](int nodeID) {
        if (nodeID == 5)
            othersUpdated.wait();
        else if (nodeID > 5)
            othersUpdated.count_down();
    };
    const auto figures = [this] { return businessTable(project().getReadOnlyBidModel(), ptnIndexInfoDetail); };
    const int before = figures().recordCount();
    upgrade();

    QList<int> nodes;
    const ORBTable added = figures();
    for (int position = before; position < added.recordCount(); ++position) {
        // Notes a node only where it differs from the last one noted, so rows of 2, 2, 4, 5, 5
        // give 2, 4, 5. A node whose rows were split up would appear twice and fail the
        // comparison. On the empty list the index is -1, and value() returns its default of -1.
        if (const int node = added[position].asInteger(pfnBidNodeID); nodes.value(nodes.size() - 1, -1) != node)
            nodes.append(node);
    }
    EXPECT_EQ(nodes, QList<int>({2, 4, 5, 6, 8, 9}));
}

TEST_F(UpdateService, RebuildsByHashAndAuditDatabase)
{
    upgrade();
    // Node 2 is not expected in the second run, so hashes must be compared without regard to case.
    project().setNodeIdentValue(2, c_sINKAVHash, project().getNodeIdentValue(2, c_sINKAVHash).toUpper());
    project().setNodeIdentValue(5, c_sINKAVHash, {});
    project().setNodeIdentValue(6, c_sINKAVHash, "other");
    // The hash of node 6 no longer matches, but a unit without its file is passed over.
    deleteFile(project().findJobFileInfo(6)->getFilePath());
    const QString file = project().findJobFileInfo(8)->getFilePath();
    const ORBModel unit = loadORBModel(file);
    // Node 8 keeps its matching hash and is rebuilt only because its file lacks the audit
    // database.
    makeOlder(unit, Older::NoAuditDatabase);
    VELORBUtils::saveModelToFile(unit, file);

    EXPECT_EQ(upgrade(), QList<int>({5, 8}));
}

TEST_F(UpdateService, AFormThatProcessesEventsSeesEachWorkerOnce)
{
    const VELSysUtils::CPUCountScope processors(1);
    // Runs inside a call to the form. While it sleeps another worker can end, and processEvents
    // may then deliver that end in the middle of the current report, which must neither repeat nor
    // lose a step.
    m_form.duringCall = [this] {
        if (m_form.calls.last().endsWith(c_sUpdatingAllJobDataMsg))
            QThread::msleep(100); // the other worker ends meanwhile
        QCoreApplication::processEvents();
    };

    EXPECT_EQ(upgrade(), QList<int>({2, 4, 5, 6, 8, 9}));

    EXPECT_EQ(m_form.calls.filter(c_sUpdateAllBuildingEditorDataMasg)
                  .replaceInStrings(c_sUpdateAllBuildingEditorDataMasg, ""),
              QStringList{"20 "});
    // Four units give four reports, 15 apart: 40, 55, 70 and 85.
    EXPECT_EQ(m_form.calls.filter(c_sUpdatingAllJobDataMsg).replaceInStrings(c_sUpdatingAllJobDataMsg, ""),
              QStringList({"40 ", "55 ", "70 ", "85 "}));
}

TEST_F(UpdateService, RefusesWithoutAConfigurationAndForAPricedFile)
{
    VELContextService plainContext(VELInstallPathUtils::getDataPath(), {});
    EXPECT_THROW_WITH(upgrade(&plainContext), VELException, "Can not find ClassificationConfig");

    // Only the file name given to the manager changes; m_files is still the unpacked project. The
    // refusal therefore has to come from the name.
    m_file = "priced.vel5";
    EXPECT_THROW_WITH(upgrade(), VELException, "no update service");
}
