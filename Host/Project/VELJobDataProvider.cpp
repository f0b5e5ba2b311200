#include "VELJobDataProvider.h"

#include "Exceptions.h"
#include "FileOperationHook.h"
#include "MIRFiles.h"
#include "PricedTemplates.h"
#include "VELORBUtils.h"

#include <optional>

namespace {

std::optional<NodeType> typeOfFile(const QString& name, int nodeID)
{
    if (nodeID == singleUnitID)
        return name == CSingleVELFileName ? std::optional(NodeType::Unit) : std::nullopt;
    return findUnitFileType(name, nodeID);
}

} // namespace

VELJobDataProvider::VELJobDataProvider(const QString& workPath, bool readOnly, int nodeID)
    : VELDataProvider(Overview::unitKind, workPath), m_readOnly(readOnly), m_nodeID(nodeID),
      m_fileName(nodeID == singleUnitID ? CSingleVELFileName : getUnitFileName(NodeType::Unit, nodeID))
{}

void VELJobDataProvider::setJobORBName(const QString& name, bool /*inFilesFolder*/)
{
    const QString fileName = extractFileName(name);
    const std::optional<NodeType> type = typeOfFile(fileName, m_nodeID);
    if (!type)
        throw VELException(QStringLiteral("\"%1\" is not the file of node %2").arg(name).arg(m_nodeID));
    m_fileName = fileName;
    m_nodeType = *type;
}

QString VELJobDataProvider::getTemplateHashIdent() const
{
    QString recorded = getIdentValue(TemplateIdents::hashIdent);
    if (!recorded.isEmpty() || !fileExists(getJobORBFile()))
        return recorded;
    const Template which = templateOf(VELShareORBUtils::loadORBModel(getJobORBFile()), m_nodeType);
    return templateInfo(which).ident + identHashSuffix;
}

void VELJobDataProvider::saveToFile(const QString& target, const QString& overviewFile)
{
    if (m_readOnly)
        throwFileError(FileOperation::Write, target, QStringLiteral("the unit was opened read-only"));
    if (m_nodeID != singleUnitID)
        throwFileError(FileOperation::Write, target, QStringLiteral("the unit is saved with its project"));
    VELDataProvider::saveToFile(target, overviewFile);
}

QString VELJobDataProvider::identSection() const
{
    return m_nodeID == singleUnitID ? Overview::unitKind : nodeSection(m_nodeID);
}

std::unique_ptr<VELJobDataProvider> makeNodeProvider(const IVELBidDataProvider& project, const IVELJobFileInfo& entry)
{
    auto provider = std::make_unique<VELJobDataProvider>(project.getWorkPath(), false, entry.getNodeID());
    provider->setJobORBName(entry.getFileName(), true);
    provider->setConfigIni(project.getBidConfigIni());
    return provider;
}
