/*
 * Opens a file as the provider that suits its content, a project or a single unit, and words the
 * errors for a wrong file name or node. refuseNoUnit reads the project's node table to say both
 * what the given node is and which nodes could be used instead.
 */
#include "UnpackedFile.h"

#include "FileKinds.h"
#include "FileOperationHook.h"
#include "MIRStrings.h"
#include "ProjectFiles.h"
#include "VELBidDataProvider.h"
#include "VELJobDataProvider.h"
#include "VELORBUtils.h"
#include "Vocabulary.h"

#include <map>

std::unique_ptr<IVELDataProvider> unpackFile(const QString& file, const QString& password)
{
    std::unique_ptr<IVELDataProvider> provider;
    // The archive's own information decides the type, not the file name, so it has to be read
    // before a provider exists.
    if (readArchiveInfo(file, password).isProject)
        provider = std::make_unique<VELBidDataProvider>(CfgUtils::checkCanOpen);
    else
        provider = std::make_unique<VELJobDataProvider>(QString(), /*readOnly*/ true, singleUnitID);
    // The password must be set before loading, which takes only the file.
    provider->setPassWord(password);
    if (!provider->loadFromFile(file))
        throwFileError(FileOperation::Read, file, QStringLiteral("there is no such file"));
    return provider;
}

void requirePricedName(const QString& file)
{
    if (!SUDFileUtils::isYSFile(file))
        throwFileError(FileOperation::Write, file, QStringLiteral("a priced file's name ends in .vel5 or .vel4"));
}

namespace {

/// What a node is, for a user who named it as a unit.
QString kindOfNode(NodeType type)
{
    static const std::map<NodeType, const char*> kinds{
        {NodeType::Root, "the project"},
        {NodeType::SingleItem, "a building"},
        {NodeType::ProjectLevel, "the project's own costs"},
        {NodeType::Building, "a building's own costs"},
    };
    const auto kind = kinds.find(type);
    return QLatin1String(kind == kinds.end() ? "no unit" : kind->second);
}

} // namespace

// Ends in an exception on every path, so a caller need not handle a return.
void refuseNoUnit(const IVELBidDataProvider& project, int nodeID)
{
    QStringList units;
    ORBRecord named;
    for (const ORBRecord& node : businessTable(project.getReadOnlyBidModel(), ptnBidNode)) {
        if (node.id() == nodeID)
            named = node;
        // What counts here is an entry for a file, not the node's type. The loop runs on after a
        // match, since the message lists all such nodes.
        if (project.findJobFileInfo(node.id()))
            units << intToStr(node.id());
    }
    const auto type = named ? named.asEnum<NodeType>(pfnNodeType) : NodeType{};
    const QString what = !named ? QStringLiteral("it has no node %1").arg(nodeID)
                         : type == NodeType::Unit
                             ? QStringLiteral("node %1 is a unit without a file").arg(nodeID)
                             : QStringLiteral("node %1 is %2, not a unit").arg(nodeID).arg(kindOfNode(type));
    // Nodes 3, 5 and 8 give "its units are nodes 3, 5 and 8"; one node or none has its own
    // wording, as the last form needs two.
    const QString which = units.isEmpty() ? QStringLiteral("it has no unit")
                          : units.size() == 1
                              ? QStringLiteral("its unit is node %1").arg(units.front())
                              : QStringLiteral("its units are nodes %1 and %2")
                                    .arg(units.mid(0, units.size() - 1).join(QStringLiteral(", ")), units.back());
    throw VELException(what + QStringLiteral("; ") + which);
}
