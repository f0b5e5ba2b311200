#pragma once

// What the readers of projects and of single units share.

#include "Exceptions.h"
#include "IKAVContextService.h"
#include "IKAVProjectReaders.h"
#include "IMIRServicePluginFacade.h"
#include "Matching/KAVMeasureLockUtils.h"
#include "VELUpdateService.h"

/// The titles and steps of a read's main progress.
namespace ReadProgress {

inline const QString generateTitle = QStringLiteral("生成审核");
inline const QString generateProjectTitle = QStringLiteral("正在生成审核文件");
inline const QString openProjectTitle = QStringLiteral("正在打开工程文件");

struct Step
{
    const char* text;
    int percent;
};

constexpr Step generating{"开始生成审核", 0};
constexpr Step copyingSides{"升级完成，开始拷贝审定送审", 50};
constexpr Step opening{"开始处理审核", 0};
constexpr Step opened{"处理完成，开始处理送审编辑数据", 30};
constexpr Step updatingSubmitted{"处理送审编辑数据", 35};
constexpr Step updatingAudit{"处理送审完成，开始处理审核数据", 60};
constexpr Step submittedRead{"送审工程升级完成，开始升级审定工程", 30};
constexpr Step auditedRead{"审定工程升级完成，进入项目结构匹配", 100};
constexpr Step done{"审核完成", 100};

} // namespace ReadProgress

/// The provider that the host's read has put into a slot. Throws VELException without a slot or a provider.
template <class Provider>
Provider& providerIn(Provider* const* slot)
{
    if (!slot || !*slot)
        throw VELException(QStringLiteral("读取文件失败!"));
    return **slot;
}

QString formatOpenMessages(const QStringList& messages);
/// Deletes the command logs and the state of the grids, which belong to the work on the priced file.
void deleteSessionFiles(const IVELDataProvider& provider);
/// Refuses an audit whose model, read from `modelFile`, holds no submitted values: a priced model
/// whose overview says that it is an audit, which would be stamped one without its audit data or its submitted side.
void refuseModelWithoutSubmittedSide(const ORBModel& model, const QString& file, const QString& modelFile);

/// The settings, progress and messages of a reader of either kind, between the host's reader and the audit product's
/// interface. The new-job service is borrowed.
template <class HostReader, class Interface>
class KAVProjectReader : public HostReader, public Interface
{
public:
    KAVProjectReader(IKAVNewJobService* newJobService, IVELContextService* context,
                     const PluginFacadeList* pluginFacades)
        : HostReader(context, pluginFacades), m_newJobService(newJobService)
    {}

    void setProjectName(const QString& name) override { m_projectName = name; }
    void setReaderText(const QString& text) override { m_readerText = text; }
    void setProjTransData(KAVTransData transData) override { m_transData = transData; }
    QString getOpenMessageText() const override { return formatOpenMessages(m_openMessages); }
    IVELProgressForm* getProgressForm() const override { return m_progressForm; }

protected:
    /// Every read begins with this.
    void takeProgressForm() { m_progressForm = findProgressForm(this->m_context); }

    void report(const ReadProgress::Step& step) const
    {
        if (m_progressForm)
            m_progressForm->UpdateMainProgressForm(QString::fromUtf8(step.text), step.percent);
    }

    /// Takes over the process of the audit that has been read.
    void takeProcessType(const QString& file)
    {
        int processType = static_cast<int>(m_transData);
        KAVMeasureLockUtils::getFileAuditingProcessType(this->m_oldModel, processType, file);
        m_transData = static_cast<KAVTransData>(processType);
    }

    /// Lets `run` drive the manager's service over `model` and the function data, which the new ones then replace.
    /// Only then does the provider save its files as current. Answers as `run` does.
    bool upgrade(VELUpdateServiceMgr& manager, IVELDataProvider& provider, ORBModel& model,
                 bool (*run)(IVELUpdateService&))
    {
        const std::unique_ptr<IVELUpdateService> service(manager.getUpdateService());
        service->setOldProjModel(model);
        service->setOldFuncDataModel(this->m_newFuncDataModel);
        service->setPopupProgressForm(m_progressForm);
        service->setUpdateErrMsgs(&m_openMessages);
        const bool changed = run(*service);
        model = service->getNewProjModel();
        this->m_newFuncDataModel = service->getNewFuncDataModel();
        provider.setSavedVersion(this->getProgramVersion());
        return changed;
    }

    PluginFacadeList m_auditPlugins; ///< those that take part in the upgrade of the audit
    QString m_projectName;
    QString m_readerText;
    KAVTransData m_transData = KAVTransData::Standard;
    IKAVProgressForm* m_progressForm = nullptr;
    QStringList m_openMessages;
    IKAVNewJobService* m_newJobService;
};
