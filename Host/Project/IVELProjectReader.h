#pragma once

#include "IVELDataProvider.h"

#include <functional>

/// Called after the host's own upgrade of a file.
using AfterFileUpdateEvent = std::function<void()>;
/// Asked for as long as the password is missing or wrong; answers false to give up.
using QueryPasswordEvent = std::function<bool(const QString& file, QString& password)>;
/// Told, before an upgrade, which files of the work folder it may rewrite, by their paths in that folder.
using BackupEvent = std::function<void(const IVELDataProvider& provider, const QStringList& files)>;
using OpenProjectFileEvent = std::function<void(const QString& file)>;
using QueryNeedRecoverEvent = std::function<bool(const QString& logFile)>;

/// The readers open files on the thread that owns them. A read never changes the file, and one that fails throws
/// MIRException. Its flags:
///
/// - `backUp`: tell the backup plug-in before an upgrade;
/// - `update`: upgrade a file that is out of date. Without it the file keeps its version when it is saved again;
/// - `queryPassword`: ask for the password when the one given does not fit;
/// - `recover`: look for the command log of a session that broke off. This host replays none;
/// - `showProgress`: report to the reader's progress form.
///
/// `password` opens the file, receives the one that was asked for, and stays on what is saved from the provider. A
/// provider that has been put into the caller's slot belongs to the caller, even when the read then throws.
class IVELBidProjectReader
{
public:
    class CanRecoverEvent
    {
    public:
        virtual ~CanRecoverEvent() = default;
        virtual bool canRecover(const QString& file) = 0;
    };

    virtual ~IVELBidProjectReader() = default;

    virtual void setOnAfterFileUpdate(AfterFileUpdateEvent event) = 0;
    /// `updated` tells whether the file was out of date and has been upgraded. Without a slot only the models are kept.
    virtual void read(const QString& file, IVELBidDataProvider** provider, QString& password, bool& updated,
                      bool backUp, bool update, bool queryPassword, bool recover, bool showProgress) = 0;
    /// Reads a work folder in place, without an upgrade.
    virtual void readFromPath(const QString& folder, IVELBidDataProvider** provider) = 0;
    virtual ORBModel getBidModel() const = 0;
    /// The model before the host's upgrade: the very model that was read, when that upgrade changed nothing.
    virtual ORBModel getOldModel() const = 0;
    virtual ORBModel getNewFuncDataModel() const = 0;
    virtual void setBidModel(const ORBModel& model) = 0;
    virtual void setNewFuncDataModel(const ORBModel& model) = 0;
    virtual void setOnQueryPassword(QueryPasswordEvent event) = 0;
    virtual void setQueryNeedRecoverPlugin(QueryNeedRecoverEvent event) = 0;
    virtual void setBackupPlugin(BackupEvent event) = 0;
    virtual void setIsUpdateTest(bool isTest) = 0;
    virtual void setCanRecoverEvent(CanRecoverEvent* event) = 0;
    virtual void setEnableProgressForm(bool enable) = 0;
};

class IVELJobProjectReader
{
public:
    virtual ~IVELJobProjectReader() = default;

    virtual void setOnAfterFileUpdate(AfterFileUpdateEvent event) = 0;
    virtual void setOnQueryPassword(QueryPasswordEvent event) = 0;
    virtual void setOnOpenProjectFilePlugin(OpenProjectFileEvent event) = 0;
    virtual void setQueryNeedRecoverPlugin(QueryNeedRecoverEvent event) = 0;
    virtual void doOnAfterFileUpdate() = 0;
    virtual bool doOnQueryPassword(const QString& file, QString& password) = 0;
    virtual void doOnOpenProjectFilePlugin(const QString& file) = 0;
    virtual bool checkProjectNeedUpdate(const QVersionNumber& programVersion, const QVersionNumber& fileVersion) = 0;
    virtual void backUpHistoryProj(const QString& file) = 0;
    virtual void backUpBeforeRecover(const QString& file) = 0;
    /// The flags are those of IVELBidProjectReader. A `funcData` model, when given, stands in for the file's own.
    /// Without a slot the reader owns the provider until its next read.
    virtual void read(const QString& file, QString& password, bool queryPassword, bool backUp, bool update,
                      bool recover, ORBModel funcData, IVELJobDataProvider** provider, bool showProgress,
                      bool readOnly) = 0;
    virtual ORBModel getJobModel() const = 0;
    virtual ORBModel getFuncDataModel() const = 0;
    /// The model before the host's upgrade: the very model that was read, when that upgrade changed nothing.
    virtual ORBModel getOldModel() const = 0;
    virtual IVELJobDataProvider* getJobDataProvider() const = 0;
    virtual void setIsUpdateTest(bool isTest) = 0;
    virtual void setEnableProgressForm(bool enable) = 0;
};
