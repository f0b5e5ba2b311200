#pragma once

#include "FailureContext.h"

#include <memory>
#include <vector>

#include "IVELDataProvider.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class MIRZipFile;

/// The idents under which a unit's template is recorded.
namespace TemplateIdents {

inline const QString classificationID = QStringLiteral("ClassificationID");
inline const QString hash = QStringLiteral("TemplateHash");
inline const QString hashIdent = QStringLiteral("TemplateHashIdent");

} // namespace TemplateIdents

namespace CfgUtils {

/// Throws VELException for a model that is neither a project nor a unit.
void checkCanOpen(const ORBModel& model);

} // namespace CfgUtils

/// What the providers of projects and of units share: the work folder, the archive and the two ini files.
class VELDataProvider : public virtual IVELDataProvider
{
public:
    /// Throws ORBException for a model, given with its file, that may not be saved.
    using ModelCheck = std::function<void(const QString& file, const ORBModel& model)>;

    ~VELDataProvider() override;
    Q_DISABLE_COPY_MOVE(VELDataProvider)

    bool loadFromFile(const QString& file) override;
    bool loadFromPath(const QString& folder) override;
    void saveToFile(const QString& target, const QString& overviewFile) override;
    void setPassWord(const QString& password) override { m_password = password; }
    void setSavedVersion(const QVersionNumber& version) override { m_savedVersion = version; }

    QString getWorkPath() const override { return m_workPath; }
    void setWorkPath(const QString& folder, bool create = false) override;
    void setOwnWorkPath(bool own) override { m_ownsWorkPath = own; }
    QString getORBFilesPath() const override;
    QString getFuncDataFile() const override;
    QString getOverviewFile() const override;

    QString getRegion() const override;
    void setRegion(const QString& region) override { m_region = region; }
    bool isAudit() const override;
    QString getIdentValue(const QString& ident) const override;
    void setIdentValue(const QString& ident, const QString& value) override;

    IVELInfoPricesProvider* getInfoPricesProvider() const override { return nullptr; }
    bool getDataChanged() const override { return m_dataChanged; }
    void setDataChanged(bool changed) override { m_dataChanged = changed; }

    /// While the provider works in its folder, a failure on a file in `folder`, its work folder or one inside it,
    /// concerns an entry of the user's file. Ends when the work folder changes.
    void holdFor(const QString& folder, const QString& userFile,
                 FailureContext::Holds holds = FailureContext::Holds::Input);
    /// The path of a file of the work folder inside it.
    QString entryOf(const QString& file) const;

protected:
    /// `kind` is the overview's word for what is held. Without a folder the provider makes a private one.
    VELDataProvider(QString kind, const QString& folder);

    virtual MIRIniFile* configIni() const;
    static QString nodeSection(int nodeID);

private:
    /// The model file without which a folder holds no project or unit.
    virtual QString mainFile() const = 0;
    virtual QString identSection() const = 0;
    /// The work folder is another one, or has just been filled.
    virtual void workPathChanged() {}
    /// Throws when what was loaded cannot be worked on.
    virtual void checkLoaded() {}
    /// What a sound model, given with its file in the work folder, must hold besides to be saved to `target`; it
    /// throws ORBException otherwise. None by default.
    virtual ModelCheck modelCheck(const QString& /*target*/) const { return {}; }
    /// Removes the entries that are not to be saved. Those of the submitted-side copy are saved all the same.
    virtual void leaveOut(MIRZipFile& archive, const QString& target) = 0;

    void moveTo(const QString& folder, bool own);
    void releaseWorkPath();
    void checkOverview() const;
    /// Every model that is saved is one that its readers take, also one that this run carried over unread, such as a
    /// unit that an edit left alone: a damaged or foreign part refuses the whole archive, which would otherwise be
    /// written with a part that no later command can open. Names the user's file and the entry.
    void checkModels(const QString& target) const;
    void keepVersion();
    void stampOverview(const QString& overviewFile) const;

    const QString m_kind;
    QString m_workPath;
    bool m_ownsWorkPath = false;
    QString m_loadedFile;
    QString m_password;
    std::optional<QString> m_region;
    QVersionNumber m_savedVersion = getProgramVersion();
    bool m_dataChanged = false;
    mutable std::mutex m_iniMutex;
    mutable std::unique_ptr<MIRIniFile> m_configIni;
    std::vector<std::unique_ptr<FailureContext::FolderScope>> m_held;
};
