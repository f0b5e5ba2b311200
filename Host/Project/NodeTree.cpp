#include "NodeTree.h"

#include "Exceptions.h"
#include "MIRStrings.h"
#include "Vocabulary.h"

namespace {

QString nameOf(const ORBRecord& node)
{
    return QStringLiteral("node %1 \"%2\"").arg(intToStr(node.id()), node.asString(pfnNodeName));
}

[[noreturn]] void refuse(const ORBRecord& node, const QString& cause, const QString& field = pfnPID)
{
    throw VELException(QStringLiteral("table %1, row %2, field %3: %4 %5")
                           .arg(ptnBidNode, intToStr(node.id()), field, nameOf(node), cause));
}

/// A node of no known type would be neither built nor summed as any node is: its unit would stay a priced model
/// inside the audit.
void checkType(const ORBRecord& node)
{
    if (node.isNull(pfnNodeType))
        refuse(node, QStringLiteral("has no type"), pfnNodeType);
    const int type = node.asInteger(pfnNodeType);
    if (type < int(NodeType::Root) || type > int(NodeType::Building))
        refuse(node, QStringLiteral("is of no known type, %1").arg(type), pfnNodeType);
}

bool isRoot(const ORBRecord& node)
{
    return node.asEnum<NodeType>(pfnNodeType) == NodeType::Root;
}

void checkParent(const ORBRecord& node)
{
    const ORBRecord parent = node.masterRecord(pfnPID);
    if (isRoot(node))
        refuse(node, QStringLiteral("is a root, but lies under node %1").arg(node.asString(pfnPID)));
    if (!parent) {
        refuse(node, QStringLiteral("lies under node %1, which the project does not have, so it would be a second root")
                         .arg(node.asString(pfnPID)));
    }
    if (parent.asEnum<NodeType>(pfnNodeType) == NodeType::Unit)
        refuse(node, QStringLiteral("lies under the unit %1, and a unit holds no nodes").arg(nameOf(parent)));
}

} // namespace

void checkNodeTree(const ORBModel& bid)
{
    const ORBTable nodes = businessTable(bid, ptnBidNode);
    bool hasRoot = false;
    for (const ORBRecord& node : nodes) {
        checkType(node);
        if (!node.isNull(pfnPID)) {
            checkParent(node);
        } else if (!isRoot(node)) {
            refuse(node, QStringLiteral("lies under no node, so it would be a second root"));
        } else if (std::exchange(hasRoot, true)) {
            refuse(node, QStringLiteral("is a second root"));
        }
    }
    if (!hasRoot)
        throw VELException(QStringLiteral("table %1: the project has no root node").arg(ptnBidNode));
}

void checkNodeAmounts(const ORBModel& bid)
{
    for (const ORBRecord& node : businessTable(bid, ptnBidNode))
        node.asFloat(pfnAmount);
}

void checkNodeFile(const ORBRecord& node, NodeType fileType, const QString& fileName)
{
    if (node.asEnum<NodeType>(pfnNodeType) == fileType)
        return;
    refuse(node,
           QStringLiteral("is of type %1, but the list of files gives it \"%2\", the file of a node of type %3")
               .arg(node.asString(pfnNodeType), fileName)
               .arg(int(fileType)),
           pfnNodeType);
}
