#pragma once

#include "VELDataProvider.h"

#include <functional>
#include <map>

/// A project's files and their entries. A new provider has an empty private work folder.
class VELBaseBidDataProvider : public VELDataProvider, public virtual IVELBidDataProvider
{
public:
    VELBaseBidDataProvider();

    bool loadFromFile(const QString& file) override;
    QString getORBFilesPath() const override { return getORBFilesDir(); }
    QString getBidFile() const override;
    ORBModel getReadOnlyBidModel() const override;
    MIRIniFile* getBidConfigIni() const override { return configIni(); }
    void setOnBidOpenEvent(IVELUpdateProgressPlugin* event) override { m_openEvent = event; }

    int getJobCount() const override { return jobFileInfos().size(); }
    IVELJobFileInfo* getJobFileInfos(int index) const override;
    QList<IVELJobFileInfo*> getNodeFileInfos() const override;
    IVELJobFileInfo* findJobFileInfo(int nodeID) const override;
    IVELJobFileInfo* getBidEditorFile() const override;
    QList<int> getMissingJobs() const override { return m_missingJobs; }
    IVELJobFileInfo* createNodeFile(NodeType type, int nodeID) override;

    QString getNodeIdentValue(int nodeID, const QString& ident) const override;
    void setNodeIdentValue(int nodeID, const QString& ident, const QString& value) override;
    QString getNodeTemplateHashIdent(int nodeID) const override;
    void setNodeTemplateHashIdent(int nodeID, const QString& ident) override;
    void setNodeTemplateHash(int nodeID, const QString& hash) override;
    void setNodeClassificationID(int nodeID, const QString& id) override;

    /// Asked on saving: which of the work folder's files, given by their paths, go into the archive. Here, all.
    virtual QStringList excludeBasisFiles(const QString& /*target*/, QStringList& files) { return files; }
    /// Asked on loading, of each unit node: whether it has an entry whose file exists.
    virtual bool checkJobFileExist(const ORBRecord& node) const;
    /// The files folder.
    virtual QString getORBFilesDir() const { return VELDataProvider::getORBFilesPath(); }
    /// The bid file that exists; empty when there is none.
    virtual QString getORBBidFile() const { return findBidFile(getORBFilesDir()); }

private:
    virtual void checkBidModel(const ORBModel& /*bid*/) const {}

    QString mainFile() const override { return getBidFile(); }
    QString identSection() const override;
    void workPathChanged() override;
    void checkLoaded() override;
    void leaveOut(MIRZipFile& archive, const QString& target) override;

    QList<IVELJobFileInfo*> jobFileInfos() const;
    IVELJobFileInfo* addEntry(NodeType type, int nodeID);

    mutable std::recursive_mutex m_entriesMutex;
    std::map<int, std::unique_ptr<IVELJobFileInfo>> m_entries;
    QList<int> m_missingJobs;
    IVELUpdateProgressPlugin* m_openEvent = nullptr;
};

class VELBidDataProvider : public VELBaseBidDataProvider
{
public:
    /// Sees the bid model of each load, and refuses it by throwing.
    using OpenCheck = std::function<void(const ORBModel&)>;

    explicit VELBidDataProvider(OpenCheck openCheck) : m_openCheck(std::move(openCheck)) {}

private:
    void checkBidModel(const ORBModel& bid) const override;

    OpenCheck m_openCheck;
};

/// Loads the archive into a new provider and hands that to the caller; null when there is no such file.
IVELBidDataProvider* loadProviderFromFile(std::unique_ptr<IVELBidDataProvider> provider, const QString& file,
                                          const QString& password, IVELUpdateProgressPlugin* openEvent);
