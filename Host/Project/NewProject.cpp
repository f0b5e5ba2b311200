#include "NewProject.h"

#include "DataFolder.h"
#include "PricedTemplates.h"
#include "PrivateFolders.h"
#include "UnitComposer.h"
#include "VELORBUtils.h"
#include "VELProjectWriter.h"

namespace {

void saveUnit(IVELJobDataProvider& provider, const ORBModel& unit, NodeType type)
{
    recordTemplate(provider, templateOf(unit, type));
    VELORBUtils::saveModelToFile(unit, provider.getJobORBFile());
}

void addFuncDataNode(const ORBModel& funcData, const ORBRecord& node)
{
    const ORBTable nodes = businessTable(funcData, ptnBidNode);
    const ORBRecord row = nodes.newRecord();
    row.assign(node);
    nodes.append(row);
}

} // namespace

NewProject::NewProject(const QString& name, const QString& region)
    : NewProject(loadPricedTemplate(Template::Project), {}, region)
{
    optionOf(m_bid).setAsString(pfnProjectName, name);
    optionOf(m_bid).setAsString(pfnRegion, region);
    businessTable(m_bid, ptnProjectInfo).findByID(projectNameInfoID).setAsString(pfnContent, name);
    root().setAsString(pfnNodeName, name);
    addFuncDataNode(m_funcData, root());
}

NewProject::NewProject(ORBModel bid, ORBModel funcData, const QString& region)
    : m_bid(std::move(bid)), m_funcData(funcData ? std::move(funcData) : loadPricedTemplate(Template::FuncData)),
      m_provider(std::make_unique<VELBidDataProvider>(CfgUtils::checkCanOpen))
{
    m_provider->setRegion(region);
}

ORBRecord NewProject::root() const
{
    return businessTable(m_bid, ptnBidNode).findByID(rootNodeID);
}

ORBRecord NewProject::addNode(const ORBRecord& parent, NodeType type, const QString& name, const ORBModel& unit) const
{
    ORBRecord node = appendRow(businessTable(m_bid, ptnBidNode),
                               {{pfnPID, parent.id()}, {pfnNodeType, static_cast<int>(type)}, {pfnNodeName, name}});
    if (unit) {
        addNodeFile(node, unit);
        node.setAsBoolean(pfnIsExistsVELFile, true);
        VELShareORBUtils::copyFieldValue(node, optionOf(unit), pfnEstiType, pfnEstiType, true);
    }
    addFuncDataNode(m_funcData, node);
    return node;
}

void NewProject::addNodeFile(const ORBRecord& node, const ORBModel& unit) const
{
    const VELIniFileUpdateLocker writeOnce(m_provider->getBidConfigIni());
    const auto type = node.asEnum<NodeType>(pfnNodeType);
    saveUnit(*makeNodeProvider(*m_provider, *m_provider->createNodeFile(type, node.id())), unit, type);
}

void NewProject::save(const QString& file) const
{
    VELBidProjectWriter(nullptr).write(file, m_provider.get(), m_bid, m_funcData);
}

std::unique_ptr<IVELJobDataProvider> createSingleUnit(const ORBModel& unit, const QString& region,
                                                      const QString& userFile)
{
    auto provider = std::make_unique<VELJobDataProvider>(QString(), false, singleUnitID);
    if (!userFile.isEmpty())
        provider->holdFor(provider->getWorkPath(), userFile, FailureContext::Holds::Output);
    provider->setRegion(region);
    saveUnit(*provider, unit, NodeType::Unit);
    assureFuncDataFile(*provider);
    return provider;
}
