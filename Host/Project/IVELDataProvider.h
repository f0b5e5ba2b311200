#pragma once

#include "MIRIniFile.h"
#include "ORB.h"
#include "ProjectFiles.h"

class IVELUpdateProgressPlugin;
/// Published market prices. This host has none, so the pointer is always null.
class IVELInfoPricesProvider;

/// The files of one open project or unit, in a work folder. Folders end in "/". Failures throw MIRException.
///
/// Paths, file entries and ident values may be used from any thread; loading, saving and the other setters belong to
/// the thread that owns the provider.
class IVELDataProvider
{
public:
    virtual ~IVELDataProvider() = default;

    /// Unpacks an archive into a new private work folder; false when there is no such file. A file that is damaged,
    /// of the other kind or of a newer program throws.
    virtual bool loadFromFile(const QString& file) = 0;
    /// Works in place on a borrowed folder; false when the project's or unit's model file is not in it.
    virtual bool loadFromPath(const QString& folder) = 0;
    /// Replaces `target` atomically with an archive of the work folder. `overviewFile` is stamped with the version and
    /// stored as its Overview.ini.
    virtual void saveToFile(const QString& target, const QString& overviewFile) = 0;

    /// Opens the archive, and encrypts every archive saved from here. It is kept in memory only.
    virtual void setPassWord(const QString& password) = 0;
    /// The version that saving stamps: the program's for new files, their own for loaded ones. Whoever has finished
    /// upgrading them sets the program's.
    virtual void setSavedVersion(const QVersionNumber& version) = 0;

    virtual QString getWorkPath() const = 0;
    /// Moves to a borrowed folder, which `create` makes when it is missing.
    virtual void setWorkPath(const QString& folder, bool create = false) = 0;
    /// An owned folder is removed with the provider. At first it owns the folders that it made, and no others.
    virtual void setOwnWorkPath(bool own) = 0;
    virtual QString getORBFilesPath() const = 0;
    virtual QString getFuncDataFile() const = 0;
    virtual QString getOverviewFile() const = 0;

    virtual QString getRegion() const = 0;
    virtual void setRegion(const QString& region) = 0;
    /// Told by the extension of the file that was loaded, and otherwise by the overview.
    virtual bool isAudit() const = 0;

    /// Values kept with the project or unit; empty when absent.
    virtual QString getIdentValue(const QString& ident) const = 0;
    virtual void setIdentValue(const QString& ident, const QString& value) = 0;

    virtual IVELInfoPricesProvider* getInfoPricesProvider() const = 0;
    /// Whether there is something to save that the user did not do, such as an upgrade. Saving clears it.
    virtual bool getDataChanged() const = 0;
    virtual void setDataChanged(bool changed) = 0;
};

/// The entry of a node's file, which need not exist. It belongs to its provider, until that moves to another folder.
class IVELJobFileInfo
{
public:
    virtual ~IVELJobFileInfo() = default;

    virtual int getNodeID() const = 0;
    virtual NodeType getNodeType() const = 0;
    virtual QString getFileName() const = 0;
    virtual QString getFilePath() const = 0;
};

class IVELBidDataProvider : public virtual IVELDataProvider
{
public:
    virtual QString getBidFile() const = 0;
    /// A model of the caller's own, loaded from the bid file; empty when there is no such file.
    virtual ORBModel getReadOnlyBidModel() const = 0;
    virtual MIRIniFile* getBidConfigIni() const = 0;
    /// Hears of the next loadFromFile. It is borrowed until that returns, and may be null.
    virtual void setOnBidOpenEvent(IVELUpdateProgressPlugin* event) = 0;

    /// The entries of unit nodes, by rising id.
    virtual int getJobCount() const = 0;
    virtual IVELJobFileInfo* getJobFileInfos(int index) const = 0;
    /// The entries of all kinds of node, by rising id.
    virtual QList<IVELJobFileInfo*> getNodeFileInfos() const = 0;
    /// Null when there is no such entry.
    virtual IVELJobFileInfo* findJobFileInfo(int nodeID) const = 0;
    virtual IVELJobFileInfo* getBidEditorFile() const = 0;
    /// The ids of the nodes whose files were missing when the project was loaded: nodes of the tree that need a file,
    /// in the tree's order, then entries of no node. A unit that the unit rule lets do without one is not missing.
    virtual QList<int> getMissingJobs() const = 0;

    /// These register a node's entry, or give the one that it has, and write no model file.
    virtual IVELJobFileInfo* createNodeFile(NodeType type, int nodeID) = 0;
    IVELJobFileInfo* createJobFile(int nodeID) { return createNodeFile(NodeType::Unit, nodeID); }
    IVELJobFileInfo* createBuildingEditorFile(int nodeID) { return createNodeFile(NodeType::Building, nodeID); }

    virtual QString getNodeIdentValue(int nodeID, const QString& ident) const = 0;
    virtual void setNodeIdentValue(int nodeID, const QString& ident, const QString& value) = 0;
    /// The setting of the product configuration that holds the hash of the node's audit template.
    virtual QString getNodeTemplateHashIdent(int nodeID) const = 0;
    virtual void setNodeTemplateHashIdent(int nodeID, const QString& ident) = 0;
    virtual void setNodeTemplateHash(int nodeID, const QString& hash) = 0;
    virtual void setNodeClassificationID(int nodeID, const QString& id) = 0;
};

/// A single unit, or one node's file in the work folder of its project. It belongs to one thread at a time.
class IVELJobDataProvider : public virtual IVELDataProvider
{
public:
    virtual QString getJobORBFile() const = 0;
    /// Names the unit's file; a name that its node cannot have throws. It always lies in the files folder, so the
    /// flag changes nothing.
    virtual void setJobORBName(const QString& name, bool inFilesFolder) = 0;

    virtual MIRIniFile* getConfigIni() const = 0;
    /// Shares the project's ini, which is borrowed, so that each sees the other's values at once.
    virtual void setConfigIni(MIRIniFile* ini) = 0;
    virtual void setInfoPricesProvider(IVELInfoPricesProvider* provider) = 0;

    virtual QString getClassificationID() const = 0;
    /// The hash of the priced template that the unit is on.
    virtual QString getTemplateHash() const = 0;
    /// The setting of the product configuration that holds the hash of the unit's audit template.
    virtual QString getTemplateHashIdent() const = 0;
};
