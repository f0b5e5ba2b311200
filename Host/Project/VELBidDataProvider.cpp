#include "VELBidDataProvider.h"

#include "IVELUpdateProgressPlugin.h"
#include "MIRFiles.h"
#include "MIRStrings.h"
#include "MIRZipFile.h"
#include "NodeTree.h"
#include "VELJobDataProvider.h"
#include "VELORBUtils.h"
#include "Vocabulary.h"

#include <QScopeGuard>
#include <QSet>

namespace {

const QString filesSection = QStringLiteral("Files");

class VELJobFileInfo final : public IVELJobFileInfo
{
public:
    VELJobFileInfo(NodeType type, int nodeID, QString folder)
        : m_type(type), m_nodeID(nodeID), m_folder(std::move(folder))
    {}

    int getNodeID() const override { return m_nodeID; }
    NodeType getNodeType() const override { return m_type; }
    QString getFileName() const override { return getUnitFileName(m_type, m_nodeID); }
    QString getFilePath() const override { return m_folder + getFileName(); }

private:
    NodeType m_type;
    int m_nodeID;
    QString m_folder;
};

/// An entry may only name its own node's file, so it can neither leave the folder nor stand for another file in it.
NodeType typeOfEntry(const QString& key, const QString& fileName)
{
    const int nodeID = strToIntDef(key, -1);
    if (const auto type = findUnitFileType(fileName, nodeID); type && key == intToStr(nodeID))
        return *type;
    throw VELException(QStringLiteral("the file entry \"%1\" is not the file of node %2").arg(fileName, key));
}

} // namespace

VELBaseBidDataProvider::VELBaseBidDataProvider() : VELDataProvider(Overview::projectKind, {}) {}

bool VELBaseBidDataProvider::loadFromFile(const QString& file)
{
    IVELUpdateProgressPlugin* event = std::exchange(m_openEvent, nullptr);
    if (!event)
        return VELDataProvider::loadFromFile(file);
    event->doBeginProgress(c_sProgressstepNameFmt.arg(extractFileName(file)));
    const auto end = qScopeGuard([&] { event->doEndProgress(); });
    return VELDataProvider::loadFromFile(file);
}

QString VELBaseBidDataProvider::getBidFile() const
{
    const QString existing = getORBBidFile();
    return existing.isEmpty() ? getORBFilesDir() + "ZAK4/" + CBidFile : existing;
}

ORBModel VELBaseBidDataProvider::getReadOnlyBidModel() const
{
    const QString file = getBidFile();
    return fileExists(file) ? VELShareORBUtils::loadORBModel(file) : ORBModel();
}

QString VELBaseBidDataProvider::identSection() const
{
    return Overview::projectKind;
}

void VELBaseBidDataProvider::workPathChanged()
{
    const std::lock_guard lock(m_entriesMutex);
    m_entries.clear();
    m_missingJobs.clear();
    const MIRIniFile* ini = configIni();
    for (const QString& key : ini->keys(filesSection)) {
        const NodeType type = typeOfEntry(key, ini->readString(filesSection, key));
        addEntry(type, strToInt(key));
    }
}

void VELBaseBidDataProvider::checkLoaded()
{
    const ORBModel bid = getReadOnlyBidModel();
    checkBidModel(bid);
    FailureContext::concerning(FailureContext::contentOf(FileOperation::Read, getBidFile()), [&] {
        checkNodeTree(bid);
        checkNodeAmounts(bid);
    });
    QSet<int> nodeIDs;
    for (const ORBRecord& node : businessTable(bid, ptnBidNode)) {
        nodeIDs.insert(node.id());
        const auto type = node.asEnum<NodeType>(pfnNodeType);
        if (const IVELJobFileInfo* entry = findJobFileInfo(node.id()); entry && entry->getNodeType() != type) {
            FailureContext::concerning(FailureContext::contentOf(FileOperation::Read, getBidFile()),
                                       [&] { checkNodeFile(node, entry->getNodeType(), entry->getFileName()); });
        }
        // Only a unit may do without its file, and only when the unit's own rule says so.
        const bool hasFile =
            type == NodeType::Unit ? checkJobFileExist(node) : VELBaseBidDataProvider::checkJobFileExist(node);
        if (ownsFile(type) && !hasFile)
            m_missingJobs.append(node.id());
    }
    for (const IVELJobFileInfo* entry : getNodeFileInfos()) {
        if (!nodeIDs.contains(entry->getNodeID()) && !fileExists(entry->getFilePath()))
            m_missingJobs.append(entry->getNodeID());
    }
}

bool VELBaseBidDataProvider::checkJobFileExist(const ORBRecord& node) const
{
    const IVELJobFileInfo* entry = findJobFileInfo(node.id());
    return entry && fileExists(entry->getFilePath());
}

void VELBaseBidDataProvider::leaveOut(MIRZipFile& archive, const QString& target)
{
    QStringList files = findFiles(getWorkPath());
    const QStringList keptFiles = excludeBasisFiles(target, files);
    const QSet<QString> kept(keptFiles.begin(), keptFiles.end());
    for (int index = archive.count() - 1; index >= 0; --index) {
        const QString name = archive.entryName(index);
        if (!name.endsWith('/') && !kept.contains(getWorkPath() + name))
            archive.deleteEntry(index);
    }
}

QList<IVELJobFileInfo*> VELBaseBidDataProvider::getNodeFileInfos() const
{
    const std::lock_guard lock(m_entriesMutex);
    QList<IVELJobFileInfo*> entries;
    for (const auto& [nodeID, entry] : m_entries)
        entries.append(entry.get());
    return entries;
}

QList<IVELJobFileInfo*> VELBaseBidDataProvider::jobFileInfos() const
{
    QList<IVELJobFileInfo*> units;
    for (IVELJobFileInfo* entry : getNodeFileInfos()) {
        if (entry->getNodeType() == NodeType::Unit)
            units.append(entry);
    }
    return units;
}

IVELJobFileInfo* VELBaseBidDataProvider::getJobFileInfos(int index) const
{
    IVELJobFileInfo* entry = jobFileInfos().value(index);
    if (!entry)
        throw VELException(SOutOfBound);
    return entry;
}

IVELJobFileInfo* VELBaseBidDataProvider::findJobFileInfo(int nodeID) const
{
    const std::lock_guard lock(m_entriesMutex);
    const auto found = m_entries.find(nodeID);
    return found == m_entries.end() ? nullptr : found->second.get();
}

IVELJobFileInfo* VELBaseBidDataProvider::getBidEditorFile() const
{
    for (IVELJobFileInfo* entry : getNodeFileInfos()) {
        if (entry->getNodeType() == NodeType::ProjectLevel)
            return entry;
    }
    return nullptr;
}

IVELJobFileInfo* VELBaseBidDataProvider::createNodeFile(NodeType type, int nodeID)
{
    const std::lock_guard lock(m_entriesMutex);
    IVELJobFileInfo* entry = findJobFileInfo(nodeID);
    if (!ownsFile(type) || nodeID < 0 || (entry && entry->getNodeType() != type))
        throw VELException(QStringLiteral("node %1 cannot have a file of kind %2").arg(nodeID).arg(int(type)));
    if (!entry)
        entry = addEntry(type, nodeID);
    configIni()->writeString(filesSection, intToStr(nodeID), entry->getFileName());
    return entry;
}

IVELJobFileInfo* VELBaseBidDataProvider::addEntry(NodeType type, int nodeID)
{
    if (type == NodeType::ProjectLevel && getBidEditorFile())
        throw VELException(QStringLiteral("two nodes claim the file \"%1\"").arg(CBidEditorVELFileName));
    return (m_entries[nodeID] = std::make_unique<VELJobFileInfo>(type, nodeID, getORBFilesPath())).get();
}

QString VELBaseBidDataProvider::getNodeIdentValue(int nodeID, const QString& ident) const
{
    return configIni()->readString(nodeSection(nodeID), ident);
}

void VELBaseBidDataProvider::setNodeIdentValue(int nodeID, const QString& ident, const QString& value)
{
    configIni()->writeString(nodeSection(nodeID), ident, value);
}

QString VELBaseBidDataProvider::getNodeTemplateHashIdent(int nodeID) const
{
    const IVELJobFileInfo* entry = findJobFileInfo(nodeID);
    return entry ? makeNodeProvider(*this, *entry)->getTemplateHashIdent()
                 : getNodeIdentValue(nodeID, TemplateIdents::hashIdent);
}

void VELBaseBidDataProvider::setNodeTemplateHashIdent(int nodeID, const QString& ident)
{
    setNodeIdentValue(nodeID, TemplateIdents::hashIdent, ident);
}

void VELBaseBidDataProvider::setNodeTemplateHash(int nodeID, const QString& hash)
{
    setNodeIdentValue(nodeID, TemplateIdents::hash, hash);
}

void VELBaseBidDataProvider::setNodeClassificationID(int nodeID, const QString& id)
{
    setNodeIdentValue(nodeID, TemplateIdents::classificationID, id);
}

void VELBidDataProvider::checkBidModel(const ORBModel& bid) const
{
    if (m_openCheck)
        m_openCheck(bid);
}

IVELBidDataProvider* loadProviderFromFile(std::unique_ptr<IVELBidDataProvider> provider, const QString& file,
                                          const QString& password, IVELUpdateProgressPlugin* openEvent)
{
    provider->setPassWord(password);
    provider->setOnBidOpenEvent(openEvent);
    return provider->loadFromFile(file) ? provider.release() : nullptr;
}
