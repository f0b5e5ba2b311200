#pragma once

#include "VELDataProvider.h"

class VELJobDataProvider : public VELDataProvider, public virtual IVELJobDataProvider
{
public:
    /// Works on the borrowed folder `workPath`, or on a private one when that is empty. `nodeID` is the unit's node in
    /// the project of that folder, or singleUnitID. A read-only provider saves no archive.
    VELJobDataProvider(const QString& workPath, bool readOnly, int nodeID);

    QString getJobORBFile() const override { return getORBFilesPath() + m_fileName; }
    void setJobORBName(const QString& name, bool inFilesFolder) override;
    MIRIniFile* getConfigIni() const override { return configIni(); }
    void setConfigIni(MIRIniFile* ini) override { m_sharedIni = ini; }
    void setInfoPricesProvider(IVELInfoPricesProvider* /*provider*/) override {}

    QString getClassificationID() const override { return getIdentValue(TemplateIdents::classificationID); }
    QString getTemplateHash() const override { return getIdentValue(TemplateIdents::hash); }
    QString getTemplateHashIdent() const override;

    /// Asked on saving, with the archive as it is about to be written. Here it stays whole.
    virtual void stripBasisFiles(MIRZipFile& /*archive*/) {}
    void saveToFile(const QString& target, const QString& overviewFile) override;

private:
    MIRIniFile* configIni() const override { return m_sharedIni ? m_sharedIni : VELDataProvider::configIni(); }
    QString mainFile() const override { return getJobORBFile(); }
    QString identSection() const override;
    void leaveOut(MIRZipFile& archive, const QString& /*target*/) override { stripBasisFiles(archive); }

    bool m_readOnly;
    int m_nodeID;
    QString m_fileName;
    NodeType m_nodeType = NodeType::Unit;
    MIRIniFile* m_sharedIni = nullptr;
};

/// The provider of one node's file, which shares the project's folder and ini and must not outlive its provider.
std::unique_ptr<VELJobDataProvider> makeNodeProvider(const IVELBidDataProvider& project, const IVELJobFileInfo& entry);
