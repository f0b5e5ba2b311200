#include "VELUpdateService.h"

#include "DataFolder.h"
#include "Exceptions.h"
#include "MIRFiles.h"
#include "PricedTemplates.h"
#include "VELJobDataProvider.h"
#include "VELORBUtils.h"

using VELShareORBUtils::loadORBModel;

namespace {

/// Brings a priced model onto its template, and saves it when that changed it.
ORBModel updateFile(const ORBModel& model, Template which, const QString& file)
{
    if (model.find(dbnAuditingDB))
        return model;
    ORBModel updated = bringOntoTemplate(model, loadPricedTemplate(which));
    if (updated != model)
        VELORBUtils::saveModelToFile(updated, file);
    return updated;
}

ORBModel updateUnitFile(const ORBModel& unit, NodeType type, IVELJobDataProvider& provider)
{
    const Template which = templateOf(unit, type);
    ORBModel updated = updateFile(unit, which, provider.getJobORBFile());
    recordTemplate(provider, which);
    return updated;
}

/// The host's own upgrade, of whichever kind its provider is.
class VELPricedUpdateService final : public VELBaseUpdateService
{
public:
    VELPricedUpdateService(IVELContextService* context, const PluginFacadeList* pluginFacades, IVELBidDataProvider* bid)
        : VELBaseUpdateService(context, pluginFacades, VELUpdateType::Bid), m_bid(bid)
    {}
    VELPricedUpdateService(IVELContextService* context, const PluginFacadeList* pluginFacades, IVELJobDataProvider* job)
        : VELBaseUpdateService(context, pluginFacades, VELUpdateType::Job), m_job(job)
    {}

    bool updateJob(const int& /*nodeKind*/, QMutex* /*mutex*/, QString& /*text*/) override
    {
        if (!m_job || !beginUpdate(m_job->getJobORBFile(), *m_job))
            return false;
        m_newProjModel = updateUnitFile(m_oldProjModel, NodeType::Unit, *m_job);
        return finishUpdate(*m_job);
    }

    bool updateBid() override
    {
        if (!m_bid || !beginUpdate(m_bid->getBidFile(), *m_bid))
            return false;
        const ProgressScope progress(m_progressForm, c_sUpdatebidFrm.arg(CBidFile));
        m_newProjModel = updateFile(m_oldProjModel, templateOf(m_oldProjModel, NodeType::Root), m_bid->getBidFile());
        const bool nodesChanged = updateNodeFiles(progress);
        return finishUpdate(*m_bid) || nodesChanged;
    }

private:
    /// Whether there is anything for the host to do. An audit's models are handed back as they are.
    bool beginUpdate(const QString& file, const IVELDataProvider& provider)
    {
        loadOldModels(file, provider);
        m_newProjModel = m_oldProjModel;
        m_newFuncDataModel = m_oldFuncDataModel;
        return !provider.isAudit();
    }

    bool updateNodeFiles(const ProgressScope& progress) const
    {
        const VELIniFileUpdateLocker writeOnce(m_bid->getBidConfigIni());
        const QList<IVELJobFileInfo*> entries = m_bid->getNodeFileInfos();
        bool changed = false;
        for (int done = 0; done < entries.size(); ++done) {
            const IVELJobFileInfo& entry = *entries[done];
            progress.update(c_sUpdatingAllJobDataMsg, percentOf(done, entries.size()));
            if (!fileExists(entry.getFilePath()))
                continue;
            const ORBModel unit = loadORBModel(entry.getFilePath());
            changed |= updateUnitFile(unit, entry.getNodeType(), *makeNodeProvider(*m_bid, entry)) != unit;
        }
        return changed;
    }

    bool finishUpdate(const IVELDataProvider& provider)
    {
        m_newFuncDataModel = updateFile(m_oldFuncDataModel, Template::FuncData, provider.getFuncDataFile());
        MIRIniFile(provider.getOverviewFile())
            .writeString(Overview::project, Overview::updatedTo, getProgramVersion().toString());
        return m_newProjModel != m_oldProjModel || m_newFuncDataModel != m_oldFuncDataModel;
    }

    IVELBidDataProvider* m_bid = nullptr;
    IVELJobDataProvider* m_job = nullptr;
};

} // namespace

void VELFormProgress::doBeginProgress(const QString& text)
{
    if (m_progressForm)
        m_progressForm->BeginProgressForm(text);
}

void VELFormProgress::doUpdateProgress(const QString& text, int percent)
{
    if (m_progressForm)
        m_progressForm->UpdateProgressForm(text, percent);
}

void VELFormProgress::doEndProgress()
{
    if (m_progressForm)
        m_progressForm->EndProgressForm();
}

VELBaseUpdateService::VELBaseUpdateService(IVELContextService* context, const PluginFacadeList* pluginFacades,
                                           VELUpdateType type)
    : m_context(context), m_pluginFacades(copyOf(pluginFacades)), m_updateType(type)
{}

void VELBaseUpdateService::loadPlugins()
{
    if (m_plugins)
        return;
    m_plugins = std::make_unique<TEF::Plugins>();
    for (IMIRServicePluginFacade* facade : std::as_const(m_pluginFacades))
        facade->loadPlugins(*m_plugins);
}

void VELBaseUpdateService::loadOldModels(const QString& file, const IVELDataProvider& provider)
{
    if (!m_oldProjModel)
        m_oldProjModel = loadORBModel(file);
    if (!m_oldFuncDataModel)
        m_oldFuncDataModel = loadORBModel(assureFuncDataFile(provider));
}

VELUpdateServiceMgr::VELUpdateServiceMgr(IVELContextService* context, const PluginFacadeList* pluginFacades,
                                         IVELDataProvider* provider)
    : m_context(context), m_pluginFacades(copyOf(pluginFacades)), m_provider(provider)
{}

IVELUpdateService* VELUpdateServiceMgr::getUpdateService()
{
    IVELUpdateService* service = nullptr;
    if (getBidDataProvider())
        service = createBidUpdateService();
    else if (getJobDataProvider())
        service = createJobUpdateService();
    if (!service)
        throw VELException(QStringLiteral("There is no update service for this kind of file"));
    return service;
}

IVELUpdateService* VELUpdateServiceMgr::createJobUpdateService()
{
    return new VELPricedUpdateService(m_context, &m_pluginFacades, getJobDataProvider());
}

IVELUpdateService* VELUpdateServiceMgr::createBidUpdateService()
{
    return new VELPricedUpdateService(m_context, &m_pluginFacades, getBidDataProvider());
}

IVELJobDataProvider* VELUpdateServiceMgr::getJobDataProvider() const
{
    return dynamic_cast<IVELJobDataProvider*>(m_provider);
}

IVELBidDataProvider* VELUpdateServiceMgr::getBidDataProvider() const
{
    return dynamic_cast<IVELBidDataProvider*>(m_provider);
}
