/*
 * Tests checkNodeTree, which has to accept a project whose nodes form one tree and to name row,
 * node and cause when they do not. The fixture hangs a building under the root and a unit under
 * the building. The test adds one stray row at a time, expects the refusal and deletes the row, so
 * that each case is judged alone.
 */
#include "NodeTree.h"

#include "DataFolder.h"
#include "Exceptions.h"
#include "TestSupport.h"
#include "UnitComposer.h"

namespace {

/// The root holds a building, which holds a unit.
class NodeTree : public testing::Test
{
protected:
    ORBRecord add(NodeType type, const QString& name, const QVariant& parent) const
    {
        return appendRow(nodes, {{pfnNodeType, int(type)}, {pfnNodeName, name}, {pfnPID, parent}});
    }

    ORBModel bid = loadPricedTemplate(Template::Project);
    ORBTable nodes = businessTable(bid, ptnBidNode);
    // Members are initialized in the order of their declaration: add() writes to nodes, and the
    // unit takes the id of the building.
    ORBRecord building = add(NodeType::SingleItem, "1号楼", rootNodeID);
    ORBRecord unit = add(NodeType::Unit, "土建", building.id());
};

} // namespace

TEST_F(NodeTree, IsOneTreeWithNothingUnderAUnit)
{
    EXPECT_NO_THROW(checkNodeTree(bid));

    const QString underUnit = QStringLiteral("lies under the unit node %1 \"土建\", and a unit holds no nodes");
    const std::tuple<NodeType, QVariant, QString> strays[] = {
        {NodeType::Unit, unit.id(), underUnit.arg(unit.id())},
        {NodeType::SingleItem, unit.id(), underUnit.arg(unit.id())},
        {NodeType::Unit, 99, "lies under node 99, which the project does not have, so it would be a second root"},
        {NodeType::Unit, QVariant(), "lies under no node, so it would be a second root"},
        {NodeType::Root, QVariant(), "is a second root"},
        {NodeType::Root, building.id(), QStringLiteral("is a root, but lies under node %1").arg(building.id())},
    };
    for (const auto& [type, parent, cause] : strays) {
        const ORBRecord stray = add(type, "x", parent);
        // The arg call fills both places of %1, since a node's id is also its row's number in the
        // message.
        EXPECT_THROW_WITH(checkNodeTree(bid), VELException,
                          QStringLiteral("table BidNode, row %1, field PID: node %1 \"x\" ").arg(stray.id()) + cause);
        stray.Delete();
    }

    nodes.clear();
    EXPECT_THROW_WITH(checkNodeTree(bid), VELException, "the project has no root node");
}
