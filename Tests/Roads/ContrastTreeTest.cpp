/*
 * Checks how the contrast merges two project trees into one and keeps the amounts of both sides on
 * the merged nodes. writeProject turns two outlines into project files, contrast() pairs them, and
 * outlineOf turns the resulting tree back into an outline that can be compared with the expected
 * one. The expect functions then hold the result against the submitted project, the audited
 * project and itself. Submitted nodes are followed through pfn_SS_BidNodeID, while audited nodes
 * keep their own ids. Further tests take files away from a project or replace the form that
 * confirms the pairing.
 */
#include "ContrastRoad.h"
#include "MIRStrings.h"
#include "SubmittedSide.h"
#include "VELBidSyncUtils.h"

namespace {

/// Writes a project from an outline: a line for each node, indented by its depth. A name's first letter is its kind:
/// single item, unit, building or project level. Each unit has an amount of its own.
void writeProject(const QString& file, const QStringList& outline, quint32 seed,
                  const std::function<void(const NewProject&)>& adjust = {})
{
    static const std::map<QChar, std::pair<NodeType, Template>> kinds{
        {'S', {NodeType::SingleItem, {}}},
        {'U', {NodeType::Unit, Template::BillUnit}},
        {'B', {NodeType::Building, Template::BuildingEditor}},
        {'P', {NodeType::ProjectLevel, Template::BidEditor}}};
    const NewProject project("R", "北京");
    QList<ORBRecord> ancestors{project.root()};
    for (const QString& line : outline) {
        const QString name = line.trimmed();
        const auto [type, which] = kinds.at(name[0]);
        // The list holds the path to the current node, with the root at index 0, and the indent
        // says how much of it to keep. For " B1" after "S1" the indent is 1, so the root and S1
        // remain and S1 becomes the parent; a line without indent falls back to the root.
        ancestors = ancestors.mid(0, line.indexOf(name) + 1);
        // The seed grows only for nodes with a file of their own, which gives each unit its own
        // amount. The tests start at 100 and 200, so the two sides do not share a seed.
        const ORBModel unit = ownsFile(type) ? makeSampleUnit(which, {.bills = 1, .seed = ++seed}) : ORBModel();
        ancestors.append(project.addNode(ancestors.last(), type, name, unit));
        if (unit)
            VELBidSyncUtils::syncJobToBid(ancestors.last(), unit);
    }
    // Runs before the save, so a test can still remove or add files in the project's folder.
    if (adjust)
        adjust(project);
    project.save(file);
}

/// As above, with "=" and the submitted name after a linked node.
QStringList outlineOf(const ORBRecord& parent, const QString& indent = {})
{
    QStringList lines;
    for (const ORBRecord& node : childrenOf(parent)) {
        // The "=" depends on the link and not on the name, so a linked node without a submitted
        // name ends in a bare "=".
        const QString link = node.isNull(pfn_SS_BidNodeID) ? QString() : '=' + node.asString(pfn_SS_NodeName);
        lines << indent + node.asString(pfnNodeName) + link << outlineOf(node, indent + ' ');
    }
    return lines;
}

void expectEverySubmittedAmount(const SavedProject& result, const SavedProject& submitted)
{
    for (const ORBRecord& original : submitted.nodes()) {
        SCOPED_TRACE(original.asString(pfnNodeName));
        const ORBRecordList linked = rowsLinkedTo(result.nodes(), pfn_SS_BidNodeID, original.id());
        // One match exactly: none would mean a submitted node was lost, two that it was paired
        // twice.
        ASSERT_EQ(linked.count(), 1);
        EXPECT_EQ(linked[0].value(pfn_SS_Amount), original.value(pfnAmount));
        if (ownsFile(original.asEnum<NodeType>(pfnNodeType))) {
            EXPECT_DOUBLE_EQ(totalCost(result.unit(linked[0]), pfn_SS_Value), original.asFloat(pfnAmount));
        }
    }
}

void expectEveryAuditedAmount(const SavedProject& result, const SavedProject& audited)
{
    for (const ORBRecord& node : result.nodes()) {
        const ORBRecord original = audited.nodes().findByID(node.id());
        // Audited nodes are found again by id. A node without an original must be worth 0 if it
        // has a file, as it was only submitted. A new single item is passed over, because audited
        // units may have been moved into it and give it an amount.
        if (original || ownsFile(node.asEnum<NodeType>(pfnNodeType))) {
            EXPECT_DOUBLE_EQ(node.asFloat(pfnAmount), original ? original.asFloat(pfnAmount) : 0)
                << node.asString(pfnNodeName);
        }
    }
}

/// Submitted amounts add up in the tree, every file has its entry, the report tree is the project tree, and the summary
/// has each single item once.
void expectConsistent(const SavedProject& result)
{
    const ORBModel funcData = VELShareORBUtils::loadORBModel(result.files().getFuncDataFile());
    for (const ORBRecord& node : result.nodes()) {
        SCOPED_TRACE(node.asString(pfnNodeName));
        const auto type = node.asEnum<NodeType>(pfnNodeType);
        const ORBRecord reportNode = businessTable(funcData, ptnBidNode).findByID(node.id());
        ASSERT_TRUE(reportNode);
        for (const QString& field : {pfnNodeName, pfnNodeType, pfnPID})
            EXPECT_EQ(reportNode.value(field), node.value(field)) << field;
        if (ownsFile(type)) {
            const IVELJobFileInfo* entry = result.files().findJobFileInfo(node.id());
            EXPECT_TRUE(entry && entry->getNodeType() == type && node.asBoolean(pfnIsExistsVELFile));
            EXPECT_NE(result.files().getNodeIdentValue(node.id(), c_sINKAVHash), "");
        } else {
            double below = 0;
            for (const ORBRecord& child : childrenOf(node))
                below += child.asFloat(pfn_SS_Amount);
            EXPECT_NEAR(node.asFloat(pfn_SS_Amount), below, 0.001);
        }
        // Nodes directly under the root that are not single items are left open here; deeper ones
        // must have no summary row of their own.
        const ORBRecordList rows = rowsLinkedTo(businessTable(result.bid(), ptnSummary), pfnBidNodeID, node.id());
        if (type == NodeType::SingleItem) {
            ASSERT_EQ(rows.count(), 1);
            EXPECT_EQ(rows[0].value(pfnDescription), node.value(pfnNodeName));
            EXPECT_DOUBLE_EQ(rows[0].asFloat(pfn_SS_BaseAmount), node.asFloat(pfn_SS_Amount));
        } else if (node.asInteger(pfnPID) != rootNodeID) {
            EXPECT_EQ(rows.count(), 0);
        }
    }
}

class ContrastTree : public ContrastRoad
{
protected:
    void expectContrast(const QStringList& outline) const
    {
        ASSERT_TRUE(contrast());
        const SavedProject result(m_output);
        EXPECT_EQ(outlineOf(result.node("R")), outline);
        expectEverySubmittedAmount(result, SavedProject(m_submitted));
        expectEveryAuditedAmount(result, SavedProject(m_audited));
        expectConsistent(result);
        expectSubmittedCopy(m_submitted, m_output);
    }
};

TEST_F(ContrastTree, EveryNodeHasBothItsAmounts)
{
    const struct
    {
        const char* title;
        QStringList submitted, audited, result;
    } cases[] = {
        {"paired and one-sided nodes of every kind, under other ids",
         {"P", "S1", " B1", " U1", " U2", "S2", " B2", " U1"},
         {"S3", " B3", " U1", "S1", " U3", " U1", " B1", "Pother"},
         {"S3", " B3", " U1", "S1=S1", " U3", " U1=U1", " B1=B1", " U2(送审)=U2", "Pother=P", "S2(送审)=S2",
          " B2(送审)=B2", " U1(送审)=U1"}},
        {"nodes of one name, and a project level that was only submitted",
         {"U", "U", "U", "P"},
         {"U", "U"},
         {"U=U", "U=U", "U(送审)=U", "P(送审)=P"}},
        {"a project level that was only audited", {"U"}, {"P", "U"}, {"P", "U=U"}},
        {"only the submitted project has single items",
         {"S1", " U1", " U2", "S2", " U3"},
         {"U3", "U4", "U1"},
         {"新建空单项(审定)=S1", " U4", " U1=U1", " U2(送审)=U2", "S2(送审)=S2", " U3=U3"}},
        {"a building moves from the root into the single item in which it was submitted",
         {"U2", "S1", " B1", " U1"},
         {"B1", "U1", "U2"},
         {"U2=U2", "新建空单项(审定)=S1", " B1=B1", " U1=U1"}},
        {"only the audited project has single items",
         {"U1", "U2"},
         {"S1", " U1", "S2", " U3"},
         {"S1", " U1=U1", "S2", " U3", "新建空单项(送审)", " U2(送审)=U2"}},
    };
    // The cases show the rules of pairing. Units pair by name within their single item, so the U1
    // of S2 does not take the U1 of S1. Project levels pair whatever their names, as "Pother=P"
    // shows. Of three submitted units named U, two find a partner and the third is added. If one
    // side lacks single items, a new one takes in its units.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.title);
        writeProject(m_submitted, test.submitted, 100);
        writeProject(m_audited, test.audited, 200);
        expectContrast(test.result);
    }
}

TEST_F(ContrastTree, AStrayFileIsNotTakenForTheAuditedSideOfANewNode)
{
    writeProject(m_submitted, {"U1", "U2"}, 100);
    int nextID = 0;
    writeProject(m_audited, {"U1"}, 200, [&](const NewProject& project) {
        const IVELJobFileInfo* entry = project.provider().getJobFileInfos(0);
        // The id after that of the sole audited unit is the one the contrast will give to the
        // added U2, so the stray file already lies under the name that U2's file needs.
        nextID = entry->getNodeID() + 1;
        copyFile(entry->getFilePath(), project.provider().getORBFilesPath() + getUnitFileName(NodeType::Unit, nextID));
    });
    expectContrast({"U1=U1", "U2(送审)=U2"});
    EXPECT_EQ(SavedProject(m_output).node("U2(送审)").id(), nextID);
}

/// Removes the file of the node of that name, and its entry.
auto losing(const QString& name)
{
    return [name](const NewProject& project) {
        const int id = project.root().table().locate(pfnNodeName, name).id();
        // The entry supplies the path, so the file is deleted before the key that lists it.
        deleteFile(project.provider().findJobFileInfo(id)->getFilePath());
        project.provider().getBidConfigIni()->deleteKey("Files", intToStr(id));
    };
}

TEST_F(ContrastTree, APairedNodeIsBuiltFromTheFileThatIsLeft)
{
    // The audited id of the unit without an entry is the submitted id of another.
    writeProject(m_submitted, {"U1", "U2", "U4"}, 100, losing("U2"));
    writeProject(m_audited, {"U2", "U1", "U3"}, 200, losing("U1"));
    ASSERT_TRUE(contrast());

    const SavedProject result(m_output);
    // The audited file of U1 is gone, so the unit comes from the submitted file: its audited total
    // is 0 and its submitted total is whole. U2 is the reverse case and keeps its audited total.
    const ORBModel submittedAlone = result.unit(result.node("U1"));
    EXPECT_EQ(totalCost(submittedAlone), 0);
    EXPECT_EQ(totalCost(submittedAlone, pfn_SS_Value), SavedProject(m_submitted).node("U1").asFloat(pfnAmount));
    EXPECT_TRUE(result.files().findJobFileInfo(result.node("U1").id()));
    EXPECT_EQ(totalCost(result.unit(result.node("U2"))), SavedProject(m_audited).node("U2").asFloat(pfnAmount));
    EXPECT_EQ(totalCost(result.unit(result.node("U3"))), SavedProject(m_audited).node("U3").asFloat(pfnAmount));
    // A lost submitted file takes nothing from what the project knows of its node.
    EXPECT_EQ(result.node("U2").value(pfn_SS_Amount), SavedProject(m_submitted).node("U2").value(pfnAmount));
    EXPECT_EQ(result.node("U4(送审)").value(pfn_SS_Amount), SavedProject(m_submitted).node("U4").value(pfnAmount));
    EXPECT_TRUE(result.files().findJobFileInfo(result.node("U4(送审)").id()));
    expectSubmittedCopy(m_submitted, m_output);

    // Another unit keeps an entry: a project whose file entries are all gone is refused before it is paired.
    writeProject(m_audited, {"U2", "U5"}, 200, losing("U2"));
    // The submitted project still lacks the file of U2, so now neither side has one to build the
    // unit from.
    EXPECT_THROW_WITH(contrast(), VELException, "当前工程不能转成审核！");
}

TEST_F(ContrastTree, ANodeThatOneSideAloneHasAndLacksTheFileOfIsRefused)
{
    // It would stand in the audit without its unit: worth its node's figure, or listing a file that is not there.
    writeProject(m_submitted, {"U1", "U4"}, 100, losing("U4"));
    writeProject(m_audited, {"U1", "U3"}, 200);
    EXPECT_THROW_WITH(contrast(), VELException, "\"U4\" lacks its file");

    writeProject(m_submitted, {"U1", "U4"}, 100);
    writeProject(m_audited, {"U1", "U3"}, 200, losing("U3"));
    EXPECT_THROW_WITH(contrast(), VELException, "\"U3\" lacks its file");
}

/// Pairs as the program does, and then answers as it is told.
struct AnsweringForm final : IKAVBidMatchForm
{
    explicit AnsweringForm(std::function<bool()> given) : answer(std::move(given)) {}
    // The answer is asked for only after the real pairing has succeeded, so a false or an
    // exception arrives when the pairing work is already done.
    bool match(ORBModel audit, ORBModel submitted) override { return MatchForm().match(audit, submitted) && answer(); }

    std::function<bool()> answer;
};

TEST_F(ContrastTree, ARejectedPairingLeavesThePreparedTreeAndAFailedOneEndsTheContrast)
{
    writeProject(m_submitted, {"S1", " U1", " U2", "P"}, 100);
    writeProject(m_audited, {"P", "U1"}, 200);
    EXPECT_THROW_WITH(contrast(AnsweringForm([]() -> bool { throw VELException("form"); })), VELException, "form");

    ASSERT_TRUE(contrast(AnsweringForm([] { return false; })));
    const SavedProject result(m_output);
    // U1 already sits in a new single item, because the submitted project has single items, and P
    // is linked but bears no submitted name. None of the submitted nodes has been added.
    EXPECT_EQ(outlineOf(result.node("R")), QStringList({"P=", "新建空单项(审定)", " U1"}));
    expectEveryAuditedAmount(result, SavedProject(m_audited));
    expectConsistent(result);
    EXPECT_TRUE(result.unit(result.node("U1")).find(dbnAuditingDB));
}

} // namespace
